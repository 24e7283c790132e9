#include "lanthorn/scene/geometry/face_material.h"

#include "lanthorn/scene/appearance/base_material.h"

namespace lanthorn {

void FaceMaterial::SetMaterial(CSLBaseMaterial* material) {
    m_material = material;
}

TextView FaceMaterial::MaterialName() const {
    return m_material ? m_material->GetName() : "";
}

}  // namespace lanthorn
