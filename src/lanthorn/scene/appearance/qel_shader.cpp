/*
 * Synchronizes shader nodes together with their connection points and their per-object values, and
 * offers shortcuts that add a named connection to a shader or an image. Both shortcuts go through
 * `AddNamedPoint`, which fixes the name and type before the target is set.
 */
#include "lanthorn/scene/appearance/qel_shader.h"

#include "lanthorn/scene/appearance/image.h"

namespace lanthorn {

int CSLShaderInstanceData::Synchronize() {
    ValueHolder::Synchronize();
    // Without a linked object the stored name stays as it is, so a name that was read is not
    // overwritten.
    if (m_reference) StoreText(kObjectName, m_reference->GetQualifiedName());
    return kOk;
}

int CSLQELShader::Synchronize() {
    NetworkNode::Synchronize();
    // The count tells a later reader how many connections to bind, so it has to follow the list.
    StoreInt(kConnectionCount, GetConnectionPointCount());
    m_points.SynchronizeAll();
    m_instanceData.SynchronizeAll();
    return kOk;
}

void CSLQELShader::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    NetworkNode::ListTemplates(templates);
    for (const CSLTemplate* data : m_instanceData) data->ListTemplates(templates);
}

CSLShaderConnectionPoint* CSLQELShader::ConnectToShader(CSLQELShader* shader, TextView name) {
    CSLShaderConnectionPoint* point = AddNamedPoint(name, CSLShaderConnectionPoint::EConnectionType::kShader);
    if (point) point->SetShader(shader);
    return point;
}

CSLShaderConnectionPoint* CSLQELShader::ConnectToImage(const CSLImage* image, TextView name) {
    CSLShaderConnectionPoint* point = AddNamedPoint(name, CSLShaderConnectionPoint::EConnectionType::kImage);
    // The image is recorded by name, not by pointer. With a null image the point still exists,
    // with its own name and type.
    if (point && image) point->SetImage(image->GetName());
    return point;
}

CSLShaderConnectionPoint* CSLQELShader::AddNamedPoint(TextView name, CSLShaderConnectionPoint::EConnectionType type) {
    CSLShaderConnectionPoint* point = AddConnectionPoint();
    // Adding fails when the shader has no template to hold the parameters.
    if (!point) return nullptr;
    point->SetName(name);
    point->m_storedType = type;
    return point;
}

CSLShaderInstanceData* CSLQELShader::FindInstanceData(const CSLTemplate* object) const {
    for (CSLShaderInstanceData* data : m_instanceData) {
        // The first match wins. A null `object` matches the first data without a reference.
        if (data->GetReference() == object) return data;
    }
    return nullptr;
}

CSLAnimatableType* CSLQELShader::FindInstanceParameter(TextView name, const CSLTemplate* object) const {
    CSLShaderInstanceData* data = FindInstanceData(object);
    return data ? data->ParameterFromName(name) : nullptr;
}

}  // namespace lanthorn
