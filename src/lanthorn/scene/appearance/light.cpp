/*
 * Implements the lookup, synchronization and constraint rules of the lights. A parameter path is
 * tried as a curve type name or else as a name in the table of OwnParameters(), then in the light
 * information, and last among the custom parameters. The spot and directional lights extend the
 * base table with their own rows, so the inherited name lookup finds their members too.
 */
#include "lanthorn/scene/appearance/light.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {
namespace {

using Constraint = CSLConstraint::EConstraintType;

constexpr std::string_view kInfoPrefix = "soft_light.";

}  // namespace

CSLLight::CSLLight(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EKind kind)
    : SelfPlacedPrimitive(scene, parent, source), m_kind(kind) {
    // Writes the kind as its number, for example 2 for a spot light.
    StoreInt(kKind, static_cast<int>(kind));
}

int CSLLight::Synchronize() {
    const int status = SelfPlacedPrimitive::Synchronize();
    m_info.Synchronize();
    return TraceFailure(status, "CSLLight::Synchronize");
}

CSLAnimatableType* CSLLight::ParameterFromName(TextView path) {
    const std::optional<EFCurveType> type = kFCurveTypeNames.ToEnum(path);
    CSLAnimatableType* found = type ? GetParameterForFCurve(*type, nullptr) : OwnParameters().Find(path);
    // "soft_light.start" reaches the information as "start". "soft_light.color.red" has the same
    // prefix, but the table of the light has already found it.
    if (!found && m_info && path.starts_with(kInfoPrefix)) {
        found = m_info->ParameterFromName(path.WithoutPrefix(kInfoPrefix));
    }
    return found ? found : CustomParameterFromName(path);
}

CSLAnimatableType* CSLLight::GetParameterForFCurve(EFCurveType type, TextView name) {
    // Only the kinds without members of their own let a bare name, such as "start", reach the light information.
    const bool passesName = m_kind == EKind::kPoint || m_kind == EKind::kInfinite;
    // The information is asked first, and the light's own parameters only when it has no match.
    CSLAnimatableType* found = m_info ? m_info->GetParameterForFCurve(type, passesName ? name : nullptr) : nullptr;
    return found ? found : CSLTemplate::GetParameterForFCurve(type, name);
}

bool CSLLight::IsValidConstraintType(Constraint type) const {
    return type == Constraint::kPosition;
}

CSLLightInfo* CSLLight::ConnectLightInfo(std::unique_ptr<CSLLightInfo>&& info) {
    // In an older scene the pointer is not moved from, so the caller still owns the information
    // after getting null.
    return Scene()->IsVersionAtLeast(3, 60) ? m_info.Connect(std::move(info)) : nullptr;
}

CSLLightInfo* CSLLight::AddLightInfo() {
    return Template() && Scene()->IsVersionAtLeast(3, 60) ? m_info.Add(*this, "DY_LightInfo") : nullptr;
}

ParameterTable CSLLight::OwnParameters() {
    return {
        {"soft_light.color.red", EFCurveType::kColorR, m_color.GetRedProxy()},
        {"soft_light.color.green", EFCurveType::kColorG, m_color.GetGreenProxy()},
        {"soft_light.color.blue", EFCurveType::kColorB, m_color.GetBlueProxy()},
        {"posx", EFCurveType::kPositionX, m_position.GetXProxy()},
        {"posy", EFCurveType::kPositionY, m_position.GetYProxy()},
        {"posz", EFCurveType::kPositionZ, m_position.GetZProxy()},
    };
}

bool CSLSpotLight::IsValidConstraintType(Constraint type) const {
    return type == Constraint::kPosition || type == Constraint::kInterest;
}

ParameterTable CSLSpotLight::OwnParameters() {
    // The rows are added to those of the base, so colour and position stay reachable.
    return CSLLight::OwnParameters().Add({
        {"Interest.posx", EFCurveType::kInterestX, m_interest.GetXProxy()},
        {"Interest.posy", EFCurveType::kInterestY, m_interest.GetYProxy()},
        {"Interest.posz", EFCurveType::kInterestZ, m_interest.GetZProxy()},
        {"LightCone", EFCurveType::kCone, m_coneAngle},
        {"soft_light.spread", EFCurveType::kSpread, m_spreadAngle},
    });
}

bool CSLDirectionalLight::IsValidConstraintType(Constraint type) const {
    return type == Constraint::kPosition || type == Constraint::kOrientation || type == Constraint::kDirection;
}

ParameterTable CSLDirectionalLight::OwnParameters() {
    // The rotation names and orientation curve types reach the components of the direction vector.
    return CSLLight::OwnParameters().Add({
        {"rotx", EFCurveType::kOrientationX, m_direction.GetXProxy()},
        {"roty", EFCurveType::kOrientationY, m_direction.GetYProxy()},
        {"rotz", EFCurveType::kOrientationZ, m_direction.GetZProxy()},
    });
}

}  // namespace lanthorn
