#pragma once

// OUTLINE
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLMesh : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kMesh; }
    /// Appends the materials of the triangle, polygon and strip lists.
    void ListMaterials(std::vector<const CSLTemplate*>&) const {}
};

}  // namespace lanthorn
