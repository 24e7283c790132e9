// What the shape animations of all file versions are made of: key shapes, and one curve that blends them.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// The part of a shape animation that does not depend on the class of its key shapes.
class ShapeAnimationBase : public CSLTemplate {
public:
    static constexpr int kMaxKeyIndex = 65535;

    /// `interpolation` counts only when the template names none.
    ShapeAnimationBase(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                       EFCurveInterpolationType interpolation);
    ~ShapeAnimationBase() override;

    /// The number behind the last "-" of a key shape's instance name; nothing without one, or when it is too large.
    static std::optional<int> KeyIndexOf(TextView instanceName);

    EFCurveInterpolationType GetInterpolationType() const {
        return m_interpolation.GetOr(EFCurveInterpolationType::kLinear);
    }

    /// The weight curve, or null.
    CSLFCurve* GetFCurve() const { return m_weightCurve.Get(); }
    /// Makes it the weight curve and takes on its interpolation. Refuses when there is one.
    CSLFCurve* ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve) override;
    /// The weight curve, which is made when there is none.
    CSLFCurve* CreateFCurve();
    using CSLTemplate::CreateFCurve;

protected:
    /// Both ask the scene's `AllowPadding`.
    bool AllowEmptySlots(int count) const;
    bool AllowFilledKey() const;
    /// Names the template and writes the count and the weight curve.
    void SynchronizeOwnParts(int keyCount);
    static void AppendKeyIndex(CSLTemplate& key, int index);

private:
    enum Parameter { kInterpolation, kKeyCount };

    CSLStrEnumProxy<EFCurveInterpolationType, 4> m_interpolation{kInterpolationNames, Template(), kInterpolation};
    OwnedSlot<CSLFCurve> m_weightCurve;
};

/// Key shapes by their index. A file may leave indexes out: those slots are null until `Fix` fills them.
template <typename Shape>
class KeyShapeAnimation : public ShapeAnimationBase {
public:
    /// As an index: behind the last key.
    static constexpr int kAppend = -1;

    using ShapeAnimationBase::ShapeAnimationBase;

    int Fix() override {
        const int status = TraceFailure(CSLTemplate::Fix(), "CSLTemplate::Fix");
        for (std::unique_ptr<Shape>& key : m_keys) {
            if (key) continue;
            if (!AllowFilledKey()) break;
            key = AddShape();
        }
        return status;
    }

    PointerRange<Shape> GetShapeList() const { return m_keys; }
    int GetShapeCount() const { return static_cast<int>(m_keys.size()); }

    /// An indexed shape on a new template, for `ConnectShape`. Null when the file's version lacks the type.
    virtual std::unique_ptr<Shape> AddShape() = 0;

    /// A negative index appends. Refuses when the slot is taken or lies beyond `kMaxKeyIndex`.
    Shape* ConnectShape(std::unique_ptr<Shape>&& shape, int index) {
        if (index < 0) index = GetShapeCount();
        if (!shape || index > kMaxKeyIndex || GetShapeList()[index]) return nullptr;
        if (!AllowEmptySlots(index - GetShapeCount())) return nullptr;
        if (index >= GetShapeCount()) m_keys.resize(index + 1);
        m_keys[index] = std::move(shape);
        return m_keys[index].get();
    }

    Shape* AppendShape() { return InsertShape(kAppend); }
    /// A new key in front of the one at the index; an index out of range appends.
    Shape* InsertShape(int index) {
        std::unique_ptr<Shape> shape = GetShapeCount() <= kMaxKeyIndex ? AddShape() : nullptr;
        if (!shape) return nullptr;
        return m_keys.insert(HasSlot(index) ? m_keys.begin() + index : m_keys.end(), std::move(shape))->get();
    }

    /// Later keys move down. 16 when there is no such slot or shape.
    int RemoveShape(int index) {
        if (!HasSlot(index)) return kBadArgument;
        if (m_keys[index]) m_keys[index]->DeleteTemplates();
        m_keys.erase(m_keys.begin() + index);
        return kOk;
    }
    int RemoveShape(const Shape* shape) {
        if (!shape) return kBadArgument;
        const auto key = std::ranges::find(m_keys, shape, &std::unique_ptr<Shape>::get);
        return RemoveShape(static_cast<int>(key - m_keys.begin()));
    }
    int ClearShapes() {
        OwnedList<Shape> removed;
        for (std::unique_ptr<Shape>& key : m_keys) removed.Connect(std::move(key));
        m_keys.clear();
        return removed.Clear();
    }

protected:
    /// All of `Synchronize`; a key that fails is traced as `keyOperation`. Keys behind an empty slot keep their index.
    int SynchronizeWithKeys(const char* keyOperation) {
        SyncSteps steps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
        for (int index = 0; index < GetShapeCount(); ++index) {
            if (!m_keys[index]) continue;
            steps.Then(m_keys[index].get(), keyOperation);
            AppendKeyIndex(*m_keys[index], index);
        }
        SynchronizeOwnParts(GetShapeCount());
        return steps.Status();
    }

private:
    bool HasSlot(int index) const { return index >= 0 && index < GetShapeCount(); }

    std::vector<std::unique_ptr<Shape>> m_keys;
};

}  // namespace lanthorn
