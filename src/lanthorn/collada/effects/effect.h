// An effect, and the objects of its common profile: one for each element, each owned by that of the parent element.
#pragma once

#include <array>

#include "lanthorn/collada/effects/slots.h"
#include "lanthorn/scene/proxies/enum_dictionary.h"

namespace lanthorn {

/// A "constant", "lambert", "phong" or "blinn" element: a shading model and its slots.
class CSLCOLLADAFXCommonShader : public CSLTemplate {
public:
    enum class EShaderModel { kConstant, kLambert, kPhong, kBlinn };
    static constexpr CEnumDictionary<EShaderModel, 3> kModelNames{{"constant", "lambert", "phong", "blinn"}};

    /// In document order.
    enum Slot {
        kEmission,
        kAmbient,
        kDiffuse,
        kSpecular,
        kShininess,
        kReflective,
        kReflectivity,
        kTransparent,
        kTransparency,
        kIndexOfRefraction,
        kSlotCount,
    };
    using ColorSlot = CSLCOLLADAFXCommonColorTexture;
    using FloatSlot = CSLCOLLADAFXCommonFloatParam;

    CSLCOLLADAFXCommonShader(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShaderModel model)
        : CSLTemplate(scene, parent, source), m_model(model) {}

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonShader; }
    /// Adds, still empty, each slot that the model has and the shader lacks.
    int Fix() override;
    /// Never fails.
    int Synchronize() override;

    EShaderModel GetShaderModel() const { return m_model; }

    // Each gives null for a slot that the shader lacks, or one of the other kind.

    ColorSlot* GetColorSlot(Slot slot) const { return dynamic_cast<ColorSlot*>(m_slots.at(slot).get()); }
    ColorSlot* GetEmission() const { return GetColorSlot(kEmission); }
    ColorSlot* GetAmbient() const { return GetColorSlot(kAmbient); }
    ColorSlot* GetDiffuse() const { return GetColorSlot(kDiffuse); }
    ColorSlot* GetSpecular() const { return GetColorSlot(kSpecular); }
    ColorSlot* GetReflective() const { return GetColorSlot(kReflective); }
    ColorSlot* GetTransparent() const { return GetColorSlot(kTransparent); }

    FloatSlot* GetFloatSlot(Slot slot) const { return dynamic_cast<FloatSlot*>(m_slots.at(slot).get()); }
    FloatSlot* GetShininess() const { return GetFloatSlot(kShininess); }
    FloatSlot* GetReflectivity() const { return GetFloatSlot(kReflectivity); }
    FloatSlot* GetTransparency() const { return GetFloatSlot(kTransparency); }
    FloatSlot* GetIndexOfRefraction() const { return GetFloatSlot(kIndexOfRefraction); }

private:
    friend class CSLCOLLADAFXCommonProfile;

    /// Passes over an element that is no slot.
    void ReadSlot(CCOLLADATemplate& element);

    EShaderModel m_model;
    std::array<std::unique_ptr<CSLTemplate>, kSlotCount> m_slots;
};

/// A "profile_COMMON" element.
class CSLCOLLADAFXCommonProfile : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonProfile; }
    /// Adds the "technique" when there is none.
    int Fix() override;

    CSLCOLLADAFXCommonShader* GetShader() const { return m_shader.Get(); }
    /// Replaces any that there is. The shader has no slots until the caller fixes it, and no element when the model
    /// is none of the four.
    CSLCOLLADAFXCommonShader* CreateShader(CSLCOLLADAFXCommonShader::EShaderModel model);
    /// Takes every slot that the element has, whatever its model, and the last of one name. Null when the element is
    /// no shader.
    CSLCOLLADAFXCommonShader* ReadShader(CCOLLADATemplate& element);

private:
    OwnedSlot<CSLCOLLADAFXCommonShader> m_shader;
};

/// An "effect" element; its name is the "id". Profiles other than the common one have no object, and stay in the
/// document as they were read.
class CSLCOLLADAFX : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFX; }

    CSLCOLLADAFXCommonProfile* GetProfile() const { return m_profile.Get(); }
    /// The element of an earlier profile stays in the document.
    CSLCOLLADAFXCommonProfile* SetProfile(std::unique_ptr<CSLCOLLADAFXCommonProfile>&& profile) {
        return m_profile.Replace(std::move(profile));
    }
    /// Replaces any that there is, with its element.
    CSLCOLLADAFXCommonProfile* CreateProfile();

private:
    OwnedSlot<CSLCOLLADAFXCommonProfile> m_profile;
};

}  // namespace lanthorn
