#pragma once

// OUTLINE
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLCurveList : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kCurveList; }
};

}  // namespace lanthorn
