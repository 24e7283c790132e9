#pragma once

#include <string>
#include <vector>

#include "lanthorn/base/link.h"

namespace lanthorn {

class CdotQELTemplate;
class CSLModel;

/// Models that an object refers to, which its template stores as a count followed by a list of names.
class ModelList {
public:
    enum class EDeleted { kKeepPlace, kLeaveOut };

    /// By default a model that has been deleted keeps its place, as null.
    std::vector<CSLModel*> Models(EDeleted deleted = EDeleted::kKeepPlace) const;
    int Count() const { return static_cast<int>(m_models.size()); }
    /// -1 when it is null or not in the list.
    int IndexOf(const CSLModel* model) const;

    /// Ignores null; returns the model.
    CSLModel* Add(CSLModel* model);
    /// 16 when the index is out of range.
    int Remove(int index);
    void Clear() { m_models.clear(); }

    /// As many names as both the count and the list have.
    static std::vector<std::string> StoredNames(CdotQELTemplate* source, int countIndex);
    /// Leaves out the models that have been deleted.
    void StoreNames(CdotQELTemplate* target, int countIndex, std::string (*nameOf)(const CSLModel& model)) const;

private:
    std::vector<Link<CSLModel>> m_models;
};

}  // namespace lanthorn
