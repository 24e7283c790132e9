#include "lanthorn/scene/appearance/value_holder.h"

namespace lanthorn {

ValueHolder::ValueHolder(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, int countIndex, int firstValue)
    : CSLTemplate(scene, parent, source),
      m_countIndex(countIndex),
      m_firstValue(firstValue),
      m_values(source, countIndex, firstValue) {}

int ValueHolder::Synchronize() {
    StoreInt(m_countIndex, GetParameterCount());
    return CSLTemplate::Synchronize();
}

CSLAnimatableType* ValueHolder::ParameterFromName(TextView path) {
    CSLAnimatableType* value = FindParameterByName(path);
    return value ? value : CSLTemplate::ParameterFromName(path);
}

CSLAnimatableType* ValueHolder::GetParameterForFCurve(EFCurveType type, TextView name) {
    return type == EFCurveType::kParameter ? FindParameterByName(name) : nullptr;
}

}  // namespace lanthorn
