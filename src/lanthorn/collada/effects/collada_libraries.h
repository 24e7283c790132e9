#pragma once

// OUTLINE
#include "lanthorn/scene/appearance/material_library.h"

namespace lanthorn {

class CSLCOLLADAMaterialLibrary : public CSLMaterialLibrary {
public:
    using CSLMaterialLibrary::CSLMaterialLibrary;
};

class CSLCOLLADAEffectLibrary : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;
    ETemplateType Type() const override { return ETemplateType::kCOLLADAEffectLibrary; }
    int GetEffectCount() const { return 0; }
};

}  // namespace lanthorn
