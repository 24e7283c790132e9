#pragma once

#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/appearance/texture2d.h"

namespace lanthorn {

/// A fixed-function material: colours, a shading model and at most one texture.
class CSLMaterial : public CSLBaseMaterial {
public:
    /// A code that the toolkit stores and does not interpret.
    enum class EShadingModel : int {};

    using CSLBaseMaterial::CSLBaseMaterial;

    ETemplateType Type() const override { return ETemplateType::kMaterial; }
    int Synchronize() override;

    /// The fourth component is what files call "transparency".
    CDYBCVector4D GetFaceColor() const { return m_face.Get(); }
    void SetFaceColor(const CDYBCVector4D& color) { m_face.Set(color); }
    /// The other colours have no fourth component: it reads as 1.
    CDYBCVector4D GetSpecularColor() const { return m_specular.Get(); }
    void SetSpecularColor(const CDYBCVector4D& color) { m_specular.Set(color.x, color.y, color.z); }
    CDYBCVector4D GetEmissiveColor() const { return m_emissive.Get(); }
    void SetEmissiveColor(const CDYBCVector4D& color) { m_emissive.Set(color.x, color.y, color.z); }
    CDYBCVector4D GetAmbientColor() const { return m_ambient.Get(); }
    void SetAmbientColor(const CDYBCVector4D& color) { m_ambient.Set(color.x, color.y, color.z); }
    float GetPower() const { return m_power; }
    void SetPower(float power) { m_power = power; }
    EShadingModel GetShadingModel() const { return m_shadingModel; }
    void SetShadingModel(EShadingModel model) { m_shadingModel = model; }

    CSLTexture2D* GetTexture2D() const { return m_texture.Get(); }
    /// Both give null when the material has a texture.
    CSLTexture2D* ConnectTexture2D(std::unique_ptr<CSLTexture2D>&& texture) {
        return m_texture.Connect(std::move(texture));
    }
    CSLTexture2D* AddTexture2D() { return m_texture.Add(*this, "DY_Texture2D"); }
    /// 36 when there is none.
    int RemoveTexture2D() { return m_texture.Remove(); }

protected:
    ParameterTable OwnParameters() override;

private:
    /// A colour takes three parameters.
    enum Parameter {
        kRed,
        kGreen,
        kBlue,
        kTransparency,
        kPower,
        kSpecular,
        kEmissive = 8,
        kShadingModel = 11,
        kAmbient
    };

    CSLRGBAColorProxy m_face{Template(), kRed, kGreen, kBlue, kTransparency};
    CSLFloatProxy m_power{Template(), kPower};
    CSLColorProxy m_specular{Template(), kSpecular};
    CSLColorProxy m_emissive{Template(), kEmissive};
    CSLEnumProxy<EShadingModel, 5> m_shadingModel{Template(), kShadingModel};
    CSLColorProxy m_ambient{Template(), kAmbient};
    OwnedSlot<CSLTexture2D> m_texture;
};

}  // namespace lanthorn
