// The fourteen vectors that describe a model's transform from version 5.0 on.
#pragma once

#include <array>
#include <cstddef>

namespace lanthorn {

enum class ETransformMember {
    kTranslation,
    kRotation,
    kScale,
    kScalingOrientation,
    kPivotPosition,
    kPivotRotation,
    kPivotScale,
    kPivotCompPosition,
    kPivotCompRotation,
    kPivotCompScale,
    kNeutralPosePosition,
    kNeutralPoseRotation,
    kNeutralPoseScale,
    kNeutralPoseScalingOrientation,
};

enum class EMemberKind {
    kPosition,
    /// Angles that apply in the transform's rotation order.
    kRotation,
    /// Angles that always apply in the order XYZ.
    kOrientation,
    kScale,
};

struct TransformMemberInfo {
    ETransformMember member;
    EMemberKind kind;
    /// The index of x in a "QEL_Transform"; y and z follow it.
    int firstParameter;
    std::array<const char*, 3> names;
};

/// In the order of the enumeration.
inline constexpr auto kTransformMembers = [] {
    using enum ETransformMember;
    using Kind = EMemberKind;
    return std::to_array<TransformMemberInfo>({
        {kTranslation, Kind::kPosition, 0, {"posx", "posy", "posz"}},
        {kRotation, Kind::kRotation, 3, {"rotx", "roty", "rotz"}},
        {kScale, Kind::kScale, 7, {"sclx", "scly", "sclz"}},
        {kScalingOrientation, Kind::kOrientation, 11, {"sclorix", "scloriy", "scloriz"}},
        {kPivotPosition, Kind::kPosition, 14, {"pposx", "pposy", "pposz"}},
        {kPivotRotation, Kind::kRotation, 17, {"protx", "proty", "protz"}},
        {kPivotScale, Kind::kScale, 20, {"psclx", "pscly", "psclz"}},
        {kPivotCompPosition, Kind::kPosition, 23, {"pcposx", "pcposy", "pcposz"}},
        {kPivotCompRotation, Kind::kRotation, 26, {"pcrotx", "pcroty", "pcrotz"}},
        {kPivotCompScale, Kind::kScale, 29, {"pcsclx", "pcscly", "pcsclz"}},
        {kNeutralPosePosition, Kind::kPosition, 32, {"nposx", "nposy", "nposz"}},
        {kNeutralPoseRotation, Kind::kRotation, 35, {"nrotx", "nroty", "nrotz"}},
        {kNeutralPoseScale, Kind::kScale, 38, {"nsclx", "nscly", "nsclz"}},
        {kNeutralPoseScalingOrientation, Kind::kOrientation, 41, {"nsclorix", "nscloriy", "nscloriz"}},
    });
}();

constexpr const TransformMemberInfo& InfoOf(ETransformMember member) {
    return kTransformMembers[static_cast<std::size_t>(member)];
}

}  // namespace lanthorn
