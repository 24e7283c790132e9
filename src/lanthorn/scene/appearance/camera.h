#pragma once

// OUTLINE
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLCamera : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kCamera; }
};

}  // namespace lanthorn
