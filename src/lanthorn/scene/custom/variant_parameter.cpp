/*
 * Finds a value by exact name through an index that is told whether the scene is loading.
 */
#include "lanthorn/scene/custom/variant_parameter.h"

#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

CSLVariantParameter* ValueIndex::Find(PointerRange<CSLVariantParameter> values, TextView name,
                                      const CSLScene& scene) const {
    // A null name matches nothing, not even a value with the empty name.
    if (name.IsNull()) return nullptr;
    const auto nameOf = [](const CSLVariantParameter& value) { return std::string_view(value.GetName()); };
    return m_byName.Find(values, std::string_view(name), nameOf, scene.IsLoading());
}

}  // namespace lanthorn
