#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLConstraint : public CSLTemplate {
public:
    enum class EConstraintType { kScaling, kOrientation, kDirection, kPosition, kInterest, kUpVector, kPreferedAxis };

    CSLConstraint(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EConstraintType)
        : CSLTemplate(scene, parent, source) {}

    ETemplateType Type() const override { return ETemplateType::kConstraint; }
};

}  // namespace lanthorn
