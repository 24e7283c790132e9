// The two kinds of slot of a common-profile shader. Each reads its element when it is constructed. Creating a value
// of a kind that the slot holds already replaces that one.
#pragma once

#include "lanthorn/collada/effects/slot_values.h"

namespace lanthorn {

/// Holds a float, or the name of a parameter, or nothing.
class CSLCOLLADAFXCommonFloatParam : public CSLTemplate {
public:
    CSLCOLLADAFXCommonFloatParam(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonFloatOrParam; }
    /// Leaves the param alone, and never fails.
    int Synchronize() override;

    CSLCOLLADAFXCommonFloat* GetFloat() const { return m_float.Get(); }
    bool HasFloat() const { return GetFloat() != nullptr; }
    /// Null when the slot holds a param.
    CSLCOLLADAFXCommonFloat* CreateFloat();

    CSLCOLLADAFXCommonParam* GetParam() const { return m_param.Get(); }
    bool HasParam() const { return GetParam() != nullptr; }
    /// Null when the slot holds a float.
    CSLCOLLADAFXCommonParam* CreateParam();

private:
    OwnedSlot<CSLCOLLADAFXCommonFloat> m_float;
    OwnedSlot<CSLCOLLADAFXCommonParam> m_param;
};

/// Holds a colour, the name of a parameter or a texture, or nothing. Of several in an element it reads one, preferred
/// in that order.
class CSLCOLLADAFXCommonColorTexture : public CSLTemplate {
public:
    CSLCOLLADAFXCommonColorTexture(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonColorOrTexture; }
    /// Leaves the param alone, and never fails.
    int Synchronize() override;

    CSLCOLLADAFXCommonColor* GetColor() const { return m_color.Get(); }
    bool HasColor() const { return GetColor() != nullptr; }
    /// Null when the slot holds a param.
    CSLCOLLADAFXCommonColor* CreateColor();

    CSLCOLLADAFXCommonParam* GetParam() const { return m_param.Get(); }
    bool HasParam() const { return GetParam() != nullptr; }
    /// Null when the slot holds a colour.
    CSLCOLLADAFXCommonParam* CreateParam();

    CSLCOLLADAFXCommonTexture* GetTexture() const { return m_texture.Get(); }
    bool HasTexture() const { return GetTexture() != nullptr; }
    /// Null when the slot holds a param.
    CSLCOLLADAFXCommonTexture* CreateTexture();

    /// How the colour of the "transparent" slot is meant: "A_ONE" or "RGB_ZERO".
    void SetOpaque(TextView mode);

private:
    OwnedSlot<CSLCOLLADAFXCommonColor> m_color;
    OwnedSlot<CSLCOLLADAFXCommonParam> m_param;
    OwnedSlot<CSLCOLLADAFXCommonTexture> m_texture;
};

}  // namespace lanthorn
