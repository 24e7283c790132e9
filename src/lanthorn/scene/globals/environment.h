// What surrounds every model of a scene: the ambient light and the fog.
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/composite_proxy.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

// The ambient light as a single colour, kept in three neighbouring template parameters.
class CSLAmbience : public CSLTemplate {
public:
    // The values are positions in the template: red 0, green 1, blue 2. Reordering them would bind
    // the colour to other parameters.
    enum Parameter { kRed, kGreen, kBlue };

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kAmbience; }

    CDYBCVector4D GetColor() const { return m_color.Get(); }
    void SetColor(float red, float green, float blue) { m_color.Set(red, green, blue); }
    // Hands out the member itself, so a change made through the reference changes this object, and
    // the reference must not outlive it.
    CSLColorProxy& GetColorProxy() { return m_color; }

protected:
    ParameterTable OwnParameters() override;

private:
    // Only the index of red is passed, so green and blue have to stay right behind it in the
    // enumeration.
    CSLColorProxy m_color{Template(), kRed};
};

// Fog as two codes, a colour and two distances. Near and far are stored independently: setting one
// leaves the other as it is.
class CSLFog : public CSLTemplate {
public:
    /// Codes that the toolkit stores and does not interpret.
    enum class EFogType : int {};
    enum class EFogInterpolationType : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kFog; }

    EFogType GetFogType() const { return m_type; }
    void SetFogType(EFogType type) { m_type = type; }
    EFogInterpolationType GetInterpolationType() const { return m_interpolation; }
    void SetInterpolationType(EFogInterpolationType interpolation) { m_interpolation = interpolation; }
    CDYBCVector4D GetColor() const { return m_color.Get(); }
    void SetColor(float red, float green, float blue) { m_color.Set(red, green, blue); }
    float GetNear() const { return m_near; }
    void SetNear(float distance) { m_near = distance; }
    float GetFar() const { return m_far; }
    void SetFar(float distance) { m_far = distance; }

protected:
    ParameterTable OwnParameters() override;

private:
    // The colour takes 2 to 4, which puts near at 5 and far at 6. A value inserted earlier would
    // shift all that follow.
    enum Parameter { kType, kInterpolation, kRed, kGreen, kBlue, kNear, kFar };

    CSLEnumProxy<EFogType, 16> m_type{Template(), kType};
    CSLEnumProxy<EFogInterpolationType, 1> m_interpolation{Template(), kInterpolation};
    CSLColorProxy m_color{Template(), kRed};
    CSLFloatProxy m_near{Template(), kNear};
    CSLFloatProxy m_far{Template(), kFar};
};

}  // namespace lanthorn
