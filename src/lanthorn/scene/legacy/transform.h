#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/transform/srt_proxy.h"

namespace lanthorn {

/// The transform, or the base pose, of a model in a file older than version 5.0. Angles are in degrees.
class CSLTransform : public CSLTemplate {
public:
    /// A file tells a model's two transforms apart by the start of their names.
    static constexpr std::string_view kTransformPrefix = "SRT-";
    static constexpr std::string_view kBasePosePrefix = "BASEPOSE-";

    CSLTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kTransform; }

    /// The setters keep the local matrix current, and leave the global one.
    CDYBCVector3D GetScale() const { return m_values.scale.Get(); }
    void SetScale(const CDYBCVector3D& scale);
    CDYBCVector3D GetRotation() const { return m_values.rotation.Get(); }
    void SetRotation(const CDYBCVector3D& angles);
    CDYBCVector3D GetTranslation() const { return m_values.translation.Get(); }
    void SetTranslation(const CDYBCVector3D& translation);
    CDYBCMatrix4x4 GetMatrix() const { return m_local; }
    /// Keeps the matrix as it is given, and takes the values from it.
    void SetMatrix(const CDYBCMatrix4x4& matrix);

    const CDYBCMatrix4x4& GetGlobalMatrix() const { return m_global; }
    void SetGlobalMatrix(const CDYBCMatrix4x4& matrix) { m_global = matrix; }

    /// Computes both matrices.
    void SetIdentity();
    int ComputeLocalMatrix();
    /// Takes the local matrix and the parent's global one as they were last computed.
    int ComputeGlobalMatrix();

protected:
    ParameterTable OwnParameters() override;
    CdotQELTemplate* FCurveHost(bool createdByName) const override;

private:
    enum Parameter { kScale = 0, kRotation = 3, kTranslation = 6 };

    SRTProxy m_values{{Template(), kScale}, {Template(), kRotation}, {Template(), kTranslation}};
    CDYBCMatrix4x4 m_local = m_values.Get();
    CDYBCMatrix4x4 m_global;
};

}  // namespace lanthorn
