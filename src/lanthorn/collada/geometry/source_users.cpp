/*
 * Keeps track of which attribute lists stand on which "source" element, and tells from that
 * whether a source must stay. Entries are appended as lists are added and put in order of address
 * at the next lookup, which then finds a source by binary search. Entries of lists that are gone
 * stay in place, so `IsShown` checks each one it finds. A source that no other list shows may
 * still be needed for an id that a channel or another geometry names.
 */
#include "lanthorn/collada/geometry/source_users.h"

#include <algorithm>
#include <memory>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"

namespace lanthorn {
namespace {

std::unordered_set<std::string> IDsNamedFromOutside(CCOLLADATemplate& document) {
    std::unordered_set<std::string> ids;
    for (CCOLLADATemplate* geometry : document.Descendants("geometry")) {
        const std::vector<CCOLLADATemplate*> elements = WithDescendants(*geometry);
        // All ids of the geometry are gathered before any reference is looked at, since an element
        // may name one that comes after it.
        std::unordered_set<std::string_view> own;
        for (const CCOLLADATemplate* element : elements) own.insert(element->Attribute("id"));
        for (const CCOLLADATemplate* element : elements) {
            const TextView id = LocalID(element->Attribute("source"));
            if (!own.contains(id)) ids.emplace(id);
        }
    }
    for (const CCOLLADATemplate* channel : document.Descendants("channel")) ids.emplace(TargetIDOf(*channel));
    ids.erase("");
    return ids;
}

}  // namespace

void SourceUsers::Add(CSLTemplate& list) {
    // Worked out before the push, while the last entry is still the former one. With three entries
    // in order, a source at the same or a higher address makes four; one at a lower address leaves
    // `m_sorted` at three until the next lookup.
    const bool staysSorted =
        m_sorted == m_lists.size() && (m_lists.empty() || std::less_equal()(m_lists.back().source, list.Template()));
    m_lists.push_back({list.Template(), Link(&list)});
    if (staysSorted) m_sorted = m_lists.size();
}

std::span<const SourceUsers::Entry> SourceUsers::EntriesOf(const CdotQELTemplate* source) const {
    if (m_sorted < m_lists.size()) {
        // When adds and lookups alternate, each lookup sorts only what was added since the one before.
        const auto added = m_lists.begin() + static_cast<std::ptrdiff_t>(m_sorted);
        std::ranges::sort(added, m_lists.end(), std::less(), &Entry::source);
        std::ranges::inplace_merge(m_lists, added, std::less(), &Entry::source);
        m_sorted = m_lists.size();
    }
    const auto first = std::ranges::lower_bound(m_lists, source, std::less(), &Entry::source);
    const auto last = std::ranges::upper_bound(first, m_lists.end(), source, std::less(), &Entry::source);
    // Points into `m_lists`, so it holds only until the next `Add`.
    return {std::to_address(first), static_cast<std::size_t>(last - first)};
}

bool SourceUsers::IsShown(const CdotQELTemplate* source, const CSLTemplate* except) const {
    if (!source) return false;
    // A destroyed element may have had the same address.
    return std::ranges::any_of(EntriesOf(source), [&](const Entry& entry) {
        return entry.list && entry.list.Get() != except && entry.list->Template() == source;
    });
}

bool SourceUsers::IsNeededByOthers(const CSLTemplate& list) {
    CCOLLADATemplate* source = ElementOf(&list);
    if (!source || !m_scene.DocumentRoot()) return false;
    if (IsShown(source, &list)) return true;

    if (!m_idsNamedFromOutside) m_idsNamedFromOutside = IDsNamedFromOutside(*m_scene.DocumentRoot());
    // The elements inside the source count too: a reference to its array alone keeps it.
    return std::ranges::any_of(WithDescendants(*source), [&](const CCOLLADATemplate* part) {
        return m_idsNamedFromOutside->contains(Join(part->Attribute("id")));
    });
}

}  // namespace lanthorn
