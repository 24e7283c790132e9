#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "lanthorn/base/link.h"

namespace lanthorn {

class CdotQELTemplate;
class CSLCOLLADAScene;
class CSLTemplate;

/// Who depends on the "source" elements of loaded meshes. A geometry can be a node's mesh and the target of several
/// morphs at once, each with attribute lists of its own, and other geometries and channels can refer into it.
class SourceUsers {
public:
    explicit SourceUsers(CSLCOLLADAScene& scene) : m_scene(scene) {}

    /// The list counts for as long as it lives.
    void Add(CSLTemplate& list);

    /// Whether any list but `except` stands on the source. False for null.
    bool IsShown(const CdotQELTemplate* source, const CSLTemplate* except = nullptr) const;
    /// Whether the list's source and its id must stay, for another list or for an element outside its geometry.
    bool IsNeededByOthers(const CSLTemplate& list);

private:
    struct Entry {
        const CdotQELTemplate* source;
        Link<CSLTemplate> list;
    };

    /// The entries of that source, sorting first those added since the last lookup and merging them with the others.
    std::span<const Entry> EntriesOf(const CdotQELTemplate* source) const;

    CSLCOLLADAScene& m_scene;
    /// Most sources have one list. Added in the order of reading, sorted by source when next looked up.
    mutable std::vector<Entry> m_lists;
    /// The first entries, which are in order.
    mutable std::size_t m_sorted = 0;
    /// Gathered when they are first asked for.
    std::optional<std::unordered_set<std::string>> m_idsNamedFromOutside;
};

}  // namespace lanthorn
