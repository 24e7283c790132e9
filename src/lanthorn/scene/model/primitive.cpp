/*
 * Tells lights and cameras from other primitives, and brings an instance's template name and
 * stored reference name up to date when it is synchronized.
 */
#include "lanthorn/scene/model/primitive.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

bool IsLight(ETemplateType type) {
    using enum ETemplateType;
    return type == kPointLight || type == kInfiniteLight || type == kSpotLight || type == kDirectionalLight;
}

bool IsLightOrCamera(ETemplateType type) {
    return IsLight(type) || type == ETemplateType::kCamera;
}

int CSLInstance::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    SetTemplateName(NameOrModelName());
    // A null name leaves the stored text untouched.
    if (const TextView name = m_reference.NameToWrite(); !name.IsNull()) StoreText(kMaster, name);
    return status;
}

void CSLInstance::SetReference(CSLModel* model) {
    m_reference.Set(model);
}

}  // namespace lanthorn
