#pragma once

// OUTLINE
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLPointLight : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kPointLight; }
};

class CSLInfiniteLight : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kInfiniteLight; }
};

class CSLDirectionalLight : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kDirectionalLight; }
};

class CSLSpotLight : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kSpotLight; }
};

}  // namespace lanthorn
