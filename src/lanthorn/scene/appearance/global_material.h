#pragma once

// OUTLINE
#include "lanthorn/scene/appearance/base_material.h"

namespace lanthorn {

class CSLGlobalMaterial : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kGlobalMaterial; }
    CSLBaseMaterial* GetMaterial() const { return nullptr; }
};

}  // namespace lanthorn
