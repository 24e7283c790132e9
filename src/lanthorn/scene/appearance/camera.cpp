/*
 * Decides which constraints a camera accepts, and ties its values to path names and curve types.
 */
#include "lanthorn/scene/appearance/camera.h"

namespace lanthorn {

bool CSLCamera::IsValidConstraintType(CSLConstraint::EConstraintType type) const {
    using Constraint = CSLConstraint::EConstraintType;
    // Every other constraint type is refused.
    return type == Constraint::kPosition || type == Constraint::kInterest || type == Constraint::kUpVector;
}

// The plain "posx" is the camera's own position, and "Interest.posx" that of the point it looks
// at. Both roll names lead to the same proxy, but only "roll" carries the curve type, so `kRoll`
// stands in the table once.
ParameterTable CSLCamera::OwnParameters() {
    ParameterTable members{
        {"posx", EFCurveType::kPositionX, m_position.GetXProxy()},
        {"posy", EFCurveType::kPositionY, m_position.GetYProxy()},
        {"posz", EFCurveType::kPositionZ, m_position.GetZProxy()},
        {"Interest.posx", EFCurveType::kInterestX, m_interest.GetXProxy()},
        {"Interest.posy", EFCurveType::kInterestY, m_interest.GetYProxy()},
        {"Interest.posz", EFCurveType::kInterestZ, m_interest.GetZProxy()},
        {"roll", EFCurveType::kRoll, m_roll},
        {"dircns.roll", m_roll},
        {"fov", EFCurveType::kFov, m_fieldOfView},
        {"near", EFCurveType::kNear, m_nearPlane},
        {"far", EFCurveType::kFar, m_farPlane},
    };
    return members.AcceptTypeNames();
}

}  // namespace lanthorn
