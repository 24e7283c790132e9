/*
 * Holds the image effect settings as proxies bound to numbered parameters of one template. The
 * getters and setters go through those proxies, and OwnParameters() hands out the same proxies by
 * name and curve type, so plain access and lookup reach the same members. Nothing here applies the
 * effects to pixels: the class only carries the values.
 */
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// How an image is prepared for use: colour correction, blur, scaling, flipping and conversion.
class CSLImageFX : public CSLTemplate {
public:
    /// A code that the toolkit stores and does not interpret.
    enum class EScalingType : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kImageFX; }

    float GetHue() const { return m_hue; }
    void SetHue(float hue) { m_hue = hue; }
    float GetGain() const { return m_gain; }
    void SetGain(float gain) { m_gain = gain; }
    float GetSaturation() const { return m_saturation; }
    void SetSaturation(float saturation) { m_saturation = saturation; }
    float GetBrightness() const { return m_brightness; }
    void SetBrightness(float brightness) { m_brightness = brightness; }
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    float GetAmount() const { return m_amount; }
    void SetAmount(float amount) { m_amount = amount; }
    bool GetBlurAlpha() const { return m_blurAlpha; }
    void SetBlurAlpha(bool blur) { m_blurAlpha = blur; }
    // Unlike Type(), which tells what kind of template this is, this gives the stored scaling
    // code.
    EScalingType GetType() const { return m_type; }
    void SetType(EScalingType type) { m_type = type; }
    float GetScaleX() const { return m_scaleX; }
    void SetScaleX(float scale) { m_scaleX = scale; }
    float GetScaleY() const { return m_scaleY; }
    void SetScaleY(float scale) { m_scaleY = scale; }
    bool GetFlipHorizontal() const { return m_flipHorizontal; }
    void SetFlipHorizontal(bool flip) { m_flipHorizontal = flip; }
    bool GetFlipVertical() const { return m_flipVertical; }
    void SetFlipVertical(bool flip) { m_flipVertical = flip; }
    // Reads the member that the lookup table lists as "GrayScale".
    bool GetRGBA2GS() const { return m_grayscale; }
    void SetRGBA2GS(bool convert) { m_grayscale = convert; }
    // Listed as "SixteenBitsPerChannel" in the lookup table.
    bool GetTo16Bits() const { return m_to16Bits; }
    void SetTo16Bits(bool convert) { m_to16Bits = convert; }

protected:
    ParameterTable OwnParameters() override;

private:
    // Each enumerator is the index of a parameter in the template, counted from 0, so kHue is 0
    // and kTo16Bits is 13. A new one in the middle would shift all later ones and bind their
    // proxies to the wrong parameters.
    enum Parameter {
        kHue,
        kGain,
        kSaturation,
        kBrightness,
        kRadius,
        kAmount,
        kBlurAlpha,
        kType,
        kScaleX,
        kScaleY,
        kFlipHorizontal,
        kFlipVertical,
        kRGBA2GS,
        kTo16Bits,
    };

    // The base class is constructed before these members, so Template() can already be called in
    // their initializers.
    CSLFloatProxy m_hue{Template(), kHue};
    CSLFloatProxy m_gain{Template(), kGain};
    CSLFloatProxy m_saturation{Template(), kSaturation};
    CSLFloatProxy m_brightness{Template(), kBrightness};
    CSLFloatProxy m_radius{Template(), kRadius};
    CSLFloatProxy m_amount{Template(), kAmount};
    CSLBoolProxy m_blurAlpha{Template(), kBlurAlpha};
    CSLEnumProxy<EScalingType, 7> m_type{Template(), kType};
    CSLFloatProxy m_scaleX{Template(), kScaleX};
    CSLFloatProxy m_scaleY{Template(), kScaleY};
    CSLBoolProxy m_flipHorizontal{Template(), kFlipHorizontal};
    CSLBoolProxy m_flipVertical{Template(), kFlipVertical};
    CSLBoolProxy m_grayscale{Template(), kRGBA2GS};
    CSLBoolProxy m_to16Bits{Template(), kTo16Bits};
};

}  // namespace lanthorn
