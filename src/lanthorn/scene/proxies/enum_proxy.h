// The proxies of enumerations, which files store either as a number or as a name.
#pragma once

#include "lanthorn/scene/proxies/enum_dictionary.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// An enumeration in an integer parameter. An f-curve cannot drive it outside 0 to `kMax`; a file or a setter can.
template <typename Enum, int kMax>
class CSLEnumProxy final : public CSLAnimatableType {
public:
    CSLEnumProxy(CdotQELTemplate* source, int index) { Connect(source, index); }

    EElementType Type() const override { return EElementType::kEnum; }
    float GetFloatValue() const override { return m_number.GetFloatValue(); }
    void SetFloatValue(float value) override {
        if (value >= 0 && value <= kMax) m_number.SetFloatValue(value);
    }
    int Connect(CdotQELTemplate* source, int index) override {
        Rebind(source, index);
        return m_number.Connect(source, index);
    }

    Enum Get() const { return static_cast<Enum>(m_number.Get()); }
    void Set(Enum value) { m_number = static_cast<int>(value); }

    operator Enum() const { return Get(); }
    CSLEnumProxy& operator=(Enum value) {
        Set(value);
        return *this;
    }

private:
    CSLIntProxy m_number;
};

/// An enumeration in a text parameter. A text that is none of the names reads as `kLast` + 1, and a value without
/// a name is not stored.
template <typename Enum, int kLast>
class CSLStrEnumProxy final : public CSLAnimatableType {
public:
    /// The dictionary must outlive the proxy.
    CSLStrEnumProxy(const CEnumDictionary<Enum, kLast>& names, CdotQELTemplate* source, int index) : m_names(names) {
        Rebind(source, index);
    }

    EElementType Type() const override { return EElementType::kStringEnum; }
    float GetFloatValue() const override { return static_cast<float>(Get()); }
    void SetFloatValue(float value) override {
        if (value >= 0 && value < kLast + 1) Set(static_cast<Enum>(static_cast<int>(value)));
    }
    int Connect(CdotQELTemplate* source, int index) override {
        Rebind(source, index);
        return kOk;
    }

    /// Whether the text is one of the names.
    bool IsValid() const { return m_names.IsValid(Get()); }
    Enum Get() const { return GetOr(static_cast<Enum>(kLast + 1)); }
    Enum GetOr(Enum fallback) const {
        const CdotQELParam* parameter = ParameterReference();
        return parameter ? m_names.ToEnum(parameter->GetValue().Text()).value_or(fallback) : fallback;
    }
    void Set(Enum value) {
        CdotQELParam* parameter = ParameterReference();
        if (parameter && m_names.IsValid(value)) parameter->GetValue().SetText(m_names.ToText(value));
    }

    operator Enum() const { return Get(); }
    CSLStrEnumProxy& operator=(Enum value) {
        Set(value);
        return *this;
    }

private:
    const CEnumDictionary<Enum, kLast>& m_names;
};

}  // namespace lanthorn
