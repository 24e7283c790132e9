/*
 * Writes the key shapes of a mesh as geometries and lists them as the targets of a morph
 * controller. `Synchronize` first brings the targets up to date, then rewrites the morph if the
 * list of target ids differs from `m_storedIDs`, and lastly has the controller table link the
 * chain. Ids, weights and animation channels all go by a key's place in `Targets()`, so a changed
 * list also renumbers the channels. For a loaded morph, `AdoptMorph` has to run before the first
 * `Synchronize`, or a new controller takes the place of the loaded one.
 */
#include "lanthorn/collada/controllers/collada_shape_animation.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/animation/animation_pruning.h"
#include "lanthorn/collada/controllers/controller_elements.h"
#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/controllers/loaded_key_shape.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_mesh.h"

namespace lanthorn {
namespace {

constexpr std::size_t kPositionWidth = 3;
constexpr std::size_t kIndexedWidth = 1 + kPositionWidth;

/// Offsets for a vertex that the base lacks are left out.
void MakeAbsolute(CSLCOLLADAShape& key, std::span<const float> base) {
    CSLQELShape::AttributeList* list = key.GetVertexPositionList();
    if (!list) list = key.AddVertexPositionList();
    if (!list) return;

    // The sums go into a copy, because `base` may view the mesh's own values, which must not
    // change. A record of 2, 0, 1, 0 raises the y of vertex 2: it adds 1 to `positions[7]`.
    std::vector<float> positions(base.begin(), base.end());
    const std::size_t vertexCount = positions.size() / kPositionWidth;
    CSLArrayProxy<float>& values = list->GetAttributeArray();
    // An incomplete record at the end is ignored. Two records for one vertex add up.
    for (std::span<float> rest = values.Records(); rest.size() >= kIndexedWidth; rest = rest.subspan(kIndexedWidth)) {
        // The negated form also skips an index that is not a number. The bounds keep the cast and
        // the sums below inside `positions`.
        if (!(rest[0] >= 0 && rest[0] < static_cast<double>(vertexCount))) continue;
        const std::size_t first = kPositionWidth * static_cast<std::size_t>(rest[0]);
        for (std::size_t axis = 0; axis < kPositionWidth; ++axis) positions[first + axis] += rest[1 + axis];
    }

    // After a failed resize the shape type is still indexed, so the next `Synchronize` tries the
    // conversion again.
    if (values.ResizeExact(static_cast<int>(positions.size())) != std::ssize(positions)) return;
    std::ranges::copy(positions, values.Records().begin());
    list->SetAttributeType(EAttributeType::kFloat3);
    key.SetShapeType(EQELShapeType::kOrdered);
}

void WriteTarget(CSLQELShape& key, std::span<const float> base) {
    // A key with a mesh of its own, as `AddShape` makes it, is written through that mesh. Any
    // other writes itself.
    auto* built = dynamic_cast<CSLCOLLADAShape*>(&key);
    if (!built || !built->GetMesh()) {
        key.Synchronize();
        return;
    }
    // The conversion leaves the key ordered, so its offsets are not added a second time by a later
    // call.
    if (key.GetShapeType() == EQELShapeType::kIndexed) MakeAbsolute(*built, base);
    built->GetMesh()->Synchronize();
    if (const auto* positions = key.GetVertexPositionList()) SetNameAttribute(*ElementOf(&key), positions->GetName());
}

float WeightOf(const CSLQELShape* key) {
    const auto* loaded = dynamic_cast<const LoadedKeyShape*>(key);
    return loaded ? loaded->Weight() : 0;
}

/// Null when the morph has none.
const CCOLLADATemplate* OwnSource(const CCOLLADATemplate& morph, TextView semantic) {
    const CCOLLADATemplate* input = morph.Child("targets") ? FindInput(*morph.Child("targets"), semantic) : nullptr;
    return FindChildByID(morph, LocalID(AttributeOf(input, "source")));
}

/// A channel addresses a weight by its place, as "weights(2)". It follows its target to the new place, or goes with it.
void RenumberWeightChannels(CCOLLADATemplate& document, const CCOLLADATemplate& morph, TextView weightID,
                            const std::vector<std::string>& newIDs) {
    // The old order is read from the morph itself, so this has to run before `WriteMorph` empties
    // the element. With old targets a, b, c and new ones a, c, the channel of "weights(2)" moves
    // to "weights(1)", and the one that had "weights(1)" is removed.
    const CCOLLADATemplate* names = NameArrayOf(OwnSource(morph, "MORPH_TARGET"));
    if (!names || weightID.empty()) return;
    const std::vector<TextView> oldIDs = SplitNames(names->Text());
    const std::string prefix = Join(weightID, "(");

    ElementSet orphans;
    for (CCOLLADATemplate* channel : ChannelsOf(document)) {
        const TextView target = channel->Attribute("target");
        // -1 stands for a channel that does not address a single weight of this morph. It is left
        // as it is.
        const int place = target.starts_with(prefix) ? ParseInt(target.substr(prefix.size())) : -1;
        if (place < 0 || place >= std::ssize(oldIDs)) continue;
        const auto moved = std::ranges::find(newIDs, oldIDs[place].WithoutPrefix("#"));
        if (moved == newIDs.end()) {
            orphans.insert(channel);
        } else {
            channel->SetAttribute("target", Join(prefix, FormatInt(moved - newIDs.begin()), ")"));
        }
    }
    RemoveChannels(document, orphans, {});
}

}  // namespace

std::unique_ptr<CSLQELShape> CSLCOLLADAShapeAnimation::AddShape() {
    CSLCOLLADAScene& scene = COLLADASceneOf(*this);
    CSLCOLLADALibrary& library = scene.GetLibrary("geometries");
    const std::string id = library.NextName();
    CCOLLADATemplate* geometry = library.AddChild("geometry");
    geometry->AddAttribute("id", id);

    auto mesh = std::make_unique<CSLCOLLADAMesh>(Scene(), ParentModel(), geometry);
    mesh->SetName(id);
    std::unique_ptr<CSLCOLLADAShape> key = CSLCOLLADAMesh::ToKeyShape(std::move(mesh));
    key->SetName(id);
    key->SetShapeType(EQELShapeType::kIndexed);
    // Until `Synchronize` lists the geometry in a morph, the key as its holder is what keeps it
    // from being removed as unused.
    scene.Controllers().Track(*geometry, key.get());
    return key;
}

void CSLCOLLADAShapeAnimation::AdoptMorph() {
    // Once this is set, even to an empty list, `Synchronize` takes the chain's morph for this
    // animation's own and keeps its controller.
    m_storedIDs = TargetIDs();
}

void CSLCOLLADAShapeAnimation::MakeKeysRelative() {
    for (CSLQELShape* key : GetShapeList()) {
        if (auto* loaded = dynamic_cast<LoadedKeyShape*>(key)) loaded->MakeRelative();
    }
}

int CSLCOLLADAShapeAnimation::Synchronize() {
    CSLQELMesh* mesh = PrimitiveAs<CSLQELMesh>(ParentModel());
    if (!ElementOf(mesh)) return kOk;
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the base would rename the targets.
    CSLTemplate::Synchronize();
    SynchronizeOwnParts(GetShapeCount());

    ControllerTable& table = COLLADASceneOf(*this).Controllers();
    MeshControllers& chain = table.Of(*mesh);
    // `ControllerTable::Finish` drops the morph of a mesh without a shape animation only if this
    // is set. A loaded morph that never got an animation is thus kept.
    chain.isMorphInScene = true;
    // A new animation owes nothing to the morph of one that was removed.
    if (!m_storedIDs) chain.morph.controller = nullptr;

    std::span<const float> base = BasePositionsOf(ParentModel());
    // Targets of a "RELATIVE" morph hold bare offsets, so there an indexed key is added to zeros.
    // With a base x of 5 and an offset of 1 it stores 1, and in any other morph 6. `base` may view
    // this vector, which therefore has to outlive the loop.
    const std::vector<float> zeros(StoresOffsets(chain.morph.Body()) ? base.size() : 0);
    if (!zeros.empty()) base = zeros;
    for (CSLQELShape* key : Targets()) WriteTarget(*key, base);

    // An unset `m_storedIDs` differs from every list, even an empty one, so a new animation always
    // gets its morph written.
    if (std::vector<std::string> ids = TargetIDs(); ids != m_storedIDs || !chain.morph.Body()) {
        // `WriteMorph` reads the new ids from the member, so they are stored before the call.
        m_storedIDs = std::move(ids);
        WriteMorph(table.Edit(chain.morph));
    }
    table.Connect(chain);
    return kOk;
}

std::vector<CSLQELShape*> CSLCOLLADAShapeAnimation::Targets() const {
    std::vector<CSLQELShape*> targets;
    for (CSLQELShape* key : GetShapeList()) {
        // A key without an element has no id that the morph could list.
        if (ElementOf(key)) targets.push_back(key);
    }
    return targets;
}

std::vector<std::string> CSLCOLLADAShapeAnimation::TargetIDs() const {
    std::vector<std::string> ids;
    for (const CSLQELShape* key : Targets()) ids.emplace_back(ElementOf(key)->Attribute("id"));
    return ids;
}

void CSLCOLLADAShapeAnimation::WriteMorph(CCOLLADATemplate& morph) const {
    if (morph.Attribute("source").IsNull()) {
        // An empty source differs from any "#id", so `Connect` fills in the real one afterwards.
        morph.AddAttribute("source", "");
        morph.AddAttribute("method", "NORMALIZED");
    }
    std::vector<float> weights;
    for (const CSLQELShape* key : Targets()) weights.push_back(WeightOf(key));
    const int count = static_cast<int>(weights.size());
    const TextView id = morph.ParentElement()->Attribute("id");
    // This is a string of its own, since the source that holds the id is deleted below.
    const std::string weightID = Join(AttributeOf(OwnSource(morph, "MORPH_WEIGHT"), "id"));
    RenumberWeightChannels(*COLLADASceneOf(*this).DocumentRoot(), morph, weightID, *m_storedIDs);

    KeepOnlyExtras(morph);
    const CCOLLADATemplate* targetSource =
        WriteCOLLADASource(morph, id, "MORPH_TARGET", TinyVariant::String(JoinNames(*m_storedIDs)), count, 1, "IDREF");
    CCOLLADATemplate* weightSource =
        WriteCOLLADASource(morph, id, "MORPH_WEIGHT", TinyVariant::FloatArray(weights), count, 1, "float");
    // Animation channels address the weights by it.
    if (!weightID.empty()) weightSource->SetAttribute("id", weightID);

    CCOLLADATemplate* targets = morph.AddChild("targets");
    // The inputs copy the ids of the sources, so they are added only after the weight source has
    // its old id back.
    AddSourceInput(*targets, "MORPH_TARGET", *targetSource);
    AddSourceInput(*targets, "MORPH_WEIGHT", *weightSource);
}

}  // namespace lanthorn
