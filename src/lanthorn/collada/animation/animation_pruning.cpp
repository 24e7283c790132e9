/*
 * Deletes animation channels from a COLLADA document and then whatever only they kept in use.
 * `Pruning` first gathers all elements above the doomed channels, and its later passes look only
 * at the children of those, so leftovers elsewhere in the document stay. The passes depend on
 * their order: channels release samplers, samplers release sources, and only then can an animation
 * turn out empty. The last pass uses up the set of affected elements, so it can run only once.
 */
#include "lanthorn/collada/animation/animation_pruning.h"

#include <algorithm>

#include "lanthorn/base/link.h"
#include "lanthorn/collada/document/elements.h"

namespace lanthorn {
namespace {

using IDSet = std::unordered_set<std::string>;

/// In document order.
std::vector<CCOLLADATemplate*> FindInLibraries(const CCOLLADATemplate& document, TextView libraryName, TextView name) {
    std::vector<CCOLLADATemplate*> found;
    for (const CCOLLADATemplate* library : document.Children(libraryName)) {
        std::ranges::copy(library->Descendants(name), std::back_inserter(found));
    }
    return found;
}

IDSet IDsNamedBy(const std::vector<CCOLLADATemplate*>& referrers, TextView attribute) {
    IDSet ids;
    for (const CCOLLADATemplate* referrer : referrers) ids.emplace(FragmentOf(referrer->Attribute(attribute)));
    return ids;
}

// Other children do not count: an animation that holds just an "asset" is empty too.
bool IsEmptyAnimation(const CdotQELTemplate& element) {
    const CdotQELTemplates& children = element.GetChildren();
    const auto holds = [&](TextView name) { return children.Find(name) != nullptr; };
    return element.IsNamed("animation") && !holds("channel") && !holds("sampler") && !holds("source") &&
           !holds("animation");
}

class Pruning {
public:
    // Each channel must lie below the document, since the climb ends only there or at an element
    // that is already in the set, whose ancestors an earlier channel has entered.
    Pruning(CCOLLADATemplate& document, const ElementSet& channels) : m_document(document) {
        for (const CdotQELTemplate* channel : channels) {
            CdotQELTemplate* above = channel->GetParent();
            while (above != &document && m_affected.insert(above).second) above = above->GetParent();
        }
        DeleteIf([&](const CdotQELTemplate& child) { return channels.contains(&child); });
    }

    void DeleteUnreferenced(TextView name, TextView referrerName) {
        // Referrers are collected from all animation libraries, not just the affected elements, so
        // a sampler that a channel of another animation uses is kept.
        const IDSet used = IDsNamedBy(FindInLibraries(m_document, "library_animations", referrerName), "source");
        DeleteIf([&](const CdotQELTemplate& child) {
            return child.IsNamed(name) && !used.contains(Join(AttributeOf(&child, "id")));
        });
    }

    void DeleteEmptyAnimations(const ElementSet& kept) {
        for (CdotQELTemplate* library : m_document.GetChildren()) DeleteEmptyAnimationsBelow(*library, kept);
        for (CCOLLADATemplate* clip : FindInLibraries(m_document, "library_animation_clips", "animation_clip")) {
            clip->GetChildren().DeleteIf([&](const CdotQELTemplate& child) {
                return child.IsNamed("instance_animation") &&
                       m_deletedIDs.contains(Join(LocalID(AttributeOf(&child, "url"))));
            });
        }
    }

private:
    template <typename Predicate>
    void DeleteIf(const Predicate& doomed) {
        // In a damaged document a channel can lie inside an element that goes.
        std::vector<Link<CdotQELTemplate>> parents;
        for (CdotQELTemplate* parent : m_affected) parents.emplace_back(parent);
        for (const Link<CdotQELTemplate>& parent : parents) {
            if (parent) parent->GetChildren().DeleteIf(doomed);
        }
        // The set holds plain pointers, and some may point to elements that were just deleted. It
        // is rebuilt from the links that still hold.
        m_affected.clear();
        for (const Link<CdotQELTemplate>& parent : parents) {
            if (parent) m_affected.insert(parent.Get());
        }
    }

    /// False when the element is not affected.
    bool DeleteEmptyAnimationsBelow(CdotQELTemplate& top, const ElementSet& kept) {
        if (m_affected.erase(&top) == 0) return false;
        ElementSet empty;
        for (CdotQELTemplate* child : top.GetChildren()) {
            // The recursion has to come first, as it empties the child before the child is tested.
            // If A holds only B, and B only a deleted channel, B is removed from A, after which A
            // is empty and goes as well. A kept B makes A stay.
            if (!DeleteEmptyAnimationsBelow(*child, kept) || !IsEmptyAnimation(*child) || kept.contains(child))
                continue;
            empty.insert(child);
            if (const TextView id = AttributeOf(child, "id"); !id.empty()) m_deletedIDs.emplace(id);
        }
        // Deleted after the loop, so that the list of children does not change while it is walked.
        top.GetChildren().DeleteIf([&](const CdotQELTemplate& child) { return empty.contains(&child); });
        return true;
    }

    CCOLLADATemplate& m_document;
    /// The animations and libraries around the channels.
    std::unordered_set<CdotQELTemplate*> m_affected;
    IDSet m_deletedIDs;
};

}  // namespace

std::vector<CCOLLADATemplate*> ChannelsOf(const CCOLLADATemplate& document) {
    return FindInLibraries(document, "library_animations", "channel");
}

// Without channels nothing is touched, not even samplers that were unused before.
void RemoveChannels(CCOLLADATemplate& document, const ElementSet& channels, const ElementSet& kept) {
    if (channels.empty()) return;
    Pruning pruning(document, channels);
    pruning.DeleteUnreferenced("sampler", "channel");
    pruning.DeleteUnreferenced("source", "input");
    pruning.DeleteEmptyAnimations(kept);
}

IDSet InstancedAnimations(const CCOLLADATemplate& document) {
    return IDsNamedBy(FindInLibraries(document, "library_animation_clips", "instance_animation"), "url");
}

}  // namespace lanthorn
