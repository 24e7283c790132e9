/*
 * Gives access to the proxies of the light information in two ways: by parameter number and
 * through a table of names and curve types.
 */
#include "lanthorn/scene/appearance/light_info.h"

namespace lanthorn {

CSLAnimatableType& CSLLightInfo::GetProxy(Parameter parameter) {
    // The order must match the enum Parameter, which serves as the index: kUmbra is 5 and picks
    // &m_umbra.
    CSLAnimatableType* const proxies[] = {&m_falloffActive, &m_falloffMode,   &m_start,  &m_end,      &m_shadowsActive,
                                          &m_umbra,         &m_lightAsEnergy, &m_factor, &m_intensity};
    return *proxies[parameter];
}

// "mode" has no curve type, and the intensity has a curve type but no name.
ParameterTable CSLLightInfo::OwnParameters() {
    // Stored files use these names, although "factor" is not the parameter "Factor".
    return {
        {"atten", EFCurveType::kFalloffActive, m_falloffActive},
        {"mode", m_falloffMode},
        {"start", EFCurveType::kFalloffStart, m_start},
        {"stop", EFCurveType::kFalloffEnd, m_end},
        {"shadow", EFCurveType::kShadowsEnabled, m_shadowsActive},
        {"factor", EFCurveType::kUmbra, m_umbra},
        {"use_color", EFCurveType::kLightAsEnergy, m_lightAsEnergy},
        {"energy_factor", EFCurveType::kEnergyFactor, m_factor},
        {EFCurveType::kIntensity, m_intensity},
    };
}

}  // namespace lanthorn
