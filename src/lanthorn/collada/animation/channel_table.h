#pragma once

#include <string>
#include <vector>

#include "lanthorn/base/link.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLAnimatableType;
class CSLBaseFCurve;
class CSLCOLLADAScene;

/// A curve, with what it was when its channel was read or written.
class ChannelCurve {
public:
    explicit ChannelCurve(CSLBaseFCurve& curve);

    /// Null once the curve is gone.
    CSLBaseFCurve* Get() const { return m_curve.Get(); }
    bool IsUnchanged() const;

private:
    Link<CSLBaseFCurve> m_curve;
    Link<CSLAnimatableType> m_target;
    std::size_t m_fingerprint;
};

/// One "channel" of the document, and what it depends on.
struct ChannelRecord {
    Link<CCOLLADATemplate> element;
    /// None for a channel that the scene does not model.
    std::vector<ChannelCurve> curves;
    /// The element whose id starts the target; as a rule a node.
    Link<CCOLLADATemplate> scope;
    /// The "animation_clip" that plays the channel.
    Link<CCOLLADATemplate> clip;
    /// These tell a link that is broken from one that never was.
    bool hasScope = false;
    bool hasClip = false;
    /// Some of its values have no curve, so writing it anew loses them.
    bool isPartial = false;
};

/// Keeps the channels of a document in step with the curves of its scene.
///
/// A channel stays as it is while its curves do, but for its target, which follows renamed elements. When one of its
/// curves is edited or removed, it is written anew in the same "animation": as one channel while all its curves are
/// there and keyed at the same times, else as one for each. A channel goes with its node and with its clip, and takes
/// along what nothing else refers to.
class ChannelTable {
public:
    void AddLoaded(ChannelRecord channel) { m_channels.push_back(std::move(channel)); }
    /// The next `Write` gives the curve an "animation", unless it has a channel.
    void EnterCurve(CSLBaseFCurve& curve);
    /// The next `Write` sees to it that the clip has an id, and one that nothing else has.
    void EnterClip(CCOLLADATemplate& clip);

    /// For when all other ids are settled. Takes time in proportion to the document.
    void Write(CSLCOLLADAScene& scene);

private:
    std::vector<ChannelRecord> m_channels;
    std::vector<Link<CSLBaseFCurve>> m_curves;
    std::vector<Link<CCOLLADATemplate>> m_clips;
};

}  // namespace lanthorn
