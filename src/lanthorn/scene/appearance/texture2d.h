/*
 * Maps the parameters of a texture template to typed proxies: the picture's name, its size and
 * cropping, its mapping, and its weights in the shading. Callers read and write through the
 * proxies, as there are no plain getters or setters. The enumeration of positions ties each proxy
 * to its place, and the matrix is the one value declared to span several places.
 */
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/composite_proxy.h"
#include "lanthorn/scene/proxies/enum_proxy.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {

/// The texture of a `CSLMaterial`: a picture, how it is mapped, and how strongly it acts on each term of the shading.
class CSLTexture2D : public CSLTemplate {
public:
    /// Codes that the toolkit stores and does not interpret.
    enum class EMappingType : int {};
    // An enumeration without enumerators but with a fixed underlying type can hold every `int`, so
    // a code needs no name here to be kept. Being separate types, mapping and blending codes
    // cannot be mixed up by accident.
    enum class EBlendingType : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kTexture2D; }

    // Like the other accessors, returns the member itself, so writing through the reference
    // changes this texture. The reference is valid only as long as the texture exists.
    CSLStringProxy& GetImageNameProxy() { return m_imageName; }
    CSLEnumProxy<EMappingType, 7>& GetMappingTypeProxy() { return m_mappingType; }
    CSLIntProxy& GetWidthProxy() { return m_width; }
    CSLIntProxy& GetHeightProxy() { return m_height; }
    // The four crop bounds are separate values, and nothing here keeps a minimum below its
    // maximum.
    CSLIntProxy& GetCropUMinProxy() { return m_cropUMin; }
    CSLIntProxy& GetCropUMaxProxy() { return m_cropUMax; }
    CSLIntProxy& GetCropVMinProxy() { return m_cropVMin; }
    CSLIntProxy& GetCropVMaxProxy() { return m_cropVMax; }
    CSLBoolProxy& GetUVSwapProxy() { return m_uvSwap; }
    CSLIntProxy& GetURepeatProxy() { return m_uRepeat; }
    CSLIntProxy& GetVRepeatProxy() { return m_vRepeat; }
    CSLBoolProxy& GetUAlternateProxy() { return m_uAlternate; }
    CSLBoolProxy& GetVAlternateProxy() { return m_vAlternate; }
    CSLFloatProxy& GetUScaleProxy() { return m_uScale; }
    CSLFloatProxy& GetVScaleProxy() { return m_vScale; }
    CSLFloatProxy& GetUOffsetProxy() { return m_uOffset; }
    CSLFloatProxy& GetVOffsetProxy() { return m_vOffset; }
    // One proxy for the whole matrix, although it covers many parameters.
    CSLMatrix4x4Proxy& GetProjectionMatrixProxy() { return m_projectionMatrix; }
    CSLEnumProxy<EBlendingType, 3>& GetBlendingTypeProxy() { return m_blendingType; }
    CSLFloatProxy& GetBlendingProxy() { return m_blending; }
    CSLFloatProxy& GetAmbientProxy() { return m_ambient; }
    CSLFloatProxy& GetDiffuseProxy() { return m_diffuse; }
    CSLFloatProxy& GetSpecularProxy() { return m_specular; }
    CSLFloatProxy& GetTransparencyProxy() { return m_transparency; }
    CSLFloatProxy& GetReflectivityProxy() { return m_reflectivity; }
    CSLFloatProxy& GetRoughnessProxy() { return m_roughness; }

private:
    // Positions in the template, in stored order from `kImageName` at 0 to `kVOffset` at 16.
    // Moving an entry would bind the proxies to the wrong values.
    enum Parameter {
        kImageName,
        kMappingType,
        kWidth,
        kHeight,
        kCropUMin,
        kCropUMax,
        kCropVMin,
        kCropVMax,
        kUVSwap,
        kURepeat,
        kVRepeat,
        kUAlternate,
        kVAlternate,
        kUScale,
        kVScale,
        kUOffset,
        kVOffset,
        kProjectionMatrix,
        // The matrix begins at 17 and takes one parameter per element, so the next value starts
        // behind all of them: 17 + 16 = 33 for a 4x4 matrix. Plain counting would give 18, inside
        // the matrix.
        kBlendingType = kProjectionMatrix + CSLMatrix4x4Proxy::kElementCount,
        kBlending,
        kAmbient,
        kDiffuse,
        kSpecular,
        kTransparency,
        kReflectivity,
        kRoughness,
    };

    // The proxies are bound once, at construction, when the base class already knows the template.
    CSLStringProxy m_imageName{Template(), kImageName};
    CSLEnumProxy<EMappingType, 7> m_mappingType{Template(), kMappingType};
    CSLIntProxy m_width{Template(), kWidth};
    CSLIntProxy m_height{Template(), kHeight};
    CSLIntProxy m_cropUMin{Template(), kCropUMin};
    CSLIntProxy m_cropUMax{Template(), kCropUMax};
    CSLIntProxy m_cropVMin{Template(), kCropVMin};
    CSLIntProxy m_cropVMax{Template(), kCropVMax};
    CSLBoolProxy m_uvSwap{Template(), kUVSwap};
    CSLIntProxy m_uRepeat{Template(), kURepeat};
    CSLIntProxy m_vRepeat{Template(), kVRepeat};
    CSLBoolProxy m_uAlternate{Template(), kUAlternate};
    CSLBoolProxy m_vAlternate{Template(), kVAlternate};
    CSLFloatProxy m_uScale{Template(), kUScale};
    CSLFloatProxy m_vScale{Template(), kVScale};
    CSLFloatProxy m_uOffset{Template(), kUOffset};
    CSLFloatProxy m_vOffset{Template(), kVOffset};
    // Gets only the position of its first element; the others follow directly.
    CSLMatrix4x4Proxy m_projectionMatrix{Template(), kProjectionMatrix};
    CSLEnumProxy<EBlendingType, 3> m_blendingType{Template(), kBlendingType};
    CSLFloatProxy m_blending{Template(), kBlending};
    CSLFloatProxy m_ambient{Template(), kAmbient};
    CSLFloatProxy m_diffuse{Template(), kDiffuse};
    CSLFloatProxy m_specular{Template(), kSpecular};
    CSLFloatProxy m_transparency{Template(), kTransparency};
    CSLFloatProxy m_reflectivity{Template(), kReflectivity};
    CSLFloatProxy m_roughness{Template(), kRoughness};
};

}  // namespace lanthorn
