#pragma once

#include "lanthorn/scene/core/parameter_table.h"
#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

/// Nine parameters seen as one matrix, which scales, then rotates in the order XYZ, then translates.
struct SRTProxy {
    CDYBCMatrix4x4 Get() const;
    /// Nine values can hold neither shear nor, as they are found here, a mirroring.
    void Set(const CDYBCMatrix4x4& matrix);

    /// "posx" to "sclz", whatever the template calls them.
    ParameterTable Parameters();

    CSLVector3DProxy scale;
    /// In degrees.
    CSLVector3DProxy rotation;
    CSLVector3DProxy translation;
};

}  // namespace lanthorn
