#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLMixer : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kMixer; }
};

}  // namespace lanthorn
