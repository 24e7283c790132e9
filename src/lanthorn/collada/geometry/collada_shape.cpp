/*
 * Reads the sources of a geometry's "mesh" into attribute lists and, on writing, brings the inputs
 * that refer to them into line. Both rest on an index of the sources sorted by id. The constructor
 * builds it before it resolves semantics, since inputs find their lists through it. `Synchronize`
 * puts a new index in its place and keeps the old one at hand, which still tells what each input
 * in the document meant. The maps for bindings are filled once, at construction, and keep to the
 * sources as they were read.
 */
#include "lanthorn/collada/geometry/collada_shape.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <utility>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"

namespace lanthorn {
namespace {

/// Up to this many sources, the names of a shape are searched one by one.
constexpr std::size_t kFewSources = 8;

/// Where the input had the last value of each tuple, the tuples shrink with it.
void RemoveInput(CCOLLADATemplate& parent, const CCOLLADATemplate* input) {
    constexpr std::int64_t kLongestTuple = 1024;
    const std::int64_t oldStride = StrideOf(parent);
    parent.GetChildren().Remove(input);
    const std::int64_t stride = StrideOf(parent);
    // With inputs at the offsets 0, 1 and 2, removing the one at 1 leaves the stride at 3 and the
    // indices as they are. Removing the one at 2 makes it 2, and the values 0 and 1 of each tuple
    // are kept.
    if (stride == oldStride || stride > kLongestTuple) return;

    std::vector<int> kept(stride);
    std::iota(kept.begin(), kept.end(), 0);
    RearrangeTuples(parent, oldStride, kept);
}

/// A semantic, narrowed by an attribute of a "bind_vertex_input". The parts are set apart by what no XML holds.
std::string BindingKey(TextView semantic, TextView attribute, TextView set) {
    return Join(semantic, "\1", attribute, "\1", set);
}

/// The child itself when it is a "source" element, else null.
CCOLLADATemplate* AsSourceElement(CdotQELTemplate* child) {
    CCOLLADATemplate* element = AsElement(child);
    return element && element->IsNamed("source") ? element : nullptr;
}

/// Null for a list that is no source.
CSLCOLLADAShape::SourceList* AsSource(CSLQELShape::AttributeList* list) {
    return CheckedCast<CSLCOLLADAShape::SourceList>(list);
}

}  // namespace

CSLCOLLADAShape::CSLCOLLADAShape(CSLScene* scene, CSLModel* parent, CCOLLADATemplate* geometry,
                                 CCOLLADATemplate* vertices, std::span<CCOLLADATemplate* const> inputs)
    : CSLQELShape(scene, parent, geometry, EQELShapeType::kOrdered),
      m_mesh(geometry ? geometry->Child("mesh") : nullptr),
      m_vertices(vertices) {
    // A shape without a "mesh" stays empty: `Synchronize` then does nothing and `AddAttributeList`
    // gives null.
    if (!m_mesh) return;
    ReadSources(*m_mesh.Get());

    if (vertices) {
        for (CdotQELTemplate* child : vertices->GetChildren()) {
            const CCOLLADATemplate* input = AsInput(child);
            SourceList* list = input ? FindSource(SourceIDOf(*input)) : nullptr;
            if (list) list->ResolveSemantic(*input);
        }
    }
    // Goes backwards, so that the first input that refers to a source is resolved last and its
    // semantic and name are the ones that stay.
    for (auto input = inputs.rbegin(); input != inputs.rend(); ++input) {
        if (SourceList* list = FindSource(SourceIDOf(**input))) list->ResolveSemanticAndName(**input);
    }
    // `ReadSources` made the index before any semantic was known, so the semantics and names are
    // filled in only now.
    RememberSemantics();
    IndexBindings(inputs);
}

CSLCOLLADAShape::~CSLCOLLADAShape() = default;

void CSLCOLLADAShape::ReadSources(const CCOLLADATemplate& mesh) {
    // The ids are the document's, which stay as they are while the sources are read.
    SourceArrays arrays;
    // Two passes, since each list is handed the arrays of all the sources, also of those that come
    // after its own. A source without a "float_array", or whose array has no id, adds nothing
    // here.
    for (CdotQELTemplate* child : mesh.GetChildren()) {
        const CCOLLADATemplate* source = AsSourceElement(child);
        CCOLLADATemplate* array = source ? source->Child("float_array") : nullptr;
        const TextView id = AttributeOf(array, "id");
        if (!id.empty()) arrays.Add(id, array);
    }
    SourceUsers& users = COLLADASceneOf(*this).Geometries().Sources();
    for (CdotQELTemplate* child : mesh.GetChildren()) {
        CCOLLADATemplate* source = AsSourceElement(child);
        if (!source) continue;
        auto list = std::make_unique<SourceList>(Scene(), ParentModel(), source, arrays);
        // `UpdateInputs` asks these users whether a source is still shown before it removes an
        // input.
        users.Add(*list);
        ConnectAttributeList(std::move(list));
    }
    // Must come after the last list is connected, since `FindSource` knows only what is in this
    // index.
    m_stored = IndexSources();
}

// The new list is not in the index yet, so `FindSource` does not give it before the next
// `Synchronize`.
CSLQELShape::AttributeList* CSLCOLLADAShape::AddAttributeList(EAttributeType type) {
    if (!m_mesh) return nullptr;
    AttributeList* list =
        ConnectAttributeList(std::make_unique<SourceList>(Scene(), ParentModel(), m_mesh->AddChild("source")));
    list->SetAttributeType(type);
    return list;
}

void CSLCOLLADAShape::SetMesh(std::unique_ptr<CSLCOLLADAMesh> mesh) {
    // Null on a shape that has no rare members would change nothing, so none are made for it.
    if (mesh || m_rare) Rare().ownerMesh = std::move(mesh);
}

CSLCOLLADAShape::RareMembers& CSLCOLLADAShape::Rare() {
    if (!m_rare) m_rare = std::make_unique<RareMembers>();
    return *m_rare;
}

int CSLCOLLADAShape::Synchronize() {
    if (!m_mesh) return kOk;
    int status = kOk;
    for (AttributeList* each : AttributeLists()) {
        // A failure does not stop the loop: the other sources are still written, and the statuses
        // are merged.
        if (SourceList* list = AsSource(each)) status |= list->Synchronize();
    }
    // From here on `FindSource` answers by the new ids, while `old` holds the ids and semantics
    // that the inputs still bear.
    const StoredSources old = std::exchange(m_stored, IndexSources());
    for (CCOLLADATemplate* child : m_mesh->Children()) UpdateInputs(*child, old);
    // Must follow `UpdateInputs`: an input that already leads to a list's new id then keeps a
    // second one from being added.
    AddVertexInputs(old);
    RememberSemantics();
    return status;
}

CSLCOLLADAShape::StoredSources CSLCOLLADAShape::IndexSources() const {
    StoredSources stored;
    stored.reserve(static_cast<std::size_t>(GetAttributeListCount()));
    for (AttributeList* each : AttributeLists()) {
        SourceList* list = AsSource(each);
        const TextView id = list ? list->GetSourceID() : TextView();
        if (id.empty()) continue;
        // The semantic and the name stay empty until `RememberSemantics`, which needs the finished
        // index.
        stored.push_back({CDYBCString(id), Link(list->Template()), Link(list), {}, {}});
    }
    // Of the lists that share an id, the first keeps it.
    if (stored.size() > 1) std::ranges::stable_sort(stored, {}, &StoredSource::ID);
    // Lists with the ids uv, pos, uv are sorted to pos, uv, uv, where the stable sort keeps the
    // two uv in the order of the lists. The second uv is then dropped.
    const auto sameID = [](const StoredSource& one, const StoredSource& other) { return one.ID() == other.ID(); };
    stored.erase(std::unique(stored.begin(), stored.end(), sameID), stored.end());
    return stored;
}

void CSLCOLLADAShape::RememberSemantics() {
    for (StoredSource& stored : m_stored) {
        if (stored.list) stored.semantic = stored.list->Semantic();
        // Cleared for all entries before names are given out, since `FindSourceNamed` searches
        // these same entries below and an old name would pass for one already taken.
        stored.name.Clear();
    }
    // The names of many sources are searched by hash.
    std::optional<std::unordered_set<std::string_view>> names;
    if (m_stored.size() > kFewSources) names.emplace();
    bool isAnyNamed = false;
    for (AttributeList* each : AttributeLists()) {
        SourceList* list = AsSource(each);
        if (!list || list->GetSemantic().empty() || list->GetName().IsNull()) continue;
        // The entry belongs to this shape's own index, so it may be changed. Only the name is,
        // never the id, and the order by id holds.
        auto* stored = const_cast<StoredSource*>(Find(m_stored, list->GetSourceID()));
        // A list whose id belongs to an earlier list has no entry of its own and must not put its
        // name into the other's.
        if (!stored || stored->list.Get() != list) continue;
        const TextView name = list->GetName();
        // Either way the first list keeps a name that occurs twice: the set refuses the second,
        // and with few sources the search finds the first. The search is spared while no name has
        // been stored.
        if (names ? !names->insert(name).second : isAnyNamed && FindSourceNamed(name)) continue;
        stored->name = list->Name();
        isAnyNamed = true;
    }
}

CSLCOLLADAShape::SourceList* CSLCOLLADAShape::FindSource(TextView id) const {
    const StoredSource* stored = Find(m_stored, id);
    // The entry outlasts a list that is removed between two writes. Its link is null by then, and
    // so is the answer.
    return stored ? stored->list.Get() : nullptr;
}

CSLCOLLADAShape::SourceList* CSLCOLLADAShape::FindSourceNamed(TextView name) const {
    if (name.IsNull()) return nullptr;
    // An entry without a name has null text. The test for it keeps such an entry from matching a
    // search for an empty name.
    const auto named = std::ranges::find_if(
        m_stored, [&](const StoredSource& stored) { return stored.name.GetText() && stored.name.View() == name; });
    return named == m_stored.end() ? nullptr : named->list.Get();
}

const CSLCOLLADAShape::StoredSource* CSLCOLLADAShape::Find(const StoredSources& stored, TextView id) {
    // Needs the order that `IndexSources` makes, which holds for the old index as for the new. The
    // search gives the first id that is not smaller, so whether it is the same one must still be
    // checked.
    const auto found = std::ranges::lower_bound(stored, std::string_view(id), {}, &StoredSource::ID);
    return found != stored.end() && found->ID() == std::string_view(id) ? &*found : nullptr;
}

void CSLCOLLADAShape::IndexBindings(std::span<CCOLLADATemplate* const> inputs) {
    for (AttributeList* each : AttributeLists()) {
        SourceList* list = AsSource(each);
        if (!list) continue;
        m_sourcesBySemantic.Add(list->Semantic(), list);
        const TextView set = AttributeOf(list->Template(), "set");
        // The attribute is part of the key because both kinds share one map: a source's own "set"
        // of 1 and an input's "set" of 1 stay apart as "set" and "input_set".
        if (!set.IsNull()) Rare().sourcesBySet.Add(BindingKey(list->GetSemantic(), "set", set), list);
    }
    for (const CCOLLADATemplate* input : inputs) {
        const TextView set = input->Attribute("set");
        if (set.empty()) continue;
        Rare().sourcesBySet.Add(BindingKey(input->Attribute("semantic"), "input_set", set),
                                FindSource(SourceIDOf(*input)));
    }
}

CSLCOLLADAShape::SourceList* CSLCOLLADAShape::FindBoundSource(const CCOLLADATemplate& bind) const {
    const TextView semantic = bind.Attribute("input_semantic");
    if (semantic.IsNull()) return nullptr;
    const auto findBy = [&](TextView attribute) {
        return m_rare ? m_rare->sourcesBySet.Find(BindingKey(semantic, attribute, bind.Attribute(attribute))) : nullptr;
    };
    // A "set" decides alone: when no source has it the answer is null, with no second try by
    // semantic.
    if (!bind.Attribute("set").IsNull()) return findBy("set");
    // Inputs with an empty "set" were not indexed, so a binding without an "input_set" finds
    // nothing here and gets the first list of its semantic. So does one whose set no input has.
    SourceList* list = findBy("input_set");
    return list ? list : m_sourcesBySemantic.Find(semantic);
}

void CSLCOLLADAShape::UpdateInputs(CCOLLADATemplate& parent, const StoredSources& old) const {
    const SourceUsers& users = COLLADASceneOf(*this).Geometries().Sources();
    for (CCOLLADATemplate* input : parent.Children("input")) {
        const StoredSource* const stored = Find(old, SourceIDOf(*input));
        // An input that refers to something other than a source of this shape, such as the
        // "vertices" element, is left alone.
        if (!stored) continue;
        // A new list may have taken the id of one that was removed.
        const SourceList* list = stored->list ? stored->list.Get() : FindSource(stored->id);
        if (!list) {
            if (!users.IsShown(stored->element.Get())) RemoveInput(parent, input);
            continue;
        }
        // If the source pos has become pos2, an input with "#pos" now gets "#pos2". Attributes
        // that still agree are not touched.
        if (list->GetSourceID() != stored->ID()) input->SetAttribute("source", Join("#", list->GetSourceID()));
        if (list->GetSemantic() != stored->semantic.View()) input->SetAttribute("semantic", list->GetSemantic());
    }
}

/// A source that the document had stays with the inputs that it had, unless its semantic has changed.
void CSLCOLLADAShape::AddVertexInputs(const StoredSources& old) const {
    if (!m_vertices) return;
    for (AttributeList* each : AttributeLists()) {
        const SourceList* list = AsSource(each);
        // Of several lists with one id, only the one that the index holds may get an input.
        if (!list || !list->BelongsToVertices() || FindSource(list->GetSourceID()) != list) continue;
        const StoredSource* const entry = Find(old, list->GetSourceID());
        // No entry means that the id is new since the last write, through a new source or through
        // a changed id.
        if (!entry || entry->semantic.View() != list->GetSemantic()) AddVertexInput(*list);
    }
}

void CSLCOLLADAShape::AddVertexInput(const SourceList& list) const {
    const auto refersToList = [&](const CCOLLADATemplate* input) { return SourceIDOf(*input) == list.GetSourceID(); };
    // A source that only changed its id comes here as well. `UpdateInputs` has by then pointed its
    // input at the new id, so it is found and nothing is added.
    if (std::ranges::any_of(m_vertices->Children("input"), refersToList)) return;

    // Vertices have one position. New ones replace those whose source has stayed for another shape.
    CCOLLADATemplate* position = list.GetSemantic() == kPosition ? FindInput(*m_vertices.Get(), kPosition) : nullptr;
    // No list here means that the shape no longer has the source of the old position, so its input
    // can be turned to the new one.
    if (position && !FindSource(SourceIDOf(*position))) {
        position->SetAttribute("source", Join("#", list.GetSourceID()));
    } else {
        AddInput(*m_vertices.Get(), list.GetSemantic(), Join("#", list.GetSourceID()));
    }
}

}  // namespace lanthorn
