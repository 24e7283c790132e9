/*
 * Lets the host's standard processor build the model, then walks the input tree to gather bones
 * for the tag. Bind poses are read before any mesh is frozen, while the tree still has its
 * original transforms.
 */
#include "lanthorn/pipeline/processor.h"

#include "host/content/mesh_helper.h"
#include "host/content/model_processor.h"

namespace LT4XNA {

host::ModelContent Processor::Process(host::NodeContent& input, host::BuildContext& context) {
    host::ModelContent model = host::ModelProcessor().Process(input, context);

    QELXNARuntime::QELAnimationData data;
    ComputeInverseBindPose(input, data);
    data.AnimationContentDictionary = input.Animations;
    if (!data.BoneNames.empty()) FreezeMeshTransform(input);
    model.Tag = std::move(data);
    return model;
}

void Processor::ComputeInverseBindPose(const host::NodeContent& node, QELXNARuntime::QELAnimationData& data) {
    for (const auto& child : node.Children) {
        if (dynamic_cast<const host::BoneContent*>(child.get())) {
            data.BoneNames.push_back(child->Name);
            // Names and poses are pushed together, so one index serves both lists.
            data.BoneInvBindPoses.push_back(host::Matrix::Invert(child->AbsoluteTransform()));
        }
        // Descends through nodes of other kinds too, so a bone under a mesh is found.
        ComputeInverseBindPose(*child, data);
    }
}

void Processor::FreezeMeshTransform(host::NodeContent& node) {
    for (const auto& child : node.Children) {
        if (dynamic_cast<const host::MeshContent*>(child.get())) {
            // The geometry must take the transform before the next line resets it.
            host::MeshHelper::TransformScene(*child, child->Transform);
            child->Transform = host::Matrix::Identity();
        }
        FreezeMeshTransform(*child);
    }
}

}  // namespace LT4XNA
