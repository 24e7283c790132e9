/*
 * Synchronizes a material together with its texture and lists its colour components and power by
 * curve type.
 */
#include "lanthorn/scene/appearance/material.h"

#include "lanthorn/scene/core/sync_steps.h"

namespace lanthorn {

int CSLMaterial::Synchronize() {
    // The base runs first, since its status is the argument that starts the chain; the texture
    // follows.
    return SyncSteps(CSLBaseMaterial::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_texture, "CSLTexture2D::Synchronize")
        .Status();
}

// The shading model has no row, so this table does not offer it for animation.
ParameterTable CSLMaterial::OwnParameters() {
    ParameterTable members{
        {EFCurveType::kDiffuseR, m_face.GetRedProxy()},
        {EFCurveType::kDiffuseG, m_face.GetGreenProxy()},
        {EFCurveType::kDiffuseB, m_face.GetBlueProxy()},
        // Stored files animate the transparency under this type.
        {EFCurveType::kDiffuse, m_face.GetAlphaProxy()},
        {EFCurveType::kPower, m_power},
        {EFCurveType::kSpecularR, m_specular.GetRedProxy()},
        {EFCurveType::kSpecularG, m_specular.GetGreenProxy()},
        {EFCurveType::kSpecularB, m_specular.GetBlueProxy()},
        {EFCurveType::kEmissiveR, m_emissive.GetRedProxy()},
        {EFCurveType::kEmissiveG, m_emissive.GetGreenProxy()},
        {EFCurveType::kEmissiveB, m_emissive.GetBlueProxy()},
        {EFCurveType::kAmbientR, m_ambient.GetRedProxy()},
        {EFCurveType::kAmbientG, m_ambient.GetGreenProxy()},
        {EFCurveType::kAmbientB, m_ambient.GetBlueProxy()},
    };
    // No row has a name of its own, so the names of the curve types are accepted instead.
    return members.AcceptTypeNames();
}

}  // namespace lanthorn
