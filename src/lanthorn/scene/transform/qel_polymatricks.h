#pragma once

#include "lanthorn/scene/transform/transform_step.h"

namespace lanthorn {

/// A transform stack: the free form of a model's transform, as a list of elementary steps. As in COLLADA, the first
/// step is the one that applies to a point last. A transform can convert it into its members; one that it keeps
/// takes its matrix from the stack.
class CSLQELPolymatricks : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    /// An empty stack on a new template under the transform's. Null before version 6.0.
    static std::unique_ptr<CSLQELPolymatricks> CreateUnder(CSLTemplate& transform);

    ETemplateType Type() const override { return ETemplateType::kQELPolymatricks; }
    int Synchronize() override;
    /// The first answer of a step.
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override;
    /// The steps of a COLLADA document stand in their node, outside the stack's template.
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    PointerRange<TransformStep> GetTransformList() const { return m_steps.Items(); }
    /// The product of the steps with their current values: the identity for none.
    CDYBCMatrix4x4 ComputeMatrix() const;
    /// Of the stack and of each step.
    int EvaluateFCurves(float time) override;
    int GetTransformCount() const { return m_steps.Count(); }
    /// Room for that many steps in all, for a reader that connects them one by one.
    void ReserveTransforms(int count) { m_steps.Reserve(count); }

    CSLQELTranslate* ConnectTranslate(std::unique_ptr<CSLQELTranslate>&& step) {
        return m_steps.Connect(std::move(step));
    }
    CSLQELRotate* ConnectRotate(std::unique_ptr<CSLQELRotate>&& step) { return m_steps.Connect(std::move(step)); }
    CSLQELScale* ConnectScale(std::unique_ptr<CSLQELScale>&& step) { return m_steps.Connect(std::move(step)); }
    CSLQELShear* ConnectShear(std::unique_ptr<CSLQELShear>&& step) { return m_steps.Connect(std::move(step)); }
    CSLQELLookat* ConnectLookat(std::unique_ptr<CSLQELLookat>&& step) { return m_steps.Connect(std::move(step)); }
    CSLQELMatrix* ConnectMatrix(std::unique_ptr<CSLQELMatrix>&& step) { return m_steps.Connect(std::move(step)); }

    /// Each appends a step whose values are all 0.
    CSLQELTranslate* AddTranslate();
    CSLQELRotate* AddRotate();
    CSLQELScale* AddScale();
    CSLQELShear* AddShear();
    CSLQELLookat* AddLookat();
    CSLQELMatrix* AddMatrix();

    /// 16 when there is no such step.
    int RemoveTransform(int index) { return m_steps.Remove(index); }
    int RemoveTransform(const CSLTemplate* step) { return m_steps.Remove(dynamic_cast<const TransformStep*>(step)); }
    int ClearTransforms() { return m_steps.Clear(); }

private:
    OwnedList<TransformStep> m_steps;
};

}  // namespace lanthorn
