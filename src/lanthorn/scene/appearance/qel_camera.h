#pragma once

// OUTLINE
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLQELCamera : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kQELCamera; }
};

}  // namespace lanthorn
