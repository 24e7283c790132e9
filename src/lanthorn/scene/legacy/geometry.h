// The base of legacy meshes and of nurbs, and the shape animation that they can carry.
#pragma once

#include "lanthorn/scene/geometry/geometry_base.h"
#include "lanthorn/scene/geometry/shape_animation_base.h"
#include "lanthorn/scene/legacy/shape.h"

namespace lanthorn {

/// Blends a geometry between key shapes. From version 5.0 on there are no such shapes, so it has no keys.
class CSLShapeAnimation : public KeyShapeAnimation<CSLBaseShape> {
public:
    using KeyShapeAnimation::KeyShapeAnimation;

    ETemplateType Type() const override { return ETemplateType::kShapeAnimation; }
    /// Makes the weight curve and the keys that the file left out.
    int Fix() override {
        CreateFCurve();
        return KeyShapeAnimation::Fix();
    }
    int Synchronize() override { return SynchronizeWithKeys("CSLBaseShape::Synchronize"); }

    std::unique_ptr<CSLBaseShape> AddShape() override { return CSLBaseShape::CreateUnder(*this, EShapeType::kIndexed); }
};

class CSLGeometry : public AnimatedGeometry<CSLShapeAnimation> {
public:
    using AnimatedGeometry::AnimatedGeometry;

    int Synchronize() override { return SynchronizeWithAnimation("CSLShapeAnimation::Synchronize"); }
    CSLShapeAnimation* AddShapeAnimation(EFCurveInterpolationType interpolation) override {
        return AddAnimationOfType("DY_ShapeAnimation", interpolation);
    }
};

}  // namespace lanthorn
