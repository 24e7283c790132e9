#pragma once

#include "lanthorn/scene/geometry/qel_shape.h"
#include "lanthorn/scene/geometry/shape_animation_base.h"

namespace lanthorn {

class CSLActionClip;

/// Blends a mesh of version 5.0 or later between key shapes.
class CSLQELShapeAnimation : public KeyShapeAnimation<CSLQELShape> {
public:
    using KeyShapeAnimation::KeyShapeAnimation;

    ETemplateType Type() const override { return ETemplateType::kQELShapeAnimation; }
    int Synchronize() override { return SynchronizeWithKeys("CSLQELShape::Synchronize"); }

    std::unique_ptr<CSLQELShape> AddShape() override;

    /// The first clip whose action refers to that key shape, in the mixer of the nearest enclosing model that has
    /// one; null when there is none.
    static CSLActionClip* FindActionClip(const CSLTemplate* shape);
};

}  // namespace lanthorn
