// The enumerations that objects and their f-curves share, with their names in files.
#pragma once

#include "lanthorn/scene/proxies/enum_dictionary.h"

namespace lanthorn {

/// What an f-curve animates: one of the fixed channels, or with `kParameter` a parameter that it names.
enum class EFCurveType {
    kColorR = 0,
    kColorG = 1,
    kColorB = 2,
    kPositionX = 3,
    kPositionY = 4,
    kPositionZ = 5,
    kRoll = 6,
    kFov = 7,
    kNear = 8,
    kFar = 9,
    kInterestX = 10,
    kInterestY = 11,
    kInterestZ = 12,
    kCone = 13,
    kSpread = 14,
    kOrientationX = 15,
    kOrientationY = 16,
    kOrientationZ = 17,
    kDiffuseR = 18,
    kDiffuseG = 19,
    kDiffuseB = 20,
    kDiffuse = 21,
    kParameter = 22,
    kPower = 23,
    kSpecularR = 24,
    kSpecularG = 25,
    kSpecularB = 26,
    kEmissiveR = 27,
    kEmissiveG = 28,
    kEmissiveB = 29,
    kAmbientR = 30,
    kAmbientG = 31,
    kAmbientB = 32,
    kScalingX = 33,
    kScalingY = 34,
    kScalingZ = 35,
    kRotationX = 36,
    kRotationY = 37,
    kRotationZ = 38,
    kTranslationX = 39,
    kTranslationY = 40,
    kTranslationZ = 41,
    kShapeAnimation = 42,
    kNodeVisibility = 43,
    kHue = 44,
    kGain = 45,
    kSaturation = 46,
    kBrightness = 47,
    kBlurRadius = 48,
    kBlurAmount = 49,
    kBlurAlpha = 50,
    kScalingType = 51,
    kScaleX = 52,
    kScaleY = 53,
    kFlipX = 54,
    kFlipY = 55,
    kRGBAToGrayscale = 56,
    kBitsPerChannel = 57,
    kCropMinX = 58,
    kCropMaxX = 59,
    kCropMinY = 60,
    kCropMaxY = 61,
    kFalloffActive = 62,
    kFalloffStart = 63,
    kFalloffEnd = 64,
    kShadowsEnabled = 65,
    kUmbra = 66,
    kLightAsEnergy = 67,
    kEnergyFactor = 68,
    kIntensity = 69,
};

// clang-format off
inline constexpr CEnumDictionary<EFCurveType, 69> kFCurveTypeNames{{
    "COLOR-R", "COLOR-G", "COLOR-B", "POSITION-X", "POSITION-Y", "POSITION-Z", "ROLL", "FOV", "NEAR", "FAR",
    "INTEREST-X", "INTEREST-Y", "INTEREST-Z", "CONE", "SPREAD", "ORIENTATION-X", "ORIENTATION-Y", "ORIENTATION-Z",
    "DIFFUSE-R", "DIFFUSE-G", "DIFFUSE-B", "DIFFUSE", "PARAMETER", "POWER", "SPECULAR-R", "SPECULAR-G", "SPECULAR-B",
    "EMISSIVE-R", "EMISSIVE-G", "EMISSIVE-B", "AMBIENT-R", "AMBIENT-G", "AMBIENT-B", "SCALING-X", "SCALING-Y",
    "SCALING-Z", "ROTATION-X", "ROTATION-Y", "ROTATION-Z", "TRANSLATION-X", "TRANSLATION-Y", "TRANSLATION-Z",
    "SHPANIM-1", "NODEVIS", "HUE", "GAIN", "SATURATION", "BRIGHTNESS", "BLUR_RADIUS", "BLUR_AMOUNT", "BLUR_ALPHA",
    "SCALING_TYPE", "SCALE-X", "SCALE-Y", "FLIP-X", "FLIP-Y", "RGBA2GRAYSCALE", "BITS_PER_CHANNEL", "CROP-MIN-X",
    "CROP-MAX-X", "CROP-MIN-Y", "CROP-MAX-Y", "FALLOFF_ACTIVE", "FALLOFF_START", "FALLOFF_END", "SHADOWS_ENABLED",
    "UMBRA", "LIGHT_AS_ENERGY", "ENERGY_FACTOR", "INTENSITY",
}};
// clang-format on

enum class EFCurveInterpolationType { kConstant, kLinear, kHermite, kBezier, kCubic };

inline constexpr CEnumDictionary<EFCurveInterpolationType, 4> kInterpolationNames{
    {"CONSTANT", "LINEAR", "HERMITE", "BEZIER", "CUBIC"}};

/// The axes in the order in which their rotations apply to a point.
enum class ERotationOrder { kXYZ, kXZY, kYXZ, kYZX, kZXY, kZYX };

inline constexpr CEnumDictionary<ERotationOrder, 5> kRotationOrderNames{{"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"}};

}  // namespace lanthorn
