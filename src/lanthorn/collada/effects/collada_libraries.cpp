/*
 * Adds materials and effects to the two libraries and brings both up to date when a scene is
 * written. A new part is appended to the document and then handed to an owned list, and the
 * overloads that take a name draw a free id from the library's UniqueIDs first. Materials made for
 * undefined symbols are also remembered, so that a write can fill effects left empty.
 */
#include "lanthorn/collada/effects/collada_libraries.h"

#include <unordered_map>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/effects/effect_part.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/core/sync_steps.h"

namespace lanthorn {
namespace {

// An effect counts as empty when its element has neither children nor parameters; one with either
// is left as it stands.
void FillIfEmpty(CSLCOLLADAFX* effect) {
    const CCOLLADATemplate* element = ElementOf(effect);
    if (!element || element->GetChildren().GetCount() > 0 || element->Params().GetCount() > 0) return;
    effect->CreateProfile()->CreateShader(CSLCOLLADAFXCommonShader::EShaderModel::kLambert);
}

}  // namespace

int CSLCOLLADAMaterialLibrary::Synchronize() {
    CSLImageLibrary* images = Scene()->GetImageLibrary();
    const CSLImageLibrary::Index index = images ? images->IndexByName() : nullptr;
    const int status = CSLMaterialLibrary::Synchronize();
    // This follows the base call because a material without an effect gets one in its own
    // Synchronize. The list is not cleared, so later writes test the same materials again.
    for (const Link<CSLCOLLADAMaterial>& material : m_undefined) {
        if (material) FillIfEmpty(material->GetEffect());
    }
    m_ids.Forget();
    return status;
}

CSLCOLLADAMaterial* CSLCOLLADAMaterialLibrary::AddQELMaterial() {
    return m_materials.Connect(AppendPart<CSLCOLLADAMaterial>(*this, "material"));
}

CSLCOLLADAMaterial* CSLCOLLADAMaterialLibrary::AddUndefinedMaterial(TextView symbol) {
    CSLCOLLADAMaterial* material = AddQELMaterial();
    if (!material) return nullptr;
    material->SetName(m_ids.Assign(*material->Template(), symbol));
    m_undefined.emplace_back(material);
    return material;
}

void CSLCOLLADAMaterialLibrary::RemoveReplacedMaterials() {
    std::unordered_map<std::string_view, const CSLBaseMaterial*> lastByName;
    for (const CSLBaseMaterial* material : m_materials) lastByName[material->GetName()] = material;
    m_materials.RemoveIf([&](const CSLBaseMaterial& material) {
        // Materials without a name do not replace one another and all stay. Of "A", "B", "A", the
        // first "A" goes.
        return !material.GetName().empty() && lastByName[material.GetName()] != &material;
    });
}

int CSLCOLLADAEffectLibrary::Synchronize() {
    m_ids.Forget();
    StoreInt(kEffectCount, GetEffectCount());
    return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_effects, "CSLEffect::Synchronize")
        .Status();
}

CSLCOLLADAFX* CSLCOLLADAEffectLibrary::AddEffect() {
    return m_effects.Connect(AppendPart<CSLCOLLADAFX>(*this, "effect"));
}

CSLCOLLADAFX* CSLCOLLADAEffectLibrary::AddEffect(TextView name) {
    CSLCOLLADAFX* effect = AddEffect();
    if (effect) effect->SetName(m_ids.Assign(*effect->Template(), name));
    return effect;
}

}  // namespace lanthorn
