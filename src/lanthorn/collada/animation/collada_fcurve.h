#pragma once

// OUTLINE
#include "lanthorn/scene/animation/fcurve.h"

namespace lanthorn {

class CSLCOLLADAFCurve : public CSLFCurve {
public:
    CSLCOLLADAFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveType type,
                     EFCurveInterpolationType interpolation, CSLAnimatableType*)
        : CSLFCurve(scene, parent, source, type, interpolation) {}
};

}  // namespace lanthorn
