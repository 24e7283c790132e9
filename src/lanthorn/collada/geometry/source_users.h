#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
    CSLCOLLADAScene& m_scene;
    /// Most sources have one list.
    std::unordered_multimap<const CdotQELTemplate*, Link<CSLTemplate>> m_lists;
    /// Gathered when they are first asked for.
    std::optional<std::unordered_set<std::string>> m_idsNamedFromOutside;
};

}  // namespace lanthorn
