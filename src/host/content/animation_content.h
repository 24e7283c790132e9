// Keyframe animation of the transforms of nodes.
#pragma once

#include <cstdint>
#include <vector>

#include "host/content/content_item.h"

namespace host {

/// A time span in units of 100 ns.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;

struct AnimationKeyframe {
    Ticks Time = 0;
    /// Relative to the node's parent.
    Matrix Transform;
};

/// The keyframes of one node, in the order of time.
class AnimationChannel {
public:
    /// Behind the keyframes of the same time. Adding in order takes constant time.
    void Add(const AnimationKeyframe& keyframe);
    void Reserve(std::size_t count) { m_keyframes.reserve(count); }
    const std::vector<AnimationKeyframe>& Keyframes() const { return m_keyframes; }

private:
    std::vector<AnimationKeyframe> m_keyframes;
};

struct AnimationContent : ContentItem {
    Ticks Duration = 0;
    /// By the name of the node.
    Dictionary<AnimationChannel> Channels{"animation channel"};
};

using AnimationContentDictionary = Dictionary<AnimationContent>;

}  // namespace host
