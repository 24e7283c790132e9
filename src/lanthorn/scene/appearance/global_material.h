#pragma once

#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/core/name_reference.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// A model's reference to a material of the library, and how far down the model tree it holds.
class CSLGlobalMaterial : public CSLTemplate {
public:
    enum class EPropagationType { kBranch, kNode, kInherited, kUnknown };

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kGlobalMaterial; }
    /// Writes the name of the material; see `NameReference` for a global material without one.
    int Synchronize() override {
        const int status = CSLTemplate::Synchronize();
        const TextView name = m_material.NameToWrite();
        if (status == kOk && !name.IsNull()) StoreText(kReference, name);
        return status;
    }

    /// Null when the file names a material that the library lacks, and once the material is removed.
    CSLBaseMaterial* GetMaterial() const { return m_material.Get(); }
    void SetMaterial(CSLBaseMaterial* material) { m_material.Set(material); }
    /// As it was last read or written.
    TextView StoredMaterialName() const { return StoredText(kReference); }

    EPropagationType GetPropagation() const { return m_propagation; }
    /// `kUnknown` is ignored.
    void SetPropagation(EPropagationType propagation) { m_propagation = propagation; }

private:
    enum Parameter { kReference, kPropagation };

    static constexpr CEnumDictionary<EPropagationType, 2> kPropagationNames{{"BRANCH", "NODE", "INHERITED"}};

    NameReference<CSLBaseMaterial> m_material;
    CSLStrEnumProxy<EPropagationType, 2> m_propagation{kPropagationNames, Template(), kPropagation};
};

}  // namespace lanthorn
