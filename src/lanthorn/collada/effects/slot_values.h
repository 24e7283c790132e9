// What a slot of a common-profile shader can hold. `Fix` lays out the content of a new element.
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLImage;

/// A "float" element. `Fix` makes it the animation target that is named like its slot.
class CSLCOLLADAFXCommonFloat : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonFloat; }
    int Fix() override;

    float GetValue() const { return m_value; }
    void SetValue(float value);

private:
    CSLFloatProxy m_value{Template(), 0};
};

/// A "color" element. `Fix` makes its channels animation targets: the name of its slot, then ".R", ".G", ".B" or ".A".
class CSLCOLLADAFXCommonColor : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonColor; }
    int Fix() override;

    /// Alpha is 0 when the element holds three numbers.
    CDYBCVector4D GetColor() const { return m_color.Get(); }
    void SetColor(const CDYBCVector4D& color);

private:
    CSLRGBAColorProxy m_color{Template(), 0, 1, 2, 3};
};

/// A "param" element, which names another parameter. A name that was read stays in the element, unresolved.
class CSLCOLLADAFXCommonParam : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonParam; }
    int Fix() override;
    /// 2 without a reference, or without a "ref" attribute.
    int Synchronize() override;

    CSLTemplate* GetReference() const { return m_reference.Get(); }
    void SetReference(CSLTemplate* object);

private:
    Link<CSLTemplate> m_reference;
};

/// A "texture" element. It names a sampler among the "newparam"s of its profile, the sampler names a surface there,
/// and the surface an image. Some documents name the image in place of the sampler.
class CSLCOLLADAFXCommonTexture : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCOLLADAFXCommonTexture; }
    /// Also puts a surface and a sampler at the front of the profile, which `SetImage` names.
    int Fix() override;

    /// Looks for the image while there is none, since the images of a document may follow its effects.
    CSLImage* GetImage();
    /// Textures of one image share their surface and sampler. Does nothing for null, nor before `Fix`, which a texture
    /// that was read has not had.
    void SetImage(CSLImage* image);
    int ResolveImage();

    /// Null when a link of the chain is missing.
    TextView GetSurfaceName() const;
    TextView GetImageName() const;

    /// The semantic under which a node binds texture coordinates. Null, and not settable, without that attribute.
    TextView GetTexcoord() const;
    void SetTexcoord(TextView semantic);

private:
    CCOLLADATemplate* ProfileElement() const;
    CCOLLADATemplate* FindNewParam(TextView sid) const;
    void AddNewParams();
    bool SharesSampler() const;
    void ChooseNewParams(TextView surfaceSID, TextView samplerSID);

    Link<CSLImage> m_image;
    Link<CCOLLADATemplate> m_surface;
    Link<CCOLLADATemplate> m_sampler;
};

}  // namespace lanthorn
