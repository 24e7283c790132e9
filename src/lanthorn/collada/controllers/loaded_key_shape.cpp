/*
 * Lets a loaded morph target show offsets while its geometry keeps the positions that the
 * document's method calls for. `MakeRelative` moves the list onto a private array, `m_offsets`,
 * and keeps the original array as `m_source`. From then on, `Synchronize` adds the base to the
 * offsets and writes the sum to the source if it has changed. `MakeRelative` needs the positions
 * of the model's mesh, so the mesh has to be filled first.
 */
#include "lanthorn/collada/controllers/loaded_key_shape.h"

#include <algorithm>
#include <functional>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

/// The base counts as 0 where it is too short.
template <typename Operation>
void CombineWithBase(std::span<float> values, std::span<const float> base, Operation operation) {
    // Values beyond the end of the base are left unchanged, and surplus base values are ignored.
    const std::span<float> shared = values.first(std::min(values.size(), base.size()));
    std::transform(shared.begin(), shared.end(), base.begin(), shared.begin(), operation);
}

}  // namespace

std::span<const float> BasePositionsOf(const CSLModel* model) {
    const CSLQELMesh* mesh = PrimitiveAs<CSLQELMesh>(model);
    const auto* positions = mesh && mesh->QELShape() ? mesh->QELShape()->GetVertexPositionList() : nullptr;
    return positions ? positions->GetAttributeArray().Records() : std::span<float>();
}

LoadedKeyShape::LoadedKeyShape(CSLScene* scene, CSLModel* parent, CCOLLADATemplate& geometry,
                               CCOLLADATemplate& vertices, float weight, bool storesOffsets)
    : CSLCOLLADAShape(scene, parent, &geometry, &vertices, vertices.Children("input")),
      m_weight(weight),
      m_storesOffsets(storesOffsets) {
    m_offsets.Add("offsets", TinyVariant(EVariantType::kFloatArray));
    AttributeList* list = GetVertexPositionList();
    if (!list) return;
    if (const TextView name = geometry.Attribute("name"); !name.empty()) list->SetName(name);
    m_storedName = list->GetName();
}

void LoadedKeyShape::MakeRelative() {
    AttributeList* list = GetVertexPositionList();
    // The flag is set even when there is no list, so a later call does nothing either.
    if (std::exchange(m_isRelative, true) || !list) return;
    DetachFromSource(*list);
    // A stored x of 6 over a base of 5 becomes the offset 1. The source still holds 6.
    CombineWithBase(list->GetAttributeArray().Records(), Base(), std::minus());
    // The sum is computed anew instead of copied from the source, because subtracting and adding
    // floats may not give back the exact value. An unedited shape would otherwise look changed.
    m_storedPositions = BasePlusOffsets();
}

int LoadedKeyShape::Synchronize() {
    AttributeList* list = m_isRelative ? GetVertexPositionList() : nullptr;
    if (!list) return CSLCOLLADAShape::Synchronize();
    if (!ShowsOffsets(*list)) {
        // The client has replaced the list.
        DetachFromSource(*list);
        // The replaced list's array has become the source and its values count as offsets.
        // Forgetting the old positions makes `WritePositions` put whole positions there.
        m_storedPositions.clear();
    }
    if (CCOLLADATemplate* geometry = ElementOf(this); geometry && list->GetName() != m_storedName) {
        m_storedName = list->GetName();
        SetNameAttribute(*geometry, m_storedName);
    }
    WritePositions();

    // The base class has to see the source's array while it writes, and clients the offsets
    // afterwards. Leaving between the two assignments would expose whole positions as offsets.
    list->GetAttributeArray() = m_source;
    const int status = CSLCOLLADAShape::Synchronize();
    list->GetAttributeArray() = AttributeList::ValueArray(m_offsets.Item(0));
    return status;
}

std::span<const float> LoadedKeyShape::Base() const {
    // With an empty base, adding and subtracting change nothing, which suits a source that holds
    // offsets itself.
    return m_storesOffsets ? std::span<const float>() : BasePositionsOf(ParentModel());
}

bool LoadedKeyShape::ShowsOffsets(const AttributeList& list) const {
    // This compares which parameter the list stands on, not the values, so edits in place still
    // count as the same list.
    return list.GetAttributeArray().ParameterReference() == m_offsets.Item(0);
}

void LoadedKeyShape::DetachFromSource(AttributeList& list) {
    m_source = list.GetAttributeArray();
    m_offsets.Item(0)->SetValue(TinyVariant::FloatArray(m_source.Records()));
    list.GetAttributeArray() = AttributeList::ValueArray(m_offsets.Item(0));
}

std::vector<float> LoadedKeyShape::BasePlusOffsets() const {
    const std::span<const float> offsets = m_offsets.Value(0).Elements<float>();
    std::vector<float> positions(offsets.begin(), offsets.end());
    CombineWithBase(positions, Base(), std::plus());
    return positions;
}

void LoadedKeyShape::WritePositions() {
    std::vector<float> positions = BasePlusOffsets();
    const int count = static_cast<int>(positions.size());
    // A moved base counts as a change too: with an offset of 1 and a base going from 5 to 7, 8 is
    // written. After a failed resize the stored positions stay old, so the next call tries again.
    if (positions == m_storedPositions || m_source.ResizeExact(count) != count) return;
    std::ranges::copy(positions, m_source.Records().begin());
    m_storedPositions = std::move(positions);
}

}  // namespace lanthorn
