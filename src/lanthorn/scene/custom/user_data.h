#pragma once

// OUTLINE
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLUserDataBlob : public CSLTemplate {
public:
    CSLUserDataBlob(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, CSLTemplate*)
        : CSLTemplate(scene, parent, source) {}

    ETemplateType Type() const override { return ETemplateType::kUserDataBlob; }
};

}  // namespace lanthorn
