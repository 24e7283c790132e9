#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLFCurve : public CSLTemplate {
public:
    CSLFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveType, EFCurveInterpolationType)
        : CSLTemplate(scene, parent, source) {}

    ETemplateType Type() const override { return ETemplateType::kFCurve; }
    EFCurveType GetFCurveType() const { return EFCurveType::kParameter; }
    EFCurveInterpolationType GetInterpolationType() const { return EFCurveInterpolationType::kLinear; }
    CSLAnimatableType* GetParameter() const { return nullptr; }
    CSLAnimatableType* ConnectParameter(CSLAnimatableType*) { return nullptr; }
};

}  // namespace lanthorn
