#pragma once

// OUTLINE
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLSurfaceMesh : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kSurfaceMesh; }
};

}  // namespace lanthorn
