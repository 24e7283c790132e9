#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLCluster : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCluster; }
};

}  // namespace lanthorn
