#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLCustomPSet : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCustomPSet; }
};

}  // namespace lanthorn
