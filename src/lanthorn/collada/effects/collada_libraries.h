// The libraries that own the materials and the effects of a COLLADA scene.
#pragma once

#include "lanthorn/collada/document/unique_ids.h"
#include "lanthorn/collada/effects/collada_material.h"
#include "lanthorn/scene/appearance/material_library.h"

namespace lanthorn {

/// Stands on the first "library_materials" element.
class CSLCOLLADAMaterialLibrary : public CSLMaterialLibrary {
public:
    using CSLMaterialLibrary::CSLMaterialLibrary;

    int Synchronize() override;
    /// On a new "material" element. The caller gives it a name.
    CSLCOLLADAMaterial* AddQELMaterial() override;
    /// For a symbol that a document uses and does not define. The material has no shaders, and is named like the
    /// symbol, with "_1" or the like behind it when another element has that id. Unless it is given shaders it is
    /// written with a plain "lambert" effect, since other tools refuse an empty one.
    CSLCOLLADAMaterial* AddUndefinedMaterial(TextView symbol);
    /// Of the materials that have one name, only the last stays.
    void RemoveReplacedMaterials();

private:
    UniqueIDs m_ids;
    std::vector<Link<CSLCOLLADAMaterial>> m_undefined;
};

/// Stands on the first "library_effects" element. A material whose effect is removed is left without one.
class CSLCOLLADAEffectLibrary : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAEffectLibrary; }
    int Synchronize() override;

    PointerRange<CSLCOLLADAFX> GetEffectList() const { return m_effects.Items(); }
    int GetEffectCount() const { return m_effects.Count(); }
    /// The first of exactly that name, or null.
    CSLCOLLADAFX* FindEffect(TextView name) const { return m_effects.Find(name); }
    CSLCOLLADAFX* ConnectEffect(std::unique_ptr<CSLCOLLADAFX>&& effect) { return m_effects.Connect(std::move(effect)); }
    /// On a new "effect" element. The caller gives it a name.
    CSLCOLLADAFX* AddEffect();
    /// The same with that name, or with "_1" or the like behind it when another element has that id.
    CSLCOLLADAFX* AddEffect(TextView name);
    /// 2 for an index out of range, and 16 for an effect that is not in the list.
    int RemoveEffect(int index) { return m_effects.Remove(index, kRefused); }
    int RemoveEffect(const CSLCOLLADAFX* effect) { return m_effects.Remove(effect); }
    int ClearEffects() { return m_effects.Clear(); }

private:
    enum Parameter { kEffectCount };

    OwnedList<CSLCOLLADAFX> m_effects;
    UniqueIDs m_ids;
};

}  // namespace lanthorn
