/*
 * Ties a material to its effect through the "instance_effect" element. The first Synchronize turns
 * the shaders into an effect and drops them; later ones write the effect and its URL. Imports go
 * the other way and build shaders through AddEffectShader.
 */
#include "lanthorn/collada/effects/collada_material.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/effects/collada_libraries.h"
#include "lanthorn/collada/effects/effect_part.h"

namespace lanthorn {

TextView CSLCOLLADASetParam::GetRef() const {
    return AttributeOf(Template(), "ref");
}

void CSLCOLLADASetParam::SetRef(TextView name) {
    if (!GetRef().IsNull()) ElementOf(this)->SetAttribute("ref", name);
}

int CSLCOLLADAMaterial::Synchronize() {
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the shaders are not part of the document.
    CSLBaseMaterial::Synchronize();
    CCOLLADATemplate* instance = InstanceEffect();
    if (!instance) return kOk;

    if (m_effect) m_effect->Synchronize();
    // A kept reference takes precedence and returns before ExportEffect, so the shaders and
    // connection points stay.
    if (FindCustomPSet(kEffectReference)) {
        const TextView url = KeptReferenceURL(*this, kEffectReference);
        if (!url.IsNull()) instance->SetAttribute("url", url);
        return kOk;
    }
    if (!m_effect) ExportEffect();
    // Tested again, since ExportEffect leaves no effect when there is no library. The URL follows
    // the effect's current name: "Wood_fx" gives "#Wood_fx".
    if (m_effect) instance->SetAttribute("url", Join("#", m_effect->GetName()));
    return kOk;
}

CSLQELShader* CSLCOLLADAMaterial::AddShader() {
    auto storage = CdotQELTemplate::Create();
    storage->InitFromSchema("QEL_Shader", Scene()->Parser());
    CSLQELShader* shader = ConnectShader(MakePart<CSLQELShader>(*this, storage.get()));
    // The shader is built on the raw pointer and takes ownership last, because the move leaves
    // storage empty.
    shader->AdoptTemplate(std::move(storage));
    return shader;
}

// Needs m_effect to be set, as the shader takes its name from it. All the new points lead to the
// one shader.
CSLQELShader& CSLCOLLADAMaterial::AddEffectShader(TextView progID, int outputType,
                                                  std::initializer_list<TextView> pointNames) {
    CSLQELShader& shader = *AddShader();
    shader.SetName(m_effect->GetName());
    shader.SetProgID(progID);
    shader.SetOutputType(CSLQELShader::EOutputType{outputType});
    for (const TextView name : pointNames) {
        CSLConnectionPoint* point = AddConnectionPoint();
        point->SetName(name);
        point->SetShader(&shader);
    }
    return shader;
}

void CSLCOLLADAMaterial::SetInstanceEffect(CCOLLADATemplate* element) {
    m_instanceEffect = element;
}

CCOLLADATemplate* CSLCOLLADAMaterial::InstanceEffect() {
    if (!m_instanceEffect && ElementOf(this)) {
        m_instanceEffect = ElementOf(this)->FindOrAddChild("instance_effect");
        if (m_instanceEffect->Attribute("url").IsNull()) m_instanceEffect->AddAttribute("url", "");
    }
    return m_instanceEffect.Get();
}

int CSLCOLLADAMaterial::ExportEffect() {
    CSLCOLLADAEffectLibrary* library = COLLADASceneOf(*this).AddEffectLibrary();
    m_effect = library ? library->AddEffect(Join(GetName(), "_fx")) : nullptr;
    // Returning here keeps the shaders, so a later write can try again.
    if (!m_effect) return kOk;

    for (const CSLConnectionPoint* point : GetConnectionPointList()) {
        const bool leadsToCgFX = point->GetShader() && point->GetShader()->GetProgID() == kCgFXProgID;
        if (point->GetName() == "surface") ExportCommonProfile(*point);
        if (point->GetName() == "RealTime" && leadsToCgFX) ExportCgFX(*point);
    }
    ClearConnectionPoints();
    ClearShaders();
    // The bindings link to shaders that have just been dropped.
    m_bindings.clear();
    return kOk;
}

int CSLCOLLADAMaterial::ImportEffect() {
    ImportCommonProfile();
    ImportCgFX();
    return kOk;
}

CSLCOLLADASetParam* CSLCOLLADAMaterial::AddSetParam() {
    if (!InstanceEffect()) return nullptr;
    CCOLLADATemplate* element = m_instanceEffect->AddChild("setparam");
    // SetRef changes an existing "ref" and does not add one, so the attribute has to be there from
    // the start.
    element->AddAttribute("ref", "");
    return m_setParams.Connect(MakePart<CSLCOLLADASetParam>(*this, element));
}

CSLCOLLADASetParam* CSLCOLLADAMaterial::FindSetParam(TextView ref) const {
    for (CSLCOLLADASetParam* parameter : m_setParams) {
        // An empty name matches nothing, not even a new parameter whose "ref" is still empty.
        if (!ref.empty() && parameter->GetRef() == ref) return parameter;
    }
    return nullptr;
}

}  // namespace lanthorn
