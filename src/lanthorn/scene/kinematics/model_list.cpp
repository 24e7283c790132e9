/*
 * Keeps an ordered list of links to models, and translates between such a list and the count and
 * names in a template. Reading names leaves the links alone: StoredNames returns plain text, and
 * turning it into models is up to the caller.
 */
#include "lanthorn/scene/kinematics/model_list.h"

#include <algorithm>

#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

std::vector<CSLModel*> ModelList::Models(EDeleted deleted) const {
    std::vector<CSLModel*> models(m_models.size());
    std::ranges::transform(m_models, models.begin(), &Link<CSLModel>::Get);
    // Without this step, positions in the result match the indices that Remove takes; with it,
    // they may not.
    if (deleted == EDeleted::kLeaveOut) std::erase(models, nullptr);
    return models;
}

int ModelList::IndexOf(const CSLModel* model) const {
    const auto found = std::ranges::find(m_models, model, &Link<CSLModel>::Get);
    // The test for null matters because the entry of a deleted model also reads as null, and a
    // search for null would find it.
    return model && found != m_models.end() ? static_cast<int>(found - m_models.begin()) : -1;
}

CSLModel* ModelList::Add(CSLModel* model) {
    if (model) m_models.emplace_back(model);
    return model;
}

int ModelList::Remove(int index) {
    if (index < 0 || index >= Count()) return kBadArgument;
    // Later entries move down by one, so an index obtained earlier may now mean another model.
    m_models.erase(m_models.begin() + index);
    return kOk;
}

std::vector<std::string> ModelList::StoredNames(CdotQELTemplate* source, int countIndex) {
    if (!source) return {};
    const std::span<const std::string> names = source->Params().Value(countIndex + 1).Strings();
    // With three names in the list, a count of 5 gives 3, a count of 2 gives 2, and a count of -1
    // gives 0.
    const int count = std::clamp(source->Params().Value(countIndex).AsInt(), 0, static_cast<int>(names.size()));
    return {names.begin(), names.begin() + count};
}

void ModelList::StoreNames(CdotQELTemplate* target, int countIndex,
                           std::string (*nameOf)(const CSLModel& model)) const {
    std::vector<std::string> names;
    for (const CSLModel* model : Models(EDeleted::kLeaveOut)) names.push_back(nameOf(*model));
    // Counted after the deleted models are left out, so count and list agree: three links with one
    // deleted store 2 and two names.
    CSLIntProxy(target, countIndex).Set(static_cast<int>(names.size()));
    if (CdotQELParam* list = ParameterAt(target, countIndex + 1)) {
        list->SetValue(TinyVariant::StringArray(std::move(names)));
    }
}

}  // namespace lanthorn
