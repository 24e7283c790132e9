// What the meshes and nurbs of all file versions have in common.
#pragma once

#include <optional>

#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

/// A primitive through which animation paths reach the clusters of its model.
class GeometryBase : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    /// Knows "cls.CLUSTER.REST" and "set.parameter"; a path without a dot names nothing.
    CSLAnimatableType* ParameterFromName(TextView path) override;

protected:
    /// NAME and REST of "cls.NAME.REST"; nothing for any other path.
    static std::optional<PathStep> SplitClusterPath(TextView path);
};

/// A geometry with at most one shape animation.
template <typename Animation>
class AnimatedGeometry : public GeometryBase {
public:
    using GeometryBase::GeometryBase;

    virtual Animation* ShapeAnimation() const { return m_shapeAnimation.Get(); }
    /// Null when there is one, or the file's version lacks the type.
    virtual Animation* AddShapeAnimation(EFCurveInterpolationType interpolation) = 0;
    /// Refuses when there is one.
    virtual Animation* ConnectShapeAnimation(std::unique_ptr<Animation>&& animation) {
        return m_shapeAnimation.Connect(std::move(animation));
    }
    /// 36 when there is none.
    virtual int RemoveShapeAnimation() { return DiscardPart(m_shapeAnimation.Release()); }

protected:
    /// All of `AddShapeAnimation`.
    Animation* AddAnimationOfType(TextView typeName, EFCurveInterpolationType interpolation) {
        return Fixed(m_shapeAnimation.Add(*this, typeName, interpolation));
    }
    /// All of `Synchronize`; an animation that fails is traced as `animationOperation`.
    int SynchronizeWithAnimation(const char* animationOperation) {
        return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
            .Then(m_shapeAnimation, animationOperation)
            .Status();
    }

private:
    OwnedSlot<Animation> m_shapeAnimation;
};

}  // namespace lanthorn
