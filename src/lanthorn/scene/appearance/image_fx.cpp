/*
 * Builds the table that ties each image effect setting to its lookup name, its animation curve
 * type and the proxy that holds its value.
 */
#include "lanthorn/scene/appearance/image_fx.h"

namespace lanthorn {

// Some names differ from the members: "ResX" and "ResY" reach the scales, and "Type" reaches the
// scaling type rather than Type().
ParameterTable CSLImageFX::OwnParameters() {
    return {
        {"Hue", EFCurveType::kHue, m_hue},
        {"Gain", EFCurveType::kGain, m_gain},
        {"Saturation", EFCurveType::kSaturation, m_saturation},
        {"Brightness", EFCurveType::kBrightness, m_brightness},
        {"Radius", EFCurveType::kBlurRadius, m_radius},
        {"Amount", EFCurveType::kBlurAmount, m_amount},
        {"BlurAlpha", EFCurveType::kBlurAlpha, m_blurAlpha},
        {"Type", EFCurveType::kScalingType, m_type},
        {"ResX", EFCurveType::kScaleX, m_scaleX},
        {"ResY", EFCurveType::kScaleY, m_scaleY},
        {"FlipX", EFCurveType::kFlipX, m_flipHorizontal},
        {"FlipY", EFCurveType::kFlipY, m_flipVertical},
        {"GrayScale", EFCurveType::kRGBAToGrayscale, m_grayscale},
        {"SixteenBitsPerChannel", EFCurveType::kBitsPerChannel, m_to16Bits},
    };
}

}  // namespace lanthorn
