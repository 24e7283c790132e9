/*
 * Checks node counts of faces and supplies the material name to write.
 */
#include "lanthorn/scene/geometry/face_material.h"

#include "lanthorn/scene/appearance/base_material.h"

namespace lanthorn {

bool NodeCountsFit(std::span<const std::int32_t> nodeCounts, int nodes) {
    std::int64_t left = nodes;
    for (const std::int32_t count : nodeCounts) {
        // With 7 nodes, counts 4 and 3 leave 0 and fit; 4 and 4 reach -1 and fail.
        if (count < 0 || (left -= count) < 0) return false;
    }
    return true;
}

void FaceMaterial::SetMaterial(CSLBaseMaterial* material) {
    m_material = material;
}

TextView FaceMaterial::MaterialName() const {
    return m_material ? m_material->GetName() : "";
}

}  // namespace lanthorn
