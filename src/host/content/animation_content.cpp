/*
 * Keeps a channel's keyframes sorted by time while they are added.
 */
#include "host/content/animation_content.h"

#include <algorithm>

namespace host {

void AnimationChannel::Add(const AnimationKeyframe& keyframe) {
    const auto earlier = std::find_if(m_keyframes.rbegin(), m_keyframes.rend(),
                                      [&](const AnimationKeyframe& other) { return other.Time <= keyframe.Time; });
    // With no such keyframe, base() is the beginning. Adding 3 to 1, 3, 5 puts it before 5.
    m_keyframes.insert(earlier.base(), keyframe);
}

}  // namespace host
