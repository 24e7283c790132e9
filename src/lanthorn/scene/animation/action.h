// Actions: named pieces of animation that are stored apart from the objects which they move.
#pragma once

#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

class CSLQELShape;

/// Holds one parameter at a constant value while its action plays.
class CSLStaticValue : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kStaticValue; }

    bool GetActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    /// A path from the action's model, as that of an action's f-curve.
    TextView GetParameterName() const { return StoredText(kPath); }
    void SetParameterName(TextView path) { StoreText(kPath, path); }
    float GetValue() const { return m_value.GetFloatValue(); }
    void SetValue(float value) { m_value.SetFloatValue(value); }

private:
    enum Parameter { kActive, kPath, kValue };

    CSLBoolProxy m_active{Template(), kActive};
    CSLDoubleProxy m_value{Template(), kValue};
};

/// The key shape that an action stands for.
class CSLQELShapeReference : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kQELShapeReference; }

    /// Such as "face.polymsh.cls.Shape.smile": the model precedes ".polymsh", and the last step names the shape's
    /// list of positions. The text is written as it is, whichever shape is connected.
    TextView GetReference() const { return StoredText(kReference); }
    void SetReference(TextView reference) { StoreText(kReference, reference); }
    /// Null when the reference named nothing at the load, and once the shape is gone.
    CSLQELShape* GetShape() const { return m_shape.Get(); }
    CSLQELShape* ConnectShape(CSLQELShape* shape);

private:
    enum Parameter { kReference };

    Link<CSLQELShape> m_shape;
};

/// The f-curves and static values of one stretch of time. The removing operations give 16 when there is no such
/// element.
class CSLAction : public CSLTemplate {
public:
    /// The toolkit attaches no meaning to the eight numbers.
    enum class EActionType { kFirst = 0, kLast = 7 };

    /// A stored type above the last becomes the last.
    CSLAction(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kAction; }
    int Synchronize() override;

    virtual float GetStartTime() const { return m_startTime; }
    virtual void SetStartTime(float time) { m_startTime = time; }
    virtual float GetEndTime() const { return m_endTime; }
    virtual void SetEndTime(float time) { m_endTime = time; }
    EActionType GetType() const { return m_type; }
    void SetType(EActionType type) { m_type = type; }

    PointerRange<CSLActionFCurve> GetAnimationList() const { return m_curves.Items(); }
    int GetAnimationCount() const { return m_curves.Count(); }
    CSLActionFCurve* ConnectAnimation(std::unique_ptr<CSLActionFCurve>&& curve) {
        return m_curves.Connect(std::move(curve));
    }
    virtual CSLActionFCurve* AddFCurve(EFCurveInterpolationType interpolation) {
        return m_curves.Add(*this, "DY_FCurve", interpolation);
    }
    virtual CSLActionFCurve* AddFCurve() { return AddFCurve(EFCurveInterpolationType::kConstant); }
    int RemoveAnimationAt(int index) { return m_curves.Remove(index); }
    int RemoveAnimation(const CSLActionFCurve* curve) { return m_curves.Remove(curve); }
    int ClearAnimations() { return m_curves.Clear(); }

    PointerRange<CSLStaticValue> GetStaticValueList() const { return m_staticValues.Items(); }
    int GetStaticValueCount() const { return m_staticValues.Count(); }
    CSLStaticValue* ConnectStaticValue(std::unique_ptr<CSLStaticValue>&& value) {
        return m_staticValues.Connect(std::move(value));
    }
    CSLStaticValue* AddStaticValue() { return m_staticValues.Add(*this, "QEL_StaticValues"); }
    int RemoveStaticValueAt(int index) { return m_staticValues.Remove(index); }
    int RemoveStaticValue(const CSLStaticValue* value) { return m_staticValues.Remove(value); }
    int ClearStaticValues() { return m_staticValues.Clear(); }

    CSLQELShapeReference* GetShapeReference() const { return m_shapeReference.Get(); }
    /// Destroys the one that it displaces.
    CSLQELShapeReference* ConnectShapeReference(std::unique_ptr<CSLQELShapeReference>&& reference) {
        return m_shapeReference.Replace(std::move(reference));
    }
    /// Removes the one that is there, with its template. Before version 6.0 it changes nothing, and returns that one.
    CSLQELShapeReference* AddShapeReference();
    /// The action only forgets the reference: the object lives as long as the action, and its template stays.
    int ClearShapeReference();

private:
    enum Parameter { kStartTime, kEndTime, kType };

    CSLFloatProxy m_startTime{Template(), kStartTime};
    CSLFloatProxy m_endTime{Template(), kEndTime};
    CSLEnumProxy<EActionType, static_cast<int>(EActionType::kLast)> m_type{Template(), kType};
    OwnedList<CSLActionFCurve> m_curves;
    OwnedList<CSLStaticValue> m_staticValues;
    OwnedSlot<CSLQELShapeReference> m_shapeReference;
    OwnedList<CSLQELShapeReference> m_forgottenReferences;
};

}  // namespace lanthorn
