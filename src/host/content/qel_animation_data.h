// The one record that the pipeline needs of the game's runtime library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/content/animation_content.h"

namespace QELXNARuntime {

/// What a game needs to play skeletal animation. It travels as the tag of a model.
struct QELAnimationData {
    std::vector<std::string> BoneNames;
    /// From the model's space to that of the bone with the same index.
    std::vector<host::Matrix> BoneInvBindPoses;
    std::shared_ptr<const host::AnimationContentDictionary> AnimationContentDictionary;
};

}  // namespace QELXNARuntime
