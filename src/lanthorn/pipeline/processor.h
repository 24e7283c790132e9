#pragma once

#include "host/content/component.h"
#include "host/content/model_content.h"
#include "host/content/qel_animation_data.h"

namespace LT4XNA {

/// Builds a model with the host's standard processor and tags it with a `QELAnimationData`.
class Processor final : public host::ContentProcessor<host::NodeContent, host::ModelContent> {
public:
    /// When there are bones it also freezes the meshes of the input. The model is built by then, so its meshes keep
    /// their transforms.
    host::ModelContent Process(host::NodeContent& input, host::BuildContext& context) override;

    /// Appends the bones below the node in pre-order. The node itself is not looked at.
    static void ComputeInverseBindPose(const host::NodeContent& node, QELXNARuntime::QELAnimationData& data);
    /// Moves the transform of every mesh below the node into its geometry.
    static void FreezeMeshTransform(host::NodeContent& node);
};

}  // namespace LT4XNA
