// From the columns of a face element back to its inputs and tuples.
#include <algorithm>
#include <limits>
#include <unordered_set>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_face_lists.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/inputs.h"

namespace lanthorn {
namespace {

constexpr int kNodeCountsPerLine = 4;

// The rank that `SortChildren` puts the children in order by: inputs, then "vcount", then whatever
// has no rank of its own, such as "p" and "ph", and "extra" last. A write adds missing children
// behind those already there, so an input may stand after a "p" until this order is restored.
int ChildRank(const CdotQELTemplate& child) {
    if (child.IsNamed("input")) return 0;
    if (child.IsNamed("vcount")) return 1;
    return child.IsNamed("extra") ? 3 : 2;
}

/// Its offset is negative until it has a place in the tuples.
CCOLLADATemplate* AddUnplacedInput(CCOLLADATemplate& faces, TextView semantic) {
    CCOLLADATemplate* input = AddInput(faces, semantic, "");
    // A missing offset reads as 0, which would look like a place shared with whatever stands first
    // in the tuple.
    input->AddAttribute("offset", "-1");
    return input;
}

void SetIndices(CCOLLADATemplate& element, TinyVariant indices) {
    // What the element held is dropped first, so that the new array is its only parameter.
    element.Params().Clear();
    element.RemoveAttribute("count");
    element.AddParameter("indices", std::move(indices));
}

}  // namespace

int FaceElement::Write(const CSLCOLLADAShape& shape, TextView verticesID) {
    return WithList([&](QELFaceList& columns) { return Write(columns, shape, verticesID); });
}

// The columns are checked before the element is touched, so a failure here leaves it as it was. A
// failure in `WriteIndices` comes later: the inputs are new by then, and the count and the order
// of children are still brought up to date.
int FaceElement::Write(QELFaceList& columns, const CSLCOLLADAShape& shape, TextView verticesID) {
    // Without node counts each face is a triangle. A column of 8 indices gives 2 faces and 6
    // nodes, and the last 2 indices are not written.
    std::int64_t faceCount = columns.GetCount() / 3;
    std::int64_t nodeCount = 3 * faceCount;
    if (const CSLQELSubComponentList::IndexArray* nodeCounts = NodeCounts(columns)) {
        faceCount = nodeCounts->GetUsed();
        nodeCount = 0;
        // Counts of 4, 3 and 5 ask for 12 nodes in each column. The sum has 64 bits, since many
        // large counts could exceed an int.
        for (const std::int32_t count : nodeCounts->Records()) {
            if (count < 0) return kFailed;
            nodeCount += count;
        }
    }
    const auto isShort = [&](const CSLQELSubComponentList::IndexArray* column) {
        return column->GetUsed() < nodeCount;
    };
    // A column may be longer than needed, as only its first `nodeCount` indices are taken, but a
    // shorter one would be read past its end.
    if (isShort(&columns.GetVertexIndices()) || std::ranges::any_of(columns.IndexLists(), isShort)) return kFailed;

    // Must be read before `WriteInputs` gives the inputs new offsets, because the tuples of the
    // "ph" children are still laid out by the old ones.
    const std::int64_t oldStride = StrideOf(*Element());
    const std::vector<Slot> slots = WriteInputs(columns, shape, verticesID, nodeCount);
    const int status = WriteIndices(columns, slots);

    // Polygons with holes are not shown, but share the inputs.
    std::vector<int> oldOffsets(slots.size());
    std::ranges::transform(slots, oldOffsets.begin(), &Slot::oldOffset);
    // Value k of a new tuple comes from the old offset of slot k. With a stride of 3 and slots
    // from offsets 0 and 2, the tuple 5 6 7 becomes 5 7. A slot that had no place before is filled
    // with 0.
    for (CCOLLADATemplate* holed : m_element->Children("ph")) {
        RearrangeTuples(*holed, oldStride, oldOffsets);
        ++faceCount;
    }

    m_element->SetAttribute("count", FormatInt(faceCount));
    SortChildren(*Element(), ChildRank);
    return status;
}

/// The source is the list of the attribute's name, else the one that it had or was given. Null when there is none.
CCOLLADATemplate* FaceElement::WriteInput(QELFaceList& columns, int attribute, const CSLCOLLADAShape& shape) {
    StoredInput& stored = m_columns->inputs[attribute];
    CdotQELParam* column = columns.GetAttributeByIndex(attribute)->ParameterReference();
    // Another column now stands at this index, so the remembered input is not its own. Forgetting
    // it leads to a new input, and `WriteInputs` deletes the old one unless some column still
    // claims it.
    if (stored.column.Get() != column) stored = {Link(column), {}, {}};

    const TextView name = columns.AttributeNames()[attribute];
    const CSLCOLLADAShape::SourceList* list = shape.FindSource(FragmentOf(columns.GetInputSource(attribute)));
    if (!list || list->GetName() != name) {
        if (const CSLCOLLADAShape::SourceList* named = shape.FindSourceNamed(name)) list = named;
    }

    const auto refer = [&](TextView semantic, TextView url) {
        if (!stored.input) stored.input = AddUnplacedInput(*Element(), "");
        stored.input->SetAttribute("semantic", semantic);
        stored.input->SetAttribute("source", url);
    };
    // An input that already names this list is left alone, and keeps its semantic and URL as the
    // document has them.
    if (list && (!stored.input || SourceIDOf(*stored.input.Get()) != list->GetSourceID())) {
        refer(list->GetSemantic(), Join("#", list->GetSourceID()));
    } else if (!list && columns.GetInputSource(attribute) != stored.url) {
        refer(columns.GetInputSemantic(attribute), columns.GetInputSource(attribute));
    }
    // The URL is remembered so that the next write can tell a source set on the column since then
    // from the one it was given here. An attribute with neither a list nor a changed source may
    // still have no input, and then null is returned.
    stored.url = AttributeOf(stored.input.Get(), "source");
    columns.SetInputSemantic(attribute, AttributeOf(stored.input.Get(), "semantic"));
    columns.SetInputSource(attribute, stored.url);
    return stored.input.Get();
}

/// Inputs keep the order of their offsets, and go on sharing one for as long as their columns are equal.
std::vector<FaceElement::Slot> FaceElement::WriteInputs(QELFaceList& columns, const CSLCOLLADAShape& shape,
                                                        TextView verticesID, std::size_t nodeCount) {
    std::vector<Slot> wanted;
    std::unordered_set<const CdotQELTemplate*> inUse;
    const auto want = [&](CCOLLADATemplate* input, const CSLQELSubComponentList::IndexArray& column) {
        if (!input) return;
        wanted.push_back({column.Records().first(nodeCount), OffsetOf(*input), input});
        inUse.insert(input);
    };

    Link<CCOLLADATemplate>& vertexInput = m_columns->vertexInput;
    // Made when missing, so there is at least one slot, which `WriteIndices` relies on when it
    // takes the first.
    if (!vertexInput) vertexInput = AddUnplacedInput(*Element(), "VERTEX");
    if (!verticesID.empty()) vertexInput->SetAttribute("source", Join("#", verticesID));
    want(vertexInput.Get(), columns.GetVertexIndices());
    m_columns->inputs.resize(columns.GetAttributeCount());
    for (int attribute = 0; attribute < columns.GetAttributeCount(); ++attribute) {
        want(WriteInput(columns, attribute, shape), *columns.GetAttributeByIndex(attribute));
    }
    // Only after each attribute has claimed its input is it known which ones nobody uses.
    m_element->GetChildren().DeleteIf(
        [&](const CdotQELTemplate& child) { return child.IsNamed("input") && !inUse.contains(&child); });

    // Inputs without a place go to the end: offsets 0, -1, 2 are taken in the order 0, 2, -1. The
    // sort is stable, so the vertices, wanted first, stay ahead of attributes at the same offset.
    std::ranges::stable_sort(wanted, {}, [](const Slot& slot) {
        return slot.oldOffset < 0 ? std::numeric_limits<int>::max() : slot.oldOffset;
    });
    std::vector<Slot> slots;
    for (const Slot& slot : wanted) {
        // Equal offsets are neighbours after the sort, so the last slot is the one to compare
        // with. Offsets 0, 1, 1 stay so while the last two columns are equal, and become 0, 1, 2
        // once they differ. New inputs never share, even when their columns are equal.
        const bool shares = !slots.empty() && slot.oldOffset >= 0 && slot.oldOffset == slots.back().oldOffset &&
                            std::ranges::equal(slot.indices, slots.back().indices);
        if (!shares) slots.push_back(slot);
        slot.input->SetAttribute("offset", FormatInt(std::ssize(slots) - 1));
    }
    return slots;
}

int FaceElement::WriteIndices(QELFaceList& columns, std::span<const Slot> slots) {
    const auto write = [&](CCOLLADATemplate& p, std::size_t first, std::size_t count) {
        TinyVariant tuples(EVariantType::kIntArray, static_cast<int>(slots.size()));
        const std::size_t size = count * slots.size();
        // The old indices go before room is made for the new ones, so a failure leaves the element
        // without any.
        p.Params().Clear();
        // The array is sized by an int, so the product of nodes and slots has to fit one.
        if (!std::in_range<int>(size) || !tuples.Resize(static_cast<int>(size))) return kFailed;
        auto out = tuples.Elements<std::int32_t>().begin();
        // The columns are interleaved node by node: 0 1 2 and 4 4 5 become 0 4 1 4 2 5.
        for (std::size_t node = first; node < first + count; ++node) {
            for (const Slot& slot : slots) *out++ = slot.indices[node];
        }
        SetIndices(p, std::move(tuples));
        return kOk;
    };

    if (!m_element->IsNamed("polygons")) {
        if (NodeCounts(columns)) {
            SetIndices(*m_element->FindOrAddChild("vcount"),
                       TinyVariant::IntArray(NodeCounts(columns)->Records(), kNodeCountsPerLine));
        }
        return write(*m_element->FindOrAddChild("p"), 0, slots.front().indices.size());
    }

    const Indices nodeCounts = NodeCounts(columns)->Records();
    // "polygons" has one "p" for each face. Existing ones are reused in order, missing ones are
    // added, and those beyond the last face are removed.
    std::vector<CCOLLADATemplate*> polygons = m_element->Children("p");
    while (polygons.size() < nodeCounts.size()) polygons.push_back(m_element->AddChild("p"));
    const std::unordered_set<const CdotQELTemplate*> surplus(polygons.begin() + std::ssize(nodeCounts), polygons.end());
    m_element->GetChildren().DeleteIf([&](const CdotQELTemplate& child) { return surplus.contains(&child); });

    int status = kOk;
    // `first` moves on by the count of the face just written, before `face` itself does. Counts of
    // 4 and 3 make the faces start at nodes 0 and 4.
    for (std::size_t face = 0, first = 0; face < nodeCounts.size(); first += nodeCounts[face++]) {
        status |= write(*polygons[face], first, nodeCounts[face]);
    }
    return status;
}

}  // namespace lanthorn
