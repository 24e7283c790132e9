#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLBaseMaterial : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;
};

}  // namespace lanthorn
