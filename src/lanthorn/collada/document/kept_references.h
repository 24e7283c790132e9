// An instance whose target the document lacks is kept as a custom parameter set of one of these names, with the URL
// in its parameter "URI". The sets themselves are never written.
#pragma once

#include <array>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CSLTemplate;

inline constexpr const char* kEffectReference = "INSTANCE_EFFECT_REFERENCE";
inline constexpr const char* kGeometryReference = "INSTANCE_GEOMETRY_REFERENCE";
inline constexpr const char* kMaterialReference = "INSTANCE_MATERIAL_REFERENCE";
inline constexpr const char* kCameraReference = "INSTANCE_CAMERA_REFERENCE";
inline constexpr const char* kLightReference = "INSTANCE_LIGHT_REFERENCE";
inline constexpr const char* kNodeReference = "INSTANCE_NODE_REFERENCE";

inline constexpr std::array kKeptReferenceNames = {kEffectReference, kGeometryReference, kMaterialReference,
                                                   kCameraReference, kLightReference,    kNodeReference};

void KeepReference(CSLTemplate& holder, TextView setName, TextView url);
/// Null when the holder has no such set, or the set no "URI".
TextView KeptReferenceURL(const CSLTemplate& holder, TextView setName);

}  // namespace lanthorn
