/*
 * Turns the links between materials, shaders, images and FX operators back into stored names. A
 * connection holds its target as a link, so a renamed or removed target shows in the template only
 * after `Synchronize`.
 */
#include "lanthorn/scene/appearance/connection_point.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/qel_shader.h"

namespace lanthorn {

int CSLConnectionPoint::Synchronize() {
    StoreTarget(m_shader ? m_shader->GetName() : "");
    return kOk;
}

void CSLConnectionPoint::SetShader(CSLQELShader* shader) {
    m_shader = shader;
}

CSLShaderConnectionPoint::CSLShaderConnectionPoint(CdotQELTemplate* source, int index)
    : CSLConnectionPoint(source, index), m_storedType(kTypeNames, source, index + 1) {
    // For an image the target's text is the image's name. It is copied here because the base class
    // overwrites that text in `Synchronize`.
    if (m_storedType == EConnectionType::kImage) m_image = GetValue().Text();
}

int CSLShaderConnectionPoint::Synchronize() {
    const int status = TraceFailure(CSLConnectionPoint::Synchronize(), "CSLConnectionPoint::Synchronize");
    // A linked shader wins over an image name.
    m_storedType = GetShader() ? EConnectionType::kShader : GetConnectionType();
    // The base class has just stored an empty target, as no shader is linked, so the image's name
    // has to be put back.
    if (m_storedType == EConnectionType::kImage) StoreTarget(m_image);
    return status;
}

CSLShaderConnectionPoint::EConnectionType CSLShaderConnectionPoint::GetConnectionType() const {
    if (m_storedType == EConnectionType::kShader) return EConnectionType::kShader;
    // Clearing the image's name gives `kNone` at once, even while the stored type still says
    // `kImage`.
    return m_image.empty() ? EConnectionType::kNone : EConnectionType::kImage;
}

TextView CSLShaderConnectionPoint::GetImage() const {
    return GetConnectionType() == EConnectionType::kImage ? TextView(m_image) : nullptr;
}

int CSLShaderConnectionPoint::SetImage(TextView name) {
    if (GetConnectionType() == EConnectionType::kShader) SetShader(nullptr);
    m_image = name;
    if (!m_image.empty()) m_storedType = EConnectionType::kImage;
    return kOk;
}

// With `index` 4 the type is parameter 4 and the operator's name parameter 5. The connection's own
// name is that of parameter 4.
CSLFXOperatorConnection::CSLFXOperatorConnection(CdotQELTemplate* source, int index)
    : NamedConnection(source, index), m_type(kTypeNames, source, index), m_operatorName(source, index + 1) {}

int CSLFXOperatorConnection::Synchronize() {
    m_operatorName = m_operator ? m_operator->GetName() : "";
    return kOk;
}

void CSLFXOperatorConnection::SetOperator(CSLFXOperator* target) {
    m_operator = target;
}

}  // namespace lanthorn
