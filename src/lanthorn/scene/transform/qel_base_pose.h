#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLQELBasePose : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kQELBasePose; }
    void SetIdentity() {}
};

}  // namespace lanthorn
