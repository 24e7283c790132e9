#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/transform/srt_proxy.h"

namespace lanthorn {

/// The pose in which a model was bound to the meshes that it deforms, from version 5.0 on.
class CSLQELBasePose : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kQELBasePose; }
    int Synchronize() override;
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override { return OwnParameters().NameOf(proxy); }

    /// These setters leave the matrix as it is. Angles are in degrees.
    CDYBCVector3D GetTranslation() const { return m_values.translation.Get(); }
    void SetTranslation(const CDYBCVector3D& translation) { m_values.translation.Set(translation); }
    CDYBCVector3D GetRotation() const { return m_values.rotation.Get(); }
    void SetRotation(const CDYBCVector3D& angles) { m_values.rotation.Set(angles); }
    CDYBCVector3D GetScale() const { return m_values.scale.Get(); }
    void SetScale(const CDYBCVector3D& scale) { m_values.scale.Set(scale); }

    CSLVector3DProxy& GetTranslationProxy() { return m_values.translation; }
    CSLVector3DProxy& GetRotationProxy() { return m_values.rotation; }
    CSLVector3DProxy& GetScaleProxy() { return m_values.scale; }

    /// As it was last computed or set.
    CDYBCMatrix4x4 GetMatrix() const { return m_matrix; }
    /// Keeps the matrix as it is given, and takes the values from it.
    void SetMatrix(const CDYBCMatrix4x4& matrix);
    void SetIdentity() { SetMatrix({}); }
    /// The status is always 2, and means nothing.
    int ComputeMatrix();

protected:
    ParameterTable OwnParameters() override { return m_values.Parameters(); }

private:
    enum Parameter { kTranslation = 0, kRotation = 3, kScale = 6 };

    SRTProxy m_values{{Template(), kScale}, {Template(), kRotation}, {Template(), kTranslation}};
    CDYBCMatrix4x4 m_matrix = m_values.Get();
};

}  // namespace lanthorn
