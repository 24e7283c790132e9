/*
 * Synchronizes a material with its shaders, connection points and material information, and finds
 * parameters by path among them. It also chooses the template on which the connection points
 * stand.
 */
#include "lanthorn/scene/appearance/qel_material.h"

#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

int CSLQELMaterial::Synchronize() {
    int status = CSLBaseMaterial::Synchronize();
    // Statuses are combined with OR, so a failure does not keep the later parts from being
    // synchronized.
    status |= m_shaders.SynchronizeAll();
    StoreInt(kConnectionCount, GetConnectionPointCount());
    status |= m_points.SynchronizeAll();
    return status | m_info.Synchronize();
}

CSLAnimatableType* CSLQELMaterial::ParameterFromName(TextView path) {
    // A loop, since a file can make the path as long as it likes.
    std::vector<TextView> tails{path};
    // For "a.b.color", shader a is asked for "b.color"; if it has none, shader b is asked for
    // "color". Each tail is kept for the search below.
    while (const std::optional<PathStep> step = SplitPath(tails.back())) {
        CSLQELShader* shader = FindShader(step->head);
        if (!shader) break;
        if (CSLAnimatableType* parameter = shader->ParameterFromName(step->rest)) return parameter;
        tails.push_back(step->rest);
    }
    // Goes from the shortest tail back to the whole path.
    for (; m_info && !tails.empty(); tails.pop_back()) {
        if (CSLAnimatableType* parameter = m_info->ParameterFromName(tails.back())) return parameter;
    }
    return nullptr;
}

void CSLQELMaterial::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLBaseMaterial::ListTemplates(templates);
    for (const CSLTemplate* shader : m_shaders) shader->ListTemplates(templates);
}

CSLQELMaterialInfo* CSLQELMaterial::AddMaterialInfo() {
    // Having nothing to remove is fine here, so the status is ignored.
    if (Scene()->IsCOLLADA()) RemoveMaterialInfo();
    if (m_info) return nullptr;
    return m_info.Connect(CreateExtraChild<CSLQELMaterialInfo>("QEL_MaterialInfo"));
}

CdotQELTemplate* CSLQELMaterial::ConnectionHost() {
    // Called while `m_points` is being initialized, so `m_unwritten` must stay declared before it.
    const CdotQELParam* count = ParameterAt(Template(), kConnectionCount);
    return count && count->GetValue().IsNumber() ? Template() : &m_unwritten;
}

}  // namespace lanthorn
