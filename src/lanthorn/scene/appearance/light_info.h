/*
 * Holds the extra settings of a light as proxies bound to nine parameters of one template. Each
 * setting can be read and set by value, or its proxy handed out so that a caller can bind it
 * elsewhere. GetProxy() reaches the same proxies by number, and OwnParameters() lists them for
 * lookup by name or curve type.
 */
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// The falloff, shadow and intensity settings of a light, from version 3.60 on.
class CSLLightInfo : public CSLTemplate {
public:
    /// 0 or 1; the toolkit stores the code and does not interpret it.
    enum class EFallofMode : int {};
    // The values serve both as parameter indexes in the template and as positions in the array
    // inside GetProxy(), so a change of order here must be made there too.
    enum Parameter {
        kFalloffActive,
        kFalloffMode,
        kStart,
        kEnd,
        kShadowsActive,
        kUmbra,
        kLightAsEnergy,
        kFactor,
        kIntensity
    };

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kLightInfo; }

    bool GetFalloffActive() const { return m_falloffActive; }
    void SetFalloffActive(bool active) { m_falloffActive = active; }
    // This and the other proxy getters return the member itself, so the reference is valid only as
    // long as this object.
    CSLBoolProxy& GetFalloffActiveProxy() { return m_falloffActive; }
    EFallofMode GetFalloffMode() const { return m_falloffMode; }
    void SetFalloffMode(EFallofMode mode) { m_falloffMode = mode; }
    CSLEnumProxy<EFallofMode, 1>& GetFalloffModeProxy() { return m_falloffMode; }
    float GetStart() const { return m_start; }
    void SetStart(float distance) { m_start = distance; }
    CSLFloatProxy& GetStartProxy() { return m_start; }
    // Listed as "stop" in the lookup table.
    float GetEnd() const { return m_end; }
    void SetEnd(float distance) { m_end = distance; }
    CSLFloatProxy& GetEndProxy() { return m_end; }
    bool GetShadowsActive() const { return m_shadowsActive; }
    void SetShadowsActive(bool active) { m_shadowsActive = active; }
    CSLBoolProxy& GetShadowsActiveProxy() { return m_shadowsActive; }
    // The lookup table calls this value "factor"; GetFactor() is a different setting, listed as
    // "energy_factor".
    float GetUmbra() const { return m_umbra; }
    void SetUmbra(float umbra) { m_umbra = umbra; }
    CSLFloatProxy& GetUmbraProxy() { return m_umbra; }
    bool GetLightAsEnergy() const { return m_lightAsEnergy; }
    void SetLightAsEnergy(bool asEnergy) { m_lightAsEnergy = asEnergy; }
    CSLBoolProxy& GetLightAsEnergyProxy() { return m_lightAsEnergy; }
    float GetFactor() const { return m_factor; }
    void SetFactor(float factor) { m_factor = factor; }
    CSLFloatProxy& GetFactorProxy() { return m_factor; }
    float GetIntensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    CSLFloatProxy& GetIntensityProxy() { return m_intensity; }
    /// The proxy of each parameter, for binding them all in turn.
    CSLAnimatableType& GetProxy(Parameter parameter);

protected:
    ParameterTable OwnParameters() override;

private:
    // Template() comes from the base class, which is constructed before these members.
    CSLBoolProxy m_falloffActive{Template(), kFalloffActive};
    CSLEnumProxy<EFallofMode, 1> m_falloffMode{Template(), kFalloffMode};
    CSLFloatProxy m_start{Template(), kStart};
    CSLFloatProxy m_end{Template(), kEnd};
    CSLBoolProxy m_shadowsActive{Template(), kShadowsActive};
    CSLFloatProxy m_umbra{Template(), kUmbra};
    CSLBoolProxy m_lightAsEnergy{Template(), kLightAsEnergy};
    CSLFloatProxy m_factor{Template(), kFactor};
    CSLFloatProxy m_intensity{Template(), kIntensity};
};

}  // namespace lanthorn
