// The elementary steps of which a transform stack is made.
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

/// Base of the steps. A step is a row of floats, which mirror the parameters of its template one by one.
class TransformStep : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    int Synchronize() override;
    /// The name of the template's parameter, which is the transform's once the stack has been converted.
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override;

    /// Row i holds the name and the proxy of the value at index i of the template.
    virtual ParameterTable Values() = 0;
    /// The proxy of row i of `Values`, without making the table.
    virtual CSLAnimatableType* ValueProxy(int index) { return Values()[index].proxy; }
    /// What the step does to a point, with the current values, as a matrix for row vectors like the transform's.
    virtual CDYBCMatrix4x4 ComputeMatrix() const = 0;

protected:
    ParameterTable OwnParameters() final { return Values(); }
};

class CSLQELTranslate final : public TransformStep {
public:
    using TransformStep::TransformStep;

    ETemplateType Type() const override { return ETemplateType::kQELTranslate; }
    ParameterTable Values() override;
    CSLAnimatableType* ValueProxy(int index) override { return &m_translation.GetProxy(index); }
    CDYBCMatrix4x4 ComputeMatrix() const override;

    CDYBCVector3D GetTranslation() const { return m_translation.Get(); }
    void SetTranslation(const CDYBCVector3D& translation) { m_translation.Set(translation); }
    CSLVector3DProxy& GetTranslationProxy() { return m_translation; }

private:
    CSLVector3DProxy m_translation{Template(), 0};
};

class CSLQELRotate final : public TransformStep {
public:
    enum Parameter { kAxis = 0, kAngle = 3 };

    using TransformStep::TransformStep;

    ETemplateType Type() const override { return ETemplateType::kQELRotate; }
    ParameterTable Values() override;
    CSLAnimatableType* ValueProxy(int index) override {
        return index == kAngle ? static_cast<CSLAnimatableType*>(&m_angle) : &m_axis.GetProxy(index);
    }
    /// About the axis made a unit vector, counter-clockwise as seen from its tip. A null axis turns nothing.
    CDYBCMatrix4x4 ComputeMatrix() const override;

    CDYBCVector3D GetAxis() const { return m_axis.Get(); }
    void SetAxis(const CDYBCVector3D& axis) { m_axis.Set(axis); }
    CSLVector3DProxy& GetAxisProxy() { return m_axis; }
    /// In degrees.
    float GetAngle() const { return m_angle; }
    void SetAngle(float angle) { m_angle = angle; }
    CSLFloatProxy& GetAngleProxy() { return m_angle; }

private:
    CSLVector3DProxy m_axis{Template(), kAxis};
    CSLFloatProxy m_angle{Template(), kAngle};
};

class CSLQELScale final : public TransformStep {
public:
    using TransformStep::TransformStep;

    ETemplateType Type() const override { return ETemplateType::kQELScale; }
    ParameterTable Values() override;
    CSLAnimatableType* ValueProxy(int index) override { return &m_scale.GetProxy(index); }
    CDYBCMatrix4x4 ComputeMatrix() const override;

    CDYBCVector3D GetScale() const { return m_scale.Get(); }
    void SetScale(const CDYBCVector3D& scale) { m_scale.Set(scale); }
    CSLVector3DProxy& GetScaleProxy() { return m_scale; }

private:
    CSLVector3DProxy m_scale{Template(), 0};
};

class CSLQELShear : public TransformStep {
public:
    using TransformStep::TransformStep;

    ETemplateType Type() const override { return ETemplateType::kQELShear; }
    ParameterTable Values() override;
    /// Moves points along the second axis, so that the first axis turns by the angle toward it. Nothing when the
    /// axes are null or parallel, or the angle reaches the one between them.
    CDYBCMatrix4x4 ComputeMatrix() const override;

    CDYBCVector3D GetFirstAxis() const { return m_firstAxis.Get(); }
    void SetFirstAxis(const CDYBCVector3D& axis) { m_firstAxis.Set(axis); }
    CSLVector3DProxy& GetFirstAxisProxy() { return m_firstAxis; }
    CDYBCVector3D GetSecondAxis() const { return m_secondAxis.Get(); }
    void SetSecondAxis(const CDYBCVector3D& axis) { m_secondAxis.Set(axis); }
    CSLVector3DProxy& GetSecondAxisProxy() { return m_secondAxis; }
    /// In degrees.
    float GetAngle() const { return m_angle; }
    void SetAngle(float angle) { m_angle = angle; }
    CSLFloatProxy& GetAngleProxy() { return m_angle; }

private:
    enum Parameter { kFirstAxis = 0, kSecondAxis = 3, kAngle = 6 };

    CSLVector3DProxy m_firstAxis{Template(), kFirstAxis};
    CSLVector3DProxy m_secondAxis{Template(), kSecondAxis};
    CSLFloatProxy m_angle{Template(), kAngle};
};

class CSLQELLookat : public TransformStep {
public:
    using TransformStep::TransformStep;

    ETemplateType Type() const override { return ETemplateType::kQELLookat; }
    ParameterTable Values() override;
    /// Places an eye that looks from the position at the interest down its negative z axis, with its y axis on the
    /// side of the up vector. Only the position when the direction or the up vector is null, or they are parallel.
    CDYBCMatrix4x4 ComputeMatrix() const override;

    CDYBCVector3D GetPosition() const { return m_position.Get(); }
    void SetPosition(const CDYBCVector3D& position) { m_position.Set(position); }
    CSLVector3DProxy& GetPositionProxy() { return m_position; }
    CDYBCVector3D GetInterest() const { return m_interest.Get(); }
    void SetInterest(const CDYBCVector3D& interest) { m_interest.Set(interest); }
    CSLVector3DProxy& GetInterestProxy() { return m_interest; }
    CDYBCVector3D GetUpVector() const { return m_upVector.Get(); }
    void SetUpVector(const CDYBCVector3D& up) { m_upVector.Set(up); }
    CSLVector3DProxy& GetUpVectorProxy() { return m_upVector; }

private:
    enum Parameter { kPosition = 0, kInterest = 3, kUpVector = 6 };

    CSLVector3DProxy m_position{Template(), kPosition};
    CSLVector3DProxy m_interest{Template(), kInterest};
    CSLVector3DProxy m_upVector{Template(), kUpVector};
};

class CSLQELMatrix : public TransformStep {
public:
    using TransformStep::TransformStep;

    ETemplateType Type() const override { return ETemplateType::kQELMatrix; }
    ParameterTable Values() override;
    /// The transpose of the values, which put the translation in the last column.
    CDYBCMatrix4x4 ComputeMatrix() const override;

    /// Row by row as the template holds it; nothing is transposed.
    CDYBCMatrix4x4 GetMatrix() const { return m_matrix.Get(); }
    void SetMatrix(const CDYBCMatrix4x4& matrix) { m_matrix.Set(matrix); }

private:
    CSLMatrix4x4Proxy m_matrix{Template(), 0};
};

}  // namespace lanthorn
