/*
 * Resolves a path for the resolution plane, first among its own members and then among the custom
 * parameters.
 */
#include "lanthorn/scene/kinematics/ik_resolution_plane.h"

namespace lanthorn {

CSLAnimatableType* CSLIKResolutionPlane::ParameterFromName(TextView path) {
    ParameterTable members{
        {"resplane", m_resPlane},
        {"roll", m_roll},
        {"prefrotx_as_roll", m_prefRotXAsRoll},
        {"upvct_relroot", m_upVectorRelRoot},
        {"pref_relroot", m_prefRelRoot},
    };
    // Each vector is entered under three names, one for each component, in the order x, y, z.
    members.AddVector({"upx", "upy", "upz"}, m_upVector).AddVector({"prefx", "prefy", "prefz"}, m_preferredAxis);
    CSLAnimatableType* member = members.Find(path);
    return member ? member : CustomParameterFromName(path);
}

}  // namespace lanthorn
