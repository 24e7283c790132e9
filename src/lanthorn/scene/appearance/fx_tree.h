#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLFXTree : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kFXTree; }
};

}  // namespace lanthorn
