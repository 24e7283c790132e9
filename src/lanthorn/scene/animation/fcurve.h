// F-curves: the keys that animate one parameter over time.
#pragma once

#include <limits>
#include <variant>

#include "lanthorn/scene/animation/fcurve_keys.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/array_proxy.h"

namespace lanthorn {

/// The keys of a "DY_FCurve" template and their evaluation. The kind of key is fixed for the life of the curve, and
/// the keys are expected in ascending time: nothing sorts them.
class CSLBaseFCurve : public CSLTemplate {
public:
    enum Parameter { kObjectName, kTargetName, kInterpolation, kChannelCount, kValuesPerKey, kKeyCount, kKeys };

    template <typename Key>
    using KeyList = CSLArrayProxy<Key, float, sizeof(Key) / sizeof(float)>;

    /// `interpolation` counts when the template names none. Stored keys of another layout, such as those of a curve
    /// with several channels, stay in the template as they were read; the curve then has no keys and takes none.
    CSLBaseFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveInterpolationType interpolation);

    int Synchronize() override;
    int EvaluateFCurves(float time) override { return Evaluate(time); }
    /// Sets the parameter to the value at that time; outside the keys that is the first or the last key's. Does
    /// nothing when the time is within 0.0001 of the one before, even if the keys have changed. Always returns 0.
    int Evaluate(float time);

    /// Null until connected, and once the parameter is gone.
    CSLAnimatableType* GetParameter() const { return m_parameter.Get(); }
    /// Null when the curve has a parameter already.
    CSLAnimatableType* ConnectParameter(CSLAnimatableType* parameter);

    EFCurveInterpolationType GetInterpolationType() const {
        return static_cast<EFCurveInterpolationType>(m_keys.index());
    }

    /// Each is null when the curve is of another kind.
    KeyList<CSLConstantKey>* GetConstantKeyList() { return KeysOf<CSLConstantKey>(); }
    KeyList<CSLLinearKey>* GetLinearKeyList() { return KeysOf<CSLLinearKey>(); }
    KeyList<CSLHermiteKey>* GetHermiteKeyList() { return KeysOf<CSLHermiteKey>(); }
    KeyList<CSLBezierKey>* GetBezierKeyList() { return KeysOf<CSLBezierKey>(); }
    KeyList<CSLCubicKey>* GetCubicKeyList() { return KeysOf<CSLCubicKey>(); }
    CSLConstantKey* GetConstantKeyListPtr() const { return FirstKey<CSLConstantKey>(); }
    CSLLinearKey* GetLinearKeyListPtr() const { return FirstKey<CSLLinearKey>(); }
    CSLHermiteKey* GetHermiteKeyListPtr() const { return FirstKey<CSLHermiteKey>(); }
    CSLBezierKey* GetBezierKeyListPtr() const { return FirstKey<CSLBezierKey>(); }
    CSLCubicKey* GetCubicKeyListPtr() const { return FirstKey<CSLCubicKey>(); }
    /// 8 when the other curve is of another kind, 4 when this one cannot take the keys.
    int AppendKeysOf(const CSLBaseFCurve& other);

    int GetKeyCount() const;
    /// 0 for an index out of range.
    float GetKeyTime(int index) const;
    /// The last key that is not after the time; -1 when there is none.
    int FindKeyIndex(float time) const;
    /// The values of that key and of the next. Where there is no such key the nearest stands in; 0 without keys.
    float GetKeyValueAt(float time) const { return NearestKeyValue(FindKeyIndex(time)); }
    float GetNextKeyValue(float time) const { return NearestKeyValue(FindKeyIndex(time) + 1); }

protected:
    Link<CSLAnimatableType> m_parameter;

private:
    template <typename Key>
    KeyList<Key>* KeysOf() {
        return std::get_if<KeyList<Key>>(&m_keys);
    }
    template <typename Key>
    Key* FirstKey() const {
        const auto* keys = std::get_if<KeyList<Key>>(&m_keys);
        return keys ? keys->ArrayPtr() : nullptr;
    }

    int ValuesPerKey() const;
    void StoreLayout();
    float NearestKeyValue(int index) const;

    /// In the order of `EFCurveInterpolationType`.
    std::variant<KeyList<CSLConstantKey>, KeyList<CSLLinearKey>, KeyList<CSLHermiteKey>, KeyList<CSLBezierKey>,
                 KeyList<CSLCubicKey>>
        m_keys;
    bool m_hasForeignLayout = false;
    /// Where the last evaluation ended, and so where the next search starts.
    int m_lastKey = 0;
    float m_lastTime = std::numeric_limits<float>::quiet_NaN();
};

/// An f-curve that belongs to the object which it animates.
class CSLFCurve : public CSLBaseFCurve {
public:
    /// `type` counts when the template names none.
    CSLFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveType type,
              EFCurveInterpolationType interpolation);

    ETemplateType Type() const override { return ETemplateType::kFCurve; }
    int Synchronize() override;

    EFCurveType GetFCurveType() const { return m_type; }
    static const auto& GetFCurveTypeDictionary() { return kFCurveTypeNames; }
    /// The name of the type or, for `kParameter`, that of the template parameter which the curve drives; while it
    /// drives none, the name that it was loaded or created under.
    TextView GetParameterName() const;

private:
    EFCurveType m_type;
};

/// An f-curve of an action. It names what it animates by a path from the action's model, such as
/// "arm.kine.local.posx", and drives nothing until it is given a parameter.
class CSLActionFCurve : public CSLBaseFCurve {
public:
    using CSLBaseFCurve::CSLBaseFCurve;

    ETemplateType Type() const override { return ETemplateType::kActionFCurve; }
    int Synchronize() override;

    TextView GetParameterQELPath() const { return StoredText(kTargetName); }
    void SetParameterQELPath(TextView path) { StoreText(kTargetName, path); }
    bool GetActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    /// Unlike `ConnectParameter`, replaces the parameter.
    void SetParameter(CSLAnimatableType* parameter) { m_parameter = parameter; }

private:
    /// Files keep the flag, as "1" or "0", where other curves name their object.
    bool m_active = StoredText(kObjectName) != "0";
};

}  // namespace lanthorn
