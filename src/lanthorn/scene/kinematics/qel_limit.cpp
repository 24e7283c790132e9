/*
 * Finds the two bounds of a limit by name, and clamps the connected parameter to those that are
 * active.
 */
#include "lanthorn/scene/kinematics/qel_limit.h"

#include <algorithm>

namespace lanthorn {

CSLAnimatableType* CSLQELLimit::ParameterFromName(TextView path) {
    if (path.ends_with("minlimit")) return &m_minimum;
    if (path.ends_with("maxlimit")) return &m_maximum;
    return CustomParameterFromName(path);
}

CSLAnimatableType* CSLQELLimit::ConnectParameter(CSLAnimatableType* parameter) {
    return m_parameter.SetOnce(parameter);
}

int CSLQELLimit::ApplyLimits() {
    if (!m_parameter) return kRefused;
    float value = m_parameter->GetFloatValue();
    // The order decides crossed bounds: with minimum 10, maximum 5 and a value of 7, this step
    // gives 10 and the next gives 5.
    if (GetMinimumActive()) value = std::max(value, GetMinimum());
    if (GetMaximumActive()) value = std::min(value, GetMaximum());
    m_parameter->SetFloatValue(value);
    return kOk;
}

}  // namespace lanthorn
