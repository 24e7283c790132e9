// The materials of a COLLADA scene, which stand between a network of shaders and an effect.
#pragma once

#include <string>
#include <vector>

#include "lanthorn/collada/effects/effect.h"
#include "lanthorn/scene/appearance/qel_material.h"

namespace lanthorn {

/// A "setparam" element: the value, in its first child, that a material gives to a parameter of its effect.
class CSLCOLLADASetParam : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADASetParam; }
    int Synchronize() override { return kOk; }

    /// The name of the effect's parameter. Null, and not settable, when the element has no "ref".
    virtual TextView GetRef() const;
    virtual void SetRef(TextView name);
};

/// Says which parameter of a shader's instance data receives the texture coordinates that a node binds to a semantic.
struct SLTextureBinding {
    Link<CSLQELShader> shader;
    std::string semantic;
    std::string parameterName;
};

/// A "material" element; its name is the "id". The document describes it by an effect, and the scene by shaders.
///
/// Loading makes shaders from the effect. The first write of a material without an effect makes one from the shaders,
/// and drops those. From then on the effect alone is written: to change a material that has one, edit the effect, or
/// remove it from its library to have the shaders exported again.
class CSLCOLLADAMaterial : public CSLQELMaterial {
public:
    using CSLQELMaterial::CSLQELMaterial;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAMaterial; }
    /// A material that keeps the URL of an effect which its document lacked is written with that. Never fails.
    int Synchronize() override;
    /// The shader's template stays outside the document.
    CSLQELShader* AddShader() override;

    CSLCOLLADAFX* GetEffect() const { return m_effect.Get(); }
    void SetEffect(CSLCOLLADAFX* effect) { m_effect = effect; }
    void SetInstanceEffect(CCOLLADATemplate* element);

    /// The models whose geometry uses the material. Readers append to it, and may list a model more than once.
    std::vector<Link<CSLModel>>& GetModelList() { return m_models; }
    /// Filled by the imports, for `ImportTextureBindings`.
    std::vector<SLTextureBinding>& GetTextureBindings() { return m_bindings; }

    // The conversions pass over what they do not know, and return 0.

    /// Makes the effect, named "<material>_fx", from the points "surface" and "RealTime". Drops all shaders and points.
    virtual int ExportEffect();
    virtual int ExportCommonProfile(const CSLConnectionPoint& point);
    virtual int ExportCgFX(const CSLConnectionPoint& point);
    virtual int ImportEffect();
    virtual int ImportCommonProfile();
    virtual int ImportCgFX();
    /// Turns what the listed models bind to the semantics of the texture bindings into instance data.
    virtual int ImportTextureBindings();

    /// Gives the slot the texture behind a shader's connection, if the connection's name contains the key and the slot
    /// has none yet. True when that texture has coordinates.
    bool ExportTextureSlot(TextView name, TextView key, const CSLQELShader* source,
                           CSLCOLLADAFXCommonColorTexture& slot);
    /// Gives the shader the parameters of that name for a colour, or a connection of that name for a texture.
    void ImportColorOrTexture(const CSLCOLLADAFXCommonColorTexture& slot, CSLQELShader& shader, TextView name);

    /// Four floats: the name followed by ".red", ".green", ".blue" and ".alpha".
    static void AddColorParameters(CSLQELShader& shader, TextView name, const CDYBCVector4D& color);
    static void AddFloatParameter(CSLQELShader& shader, TextView name, float value);
    static void AddBoolParameter(CSLQELShader& shader, TextView name, bool value);

    virtual CSLCOLLADASetParam* AddSetParam();
    virtual CSLCOLLADASetParam* ConnectSetParam(std::unique_ptr<CSLCOLLADASetParam>&& parameter) {
        return m_setParams.Connect(std::move(parameter));
    }
    virtual int GetSetParamCount() const { return m_setParams.Count(); }
    virtual PointerRange<CSLCOLLADASetParam> GetSetParamList() const { return m_setParams.Items(); }
    /// Both do nothing when there is no such parameter.
    virtual void RemoveSetParam(int index) { m_setParams.Remove(index); }
    virtual void RemoveSetParam(const CSLCOLLADASetParam* parameter) { m_setParams.Remove(parameter); }
    /// The first with that "ref", or null.
    virtual CSLCOLLADASetParam* FindSetParam(TextView ref) const;
    virtual void ClearSetParams() { m_setParams.Clear(); }

private:
    /// The "instance_effect" element, which is made when there is none. Null when the material has no element.
    CCOLLADATemplate* InstanceEffect();
    /// A shader that is named like the effect, behind new connection points of those names.
    CSLQELShader& AddEffectShader(TextView progID, int outputType, std::initializer_list<TextView> pointNames);
    /// Has each model for which the shader has a value of that parameter bind it to the semantic.
    void ExportBinds(const CSLQELShader& shader, TextView parameterName, TextView semantic) const;
    /// Gives the shader the targets that the listed models bind to the semantic, as they stand.
    void ImportBinds(CSLQELShader& shader, TextView parameterName, TextView semantic) const;

    Link<CSLCOLLADAFX> m_effect;
    Link<CCOLLADATemplate> m_instanceEffect;
    OwnedList<CSLCOLLADASetParam> m_setParams;
    std::vector<Link<CSLModel>> m_models;
    std::vector<SLTextureBinding> m_bindings;
};

/// The ProgID of the shader that holds a real-time effect in the CgFX language.
inline constexpr const char* kCgFXProgID = "Quillmere.CgFX.1";

/// Appends a parameter to a shader, to instance data or to a custom parameter set.
template <typename Holder>
void AddNamedValue(Holder& holder, TextView name, TinyVariant value) {
    CSLVariantParameter* parameter = holder.AddParameter();
    if (!parameter) return;
    parameter->SetName(name);
    parameter->SetValue(std::move(value));
}

}  // namespace lanthorn
