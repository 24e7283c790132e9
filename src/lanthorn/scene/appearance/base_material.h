#pragma once

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

/// What the material library holds: a fixed-function `CSLMaterial`, or a `CSLQELMaterial` with a shader network.
class CSLBaseMaterial : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    int Synchronize() override { return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize"); }
};

}  // namespace lanthorn
