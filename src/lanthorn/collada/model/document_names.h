#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "lanthorn/scene/core/name_map.h"

namespace lanthorn {

class CdotQELTemplate;
class CSLBaseMaterial;
class CSLCOLLADAScene;
class CSLTemplate;

/// What the nodes need to know of the rest of a document while it is synchronized: the ids that are taken, or will be
/// once the libraries have been synchronized, and the materials by the ids that they have had so far.
class DocumentNames {
public:
    /// The ids of nodes start out as free.
    explicit DocumentNames(const CSLCOLLADAScene& scene);

    /// False when the id was taken already.
    bool Reserve(TextView id) { return m_ids.emplace(id).second; }
    /// Whether a material or an image is about to get an id that it does not have yet.
    bool IsAwaited(const std::string& id) const { return m_awaitedIDs.contains(id); }
    /// Takes the wanted id, or else the first free one of "wanted_1", "wanted_2" and so on.
    std::string Claim(const std::string& wanted);

    CSLBaseMaterial* FindMaterial(TextView id) const { return m_materials.Find(id); }

private:
    void ReserveIDsBelow(const CdotQELTemplate& top);
    void ReserveFor(const CSLTemplate& member, const std::string& id);

    std::unordered_set<std::string> m_ids;
    std::unordered_set<std::string> m_awaitedIDs;
    std::unordered_map<std::string, int> m_lastNumbers;
    NameMap<CSLBaseMaterial> m_materials;
};

}  // namespace lanthorn
