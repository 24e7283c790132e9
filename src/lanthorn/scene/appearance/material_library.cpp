/*
 * Writes a scene's material count and materials back to their templates, and creates new materials
 * that the library's list then owns.
 */
#include "lanthorn/scene/appearance/material_library.h"

#include "lanthorn/scene/appearance/material.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/core/sync_steps.h"

namespace lanthorn {

int CSLMaterialLibrary::Synchronize() {
    // Taken afresh from the list, so that materials added or removed since the last call are
    // counted.
    StoreInt(kMaterialCount, GetMaterialCount());
    return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_materials, "CSLMaterial::Synchronize")
        .Status();
}

CSLMaterial* CSLMaterialLibrary::AddMaterial() {
    return m_materials.Add<CSLMaterial>(*this, "DY_Material");
}

CSLQELMaterial* CSLMaterialLibrary::AddQELMaterial() {
    return m_materials.Connect(CreateExtraChild<CSLQELMaterial>("QEL_Material"));
}

}  // namespace lanthorn
