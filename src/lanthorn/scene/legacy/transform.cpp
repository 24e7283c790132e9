/*
 * Keeps the stored scale, rotation and translation in step with a local matrix, and derives a
 * global matrix from that and the parent model's. The setters refresh the local matrix only, so
 * after a change ComputeGlobalMatrix has to run on the parent before its children.
 */
#include "lanthorn/scene/legacy/transform.h"

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

CSLTransform::CSLTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLTemplate(scene, parent, source) {
    // The member initializer has already composed the local matrix from the stored values.
    ComputeGlobalMatrix();
}

void CSLTransform::SetScale(const CDYBCVector3D& scale) {
    m_values.scale.Set(scale);
    ComputeLocalMatrix();
}

void CSLTransform::SetRotation(const CDYBCVector3D& angles) {
    m_values.rotation.Set(angles);
    ComputeLocalMatrix();
}

void CSLTransform::SetTranslation(const CDYBCVector3D& translation) {
    m_values.translation.Set(translation);
    // Patches the translation alone, so the other entries of a matrix given to SetMatrix stay as
    // they were.
    m_local.SetTranslation(translation);
}

void CSLTransform::SetMatrix(const CDYBCMatrix4x4& matrix) {
    m_local = matrix;
    m_values.Set(matrix);
}

void CSLTransform::SetIdentity() {
    SetMatrix({});
    ComputeGlobalMatrix();
}

int CSLTransform::ComputeLocalMatrix() {
    m_local = m_values.Get();
    return kOk;
}

int CSLTransform::ComputeGlobalMatrix() {
    // ParentModel() is the model that owns this transform, hence the second step up. Without a
    // transform above, global equals local.
    const CSLModel* above = ParentModel() ? ParentModel()->Parent() : nullptr;
    m_global = above && above->Transform() ? above->Transform()->m_global * m_local : m_local;
    return kOk;
}

ParameterTable CSLTransform::OwnParameters() {
    using enum lanthorn::EFCurveType;
    return m_values.Parameters().AcceptTypeNames().Add({
        {kScalingX, m_values.scale.GetXProxy()},
        {kScalingY, m_values.scale.GetYProxy()},
        {kScalingZ, m_values.scale.GetZProxy()},
        {kRotationX, m_values.rotation.GetXProxy()},
        {kRotationY, m_values.rotation.GetYProxy()},
        {kRotationZ, m_values.rotation.GetZProxy()},
        {kTranslationX, m_values.translation.GetXProxy()},
        {kTranslationY, m_values.translation.GetYProxy()},
        {kTranslationZ, m_values.translation.GetZProxy()},
    });
}

CdotQELTemplate* CSLTransform::FCurveHost(bool createdByName) const {
    // A curve under the model is read as one of its transform, so those of a base pose cannot go there.
    const CSLModel* model = ParentModel();
    const bool canGoUnderModel = model && model->Template() && model->BasePose() != this;
    // Before 4.0 a curve goes under the model whenever it can; from 4.0 on, only if created by
    // name.
    return canGoUnderModel && (createdByName || !Scene()->IsVersionAtLeast(4, 0)) ? model->Template() : Template();
}

}  // namespace lanthorn
