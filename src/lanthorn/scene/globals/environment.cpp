/*
 * Lists the proxies that ambience and fog expose, each paired with an f-curve type.
 */
#include "lanthorn/scene/globals/environment.h"

namespace lanthorn {

ParameterTable CSLAmbience::OwnParameters() {
    ParameterTable members{
        {"ambience.red", EFCurveType::kColorR, m_color.GetRedProxy()},
        {"ambience.green", EFCurveType::kColorG, m_color.GetGreenProxy()},
        {"ambience.blue", EFCurveType::kColorB, m_color.GetBlueProxy()},
    };
    return members.AcceptTypeNames();
}

// These entries carry a curve type and no name of their own, unlike those of the ambience. The fog
// type and the interpolation are not in the table.
ParameterTable CSLFog::OwnParameters() {
    ParameterTable members{
        {EFCurveType::kColorR, m_color.GetRedProxy()},
        {EFCurveType::kColorG, m_color.GetGreenProxy()},
        {EFCurveType::kColorB, m_color.GetBlueProxy()},
        {EFCurveType::kNear, m_near},
        {EFCurveType::kFar, m_far},
    };
    return members.AcceptTypeNames();
}

}  // namespace lanthorn
