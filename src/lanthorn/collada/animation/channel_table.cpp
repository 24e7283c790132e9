/*
 * Brings the document's channels in line with the scene's curves. `ChannelTable::Write` hands each
 * known channel and then each newly entered curve to a `ChannelWriter`, which keeps the channel,
 * drops it or plans successors. Apart from the targets of kept channels, and ids and sids that
 * addressing fills in, the document changes only in `Finish`: outdated channels are pruned, clips
 * get their ids, and the planned channels are written. The records that `Finish` returns carry
 * fresh fingerprints, against which the next `Write` compares.
 */
#include "lanthorn/collada/animation/channel_table.h"

#include <algorithm>
#include <utility>

#include "lanthorn/collada/animation/animation_pruning.h"
#include "lanthorn/collada/animation/channel_targets.h"
#include "lanthorn/collada/animation/collada_fcurve.h"
#include "lanthorn/collada/animation/sampler.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/unique_ids.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {
namespace {

/// The curve of an action whose path names no member: the path itself is all that its channel can give as a target.
bool IsAddressedByPath(const CSLBaseFCurve& curve) {
    const auto* stored = dynamic_cast<const CSLCOLLADAActionFCurve*>(&curve);
    return stored && !stored->HasHadTarget();
}

TextView PathOf(const CSLBaseFCurve& curve) {
    return dynamic_cast<const CSLActionFCurve&>(curve).GetParameterQELPath();
}

// Hashes the raw bytes of the keys, so a change in any bit counts, even from 0 to -0. The path
// takes part only where it serves as the target; elsewhere a changed path alone does not make the
// channel outdated.
std::size_t FingerprintOf(const CSLBaseFCurve& curve) {
    const std::hash<std::string_view> hash;
    const CdotQELParam* stored = ParameterAt(curve.Template(), CSLBaseFCurve::kKeys);
    const std::span<const float> keys = stored ? stored->GetValue().Elements<float>() : std::span<const float>();
    return hash({reinterpret_cast<const char*>(keys.data()), keys.size_bytes()}) +
           (IsAddressedByPath(curve) ? hash(PathOf(curve)) : 0);
}

// A name that is not listed gets 5, the index past the end, and so sorts behind the nested
// animations.
int RankInAnimation(const CdotQELTemplate& child) {
    constexpr TextView kOrder[] = {"asset", "source", "sampler", "channel", "animation"};
    return static_cast<int>(std::ranges::find(kOrder, child.TypeName()) - kOrder);
}

// For "node1", "_" and "translate.X" this gives "node1_translate_X-anim".
std::string AnimationID(TextView owner, TextView separator, TextView target) {
    std::string id = Join(owner, separator, target, "-anim");
    std::ranges::replace(id, '.', '_');
    return id;
}

/// A channel that is about to be written.
struct PlannedChannel {
    // One curve with an empty name when planned; `JoinIfPossible` may gather several, named by
    // their members.
    std::vector<SamplerComponent> components;
    /// Null for a curve that gets a new one.
    CCOLLADATemplate* animation;
    CCOLLADATemplate* clip;
    /// Without a scope, the sid is all of the target.
    ChannelTarget target;

    std::string Path() const { return target.sid + target.member; }
};

// The member must not be empty, because `JoinIfPossible` cuts off its first character. The first
// channel is also compared with itself, so this holds for it as well.
bool CanJoin(const PlannedChannel& a, const PlannedChannel& b) {
    return a.target.scope == b.target.scope && a.target.sid == b.target.sid && !b.target.member.empty() &&
           CanShareSampler(*a.components.front().curve, *b.components.front().curve);
}

/// Makes one channel of those for the members of one element, if they allow it. Other programs know a matrix only as
/// a whole.
void JoinIfPossible(std::vector<PlannedChannel>& channels) {
    const auto joinsFirst = [&](const PlannedChannel& channel) { return CanJoin(channels.front(), channel); };
    if (channels.size() < 2 || !std::ranges::all_of(channels, joinsFirst)) return;

    std::vector<SamplerComponent> components;
    components.reserve(channels.size());
    for (const PlannedChannel& channel : channels) {
        // Drops the dot. Plans for "translate" with ".X", ".Y" and ".Z" become one plan with the
        // components "X", "Y" and "Z" and the bare target "translate".
        components.push_back({channel.components.front().curve, channel.target.member.substr(1)});
    }
    channels.resize(1);
    channels.front().components = std::move(components);
    channels.front().target.member.clear();
}

/// One `ChannelTable::Write`.
class ChannelWriter {
public:
    explicit ChannelWriter(CSLCOLLADAScene& scene)
        : m_scene(scene), m_targets(scene), m_instanced(InstancedAnimations(*scene.DocumentRoot())) {}

    /// Decides whether the channel stays, goes, or is written anew.
    void Review(ChannelRecord&& channel) {
        // The curves of a vanished channel are not marked as seen, so one that was also entered by
        // itself can still get a new channel.
        if (!channel.element) return;
        CCOLLADATemplate* animation = channel.element->ParentElement();
        // The record's own clip is gone, so an instance that is still found belongs to another
        // clip. With no curves left and no clip expected, the channel can pass as intact below.
        if (channel.hasClip && !channel.clip && m_instanced.contains(Join(animation->Attribute("id")))) {
            // Another clip plays it too, though the curves were this one's.
            channel.curves.clear();
            channel.hasClip = false;
        }
        for (const ChannelCurve& curve : channel.curves) m_seen.insert(curve.Get());

        // `IsIntact` must come first: it makes sure that no curve is null, and `Retarget`
        // dereferences them all.
        if (IsIntact(channel) && Retarget(channel)) {
            m_channels.push_back(std::move(channel));
            return;
        }
        m_outdated.insert(channel.element.Get());
        std::vector<PlannedChannel> successors;
        for (const ChannelCurve& curve : channel.curves) {
            if (curve.Get()) Plan(*curve.Get(), animation, successors);
        }
        // Joins only if each curve got a plan. When the curve for Y is deleted from a channel for
        // X, Y and Z, the other two get channels of their own.
        if (successors.size() == channel.curves.size()) JoinIfPossible(successors);
        // Pruning may empty this animation before the successors are written into it, and the
        // plans hold plain pointers to it. Listing it here keeps it alive.
        if (!successors.empty()) m_reused.insert(animation);
        if (!successors.empty() && channel.isPartial) ReportLostValues(*channel.element.Get());
        std::ranges::move(successors, std::back_inserter(m_planned));
    }

    void Review(CSLBaseFCurve& curve) {
        if (m_seen.insert(&curve).second) Plan(curve, nullptr, m_planned);
    }

    /// Carries out what was decided, and returns the channels that the document then has.
    std::vector<ChannelRecord> Finish(const std::vector<Link<CCOLLADATemplate>>& clips) {
        // The clips are named before any animation is added, because the ids of new animations and
        // their instances are built from the clip's id.
        RemoveChannels(*m_scene.DocumentRoot(), m_outdated, m_reused);
        NameClips(clips);

        std::unordered_set<CCOLLADATemplate*> animations;
        for (const PlannedChannel& planned : m_planned) {
            CCOLLADATemplate& animation = planned.animation ? *planned.animation : AddAnimation(planned);
            AddChannel(animation, planned);
            animations.insert(&animation);
        }
        // Sorted once for each animation, after all its channels are in, so that new samplers and
        // sources end up before the channels.
        for (CCOLLADATemplate* animation : animations) SortChildren(*animation, RankInAnimation);
        return std::move(m_channels);
    }

private:
    static bool IsIntact(const ChannelRecord& channel) {
        return (channel.scope || !channel.hasScope) && (channel.clip || !channel.hasClip) &&
               std::ranges::all_of(channel.curves, &ChannelCurve::IsUnchanged);
    }

    void ReportLostValues(const CCOLLADATemplate& channel) const {
        m_scene.Parser()->ReportMessage(
            Join("The edited channel \"", channel.Attribute("target"), "\" loses the values that have no curve"),
            EParserMessageLevel::kError);
    }

    /// Brings the id and the sid in the target up to date. False when what the curves drive has left the document.
    bool Retarget(ChannelRecord& channel) const {
        // Without a scope the target is only a path, and no renamed element can affect it.
        if (!channel.scope) return true;
        const TextView target = channel.element->Attribute("target");
        const std::size_t slash = target.find('/');
        std::string path(slash == TextView::npos ? "" : target.substr(slash));
        // A selection such as "(3)" or "(1)(2)" stays as it was read: it names the member by its place.
        const std::string selection = path.substr(std::min(path.find('('), path.size()));

        for (const ChannelCurve& curve : channel.curves) {
            const std::optional<ChannelTarget> address = m_targets.Address(TargetOf(*curve.Get()));
            if (!address) return false;
            // A transform takes its curves along when it moves to another node.
            if (channel.scope->IsNamed("node")) channel.scope = address->scope;
            // Tells a channel for one member from one for the whole element. With the address
            // "translate" and ".X", the path "/translate.X" keeps its member, while "/translate"
            // ends differently and stays without one.
            const bool keepsMember = path.ends_with(address->member);
            path = Join("/", address->sid,
                        !selection.empty() ? TextView(selection)
                        : keepsMember      ? TextView(address->member)
                                           : "");
        }
        // For a channel without curves the loop changes nothing, so only the id in front of the
        // path is renewed.
        channel.element->SetAttribute("target", Join(channel.scope->Attribute("id"), path));
        return true;
    }

    /// Plans nothing for a curve that cannot be addressed.
    void Plan(CSLBaseFCurve& curve, CCOLLADATemplate* animation, std::vector<PlannedChannel>& plans) const {
        const auto* stored = dynamic_cast<const CSLCOLLADAActionFCurve*>(&curve);
        CCOLLADATemplate* clip = stored ? stored->ClipElement() : nullptr;
        // A stored curve whose clip is gone gets no plan, and so its channel goes with the clip.
        if (stored && !clip) return;

        std::optional<ChannelTarget> target = m_targets.Address(TargetOf(curve));
        // A stored curve falls back on its path if its target exists but has no address, or if it
        // never had a target. One that has lost its target gets no plan.
        if (!target && stored && (stored->GetTarget() || IsAddressedByPath(curve))) {
            target = ChannelTarget{nullptr, Join(PathOf(curve)), ""};
        }
        if (target) plans.push_back({{{&curve, ""}}, animation, clip, std::move(*target)});
    }

    /// The clips give up their ids first, so that each is compared with those of other elements only.
    void NameClips(const std::vector<Link<CCOLLADATemplate>>& clips) {
        // The ids are copied, since the attributes are cleared before they are assigned again. A
        // clip that was entered twice is handled once.
        std::vector<std::pair<CCOLLADATemplate*, std::string>> wanted;
        ElementSet seen;
        for (const Link<CCOLLADATemplate>& clip : clips) {
            if (!clip || !seen.insert(clip.Get()).second) continue;
            const TextView id = clip->Attribute("id");
            wanted.emplace_back(clip.Get(), id.empty() ? m_scene.GetLibrary("animation_clips").NextName() : Join(id));
        }
        for (const auto& [clip, id] : wanted) clip->SetAttribute("id", "");
        for (const auto& [clip, id] : wanted) m_ids.Assign(*clip, id);
    }

    CCOLLADATemplate& AddAnimation(const PlannedChannel& planned) {
        CCOLLADATemplate& animation = *m_scene.GetLibrary("animations").AddChild("animation");
        // There is a scope here: only stored curves can be planned without one, and those always
        // come with a clip.
        if (!planned.clip) {
            m_ids.Assign(animation, AnimationID(planned.target.scope->Attribute("id"), "_", planned.Path()));
            return animation;
        }
        const std::string id = m_ids.Assign(
            animation, AnimationID(planned.clip->Attribute("id"), "-", PathOf(*planned.components.front().curve)));
        // Uses the id that `Assign` returned, so that the instance refers to the animation under
        // its actual id.
        AddEmptyElement(*planned.clip, "instance_animation")->AddAttribute("url", Join("#", id));
        return animation;
    }

    void AddChannel(CCOLLADATemplate& animation, const PlannedChannel& planned) {
        if (animation.Attribute("id").empty()) m_ids.Assign(animation, m_scene.GetLibrary("animations").NextName());
        const std::string sampler = WriteSampler(animation, planned.components, m_ids);
        CCOLLADATemplate* scope = planned.target.scope;
        CCOLLADATemplate* element = animation.AddChild("channel");
        element->AddAttribute("source", Join("#", sampler));
        element->AddAttribute("target", Join(AttributeOf(scope, "id"), scope ? "/" : "", planned.Path()));

        ChannelRecord& channel = m_channels.emplace_back(ChannelRecord{
            Link(element), {}, Link(scope), Link(planned.clip), scope != nullptr, planned.clip != nullptr});
        // The fingerprints are taken now, so the next `Write` finds the curve unchanged unless it
        // is edited after this point.
        for (const SamplerComponent& component : planned.components) channel.curves.emplace_back(*component.curve);
    }

    CSLCOLLADAScene& m_scene;
    ChannelTargets m_targets;
    UniqueIDs m_ids;
    std::unordered_set<std::string> m_instanced;
    // Curves that a reviewed channel or an earlier entry already covers, so that none is planned
    // twice.
    std::unordered_set<const CSLBaseFCurve*> m_seen;
    ElementSet m_outdated;
    // Animations that stay even if pruning empties them, as planned channels go into them.
    ElementSet m_reused;
    std::vector<PlannedChannel> m_planned;
    // First the channels that stay, then, from `Finish`, the new ones.
    std::vector<ChannelRecord> m_channels;
};

}  // namespace

ChannelCurve::ChannelCurve(CSLBaseFCurve& curve)
    : m_curve(&curve), m_target(TargetOf(curve)), m_fingerprint(FingerprintOf(curve)) {}

// If the target has vanished, both sides of the comparison are null and the curve still counts as
// unchanged. For a channel with a scope, `Retarget` then finds no address and the channel is
// dropped.
bool ChannelCurve::IsUnchanged() const {
    return m_curve && TargetOf(*Get()) == m_target.Get() && FingerprintOf(*Get()) == m_fingerprint;
}

void ChannelTable::EnterCurve(CSLBaseFCurve& curve) {
    m_curves.emplace_back(&curve);
}

void ChannelTable::EnterClip(CCOLLADATemplate& clip) {
    m_clips.emplace_back(&clip);
}

void ChannelTable::Write(CSLCOLLADAScene& scene) {
    if (m_channels.empty() && m_curves.empty() && m_clips.empty()) return;
    const ModelIndex models(scene);
    // Must precede the writer's reviews, which ask these curves for their targets. Curves that are
    // gone fail the cast and are skipped.
    for (const Link<CSLBaseFCurve>& curve : m_curves) {
        if (auto* stored = dynamic_cast<CSLCOLLADAActionFCurve*>(curve.Get())) stored->FindTarget();
    }

    ChannelWriter writer(scene);
    // Channels come before single curves, so that a curve which already has a channel is marked as
    // seen and gets no second one.
    for (ChannelRecord& channel : m_channels) writer.Review(std::move(channel));
    // The list is emptied as it is taken, so the next `Write` handles only what is entered from
    // then on.
    for (const Link<CSLBaseFCurve>& curve : std::exchange(m_curves, {})) {
        if (curve) writer.Review(*curve.Get());
    }
    m_channels = writer.Finish(std::exchange(m_clips, {}));
}

}  // namespace lanthorn
