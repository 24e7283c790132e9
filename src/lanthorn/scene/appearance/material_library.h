#pragma once

#include "lanthorn/scene/appearance/base_material.h"

namespace lanthorn {

class CSLMaterial;
class CSLQELMaterial;

/// Owns all materials of a scene.
class CSLMaterialLibrary : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kMaterialLibrary; }
    int Synchronize() override;

    PointerRange<CSLBaseMaterial> GetMaterialList() const { return m_materials.Items(); }
    int GetMaterialCount() const { return m_materials.Count(); }
    /// The first of exactly that name, or null.
    CSLBaseMaterial* FindMaterial(TextView name) const { return m_materials.Find(name); }
    CSLBaseMaterial* ConnectMaterial(std::unique_ptr<CSLBaseMaterial>&& material) {
        return m_materials.Connect(std::move(material));
    }
    CSLMaterial* AddMaterial();
    /// Null before version 3.50.
    virtual CSLQELMaterial* AddQELMaterial();
    /// 16 when there is no such material.
    int RemoveMaterialAt(int index) { return m_materials.Remove(index); }
    int RemoveMaterial(const CSLBaseMaterial* material) { return m_materials.Remove(material); }

protected:
    OwnedList<CSLBaseMaterial> m_materials;

private:
    enum Parameter { kMaterialCount };
};

}  // namespace lanthorn
