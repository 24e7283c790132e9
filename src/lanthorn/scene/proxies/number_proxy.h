// The proxies of single numbers and truth values.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

inline constexpr double kProxyTolerance = 0.0001;

/// A parameter seen as a `T`. Floating-point proxies fit floating-point parameters and the others fit integer and
/// boolean ones; on any other parameter a proxy behaves as if unbound.
template <typename T, EElementType kType>
class NumberProxy final : public CSLAnimatableType {
public:
    NumberProxy() = default;
    NumberProxy(CdotQELTemplate* source, int index, double tolerance = kProxyTolerance)
        : m_tolerance(kIsFloating ? tolerance : 0) {
        Rebind(source, index);
    }

    EElementType Type() const override { return kType; }
    float GetFloatValue() const override { return Value() ? static_cast<float>(Get()) : 0.0f; }
    void SetFloatValue(float value) override { Set(Convert(value)); }

    /// A missing parameter unbinds the proxy. For the boolean and the int proxy that is no failure.
    int Connect(CdotQELTemplate* source, int index) override {
        const int status = Rebind(source, index);
        return kType == EElementType::kBool || kType == EElementType::kInt ? kOk : status;
    }

    /// An unbound boolean reads as true.
    T Get() const {
        const TinyVariant* value = Value();
        return value ? Convert(value->AsDouble()) : static_cast<T>(kType == EElementType::kBool);
    }
    void Set(T number) {
        if (TinyVariant* value = Value()) value->SetNumber(number);
    }

    operator T() const { return Get(); }
    NumberProxy& operator=(T number) {
        Set(number);
        return *this;
    }
    /// Copies the value, not the binding.
    NumberProxy& operator=(const NumberProxy& other) { return *this = other.Get(); }

    /// Within the tolerance; false while unbound. Any number compares as it is, so that `proxy == 1` does not also
    /// match the built-in comparison through the conversion to `T`.
    template <typename Number>
    requires std::is_arithmetic_v<Number>
    bool operator==(Number number) const {
        return Value() && std::fabs(static_cast<double>(Get()) - static_cast<double>(number)) <= m_tolerance;
    }
    bool operator==(const NumberProxy& other) const { return other.Value() && *this == other.Get(); }

private:
    static constexpr bool kIsFloating = std::is_floating_point_v<T>;

    static T Convert(double number) {
        if constexpr (kIsFloating || std::is_same_v<T, bool>) {
            return static_cast<T>(number);
        } else {
            return static_cast<T>(TruncateToInt64(number));
        }
    }

    TinyVariant* Value() const {
        CdotQELParam* parameter = ParameterReference();
        if (!parameter || !parameter->GetValue().IsNumber()) return nullptr;
        const EVariantType stored = parameter->GetValue().Type();
        const bool storesFloating = stored == EVariantType::kFloat || stored == EVariantType::kDouble;
        return storesFloating == kIsFloating ? &parameter->GetValue() : nullptr;
    }

    double m_tolerance = kIsFloating ? kProxyTolerance : 0;
};

using CSLBoolProxy = NumberProxy<bool, EElementType::kBool>;
using CSLByteProxy = NumberProxy<std::int8_t, EElementType::kByte>;
using CSLUByteProxy = NumberProxy<std::uint8_t, EElementType::kUByte>;
using CSLShortProxy = NumberProxy<std::int16_t, EElementType::kShort>;
using CSLIntProxy = NumberProxy<std::int32_t, EElementType::kInt>;
using CSLLongProxy = NumberProxy<std::int32_t, EElementType::kLong>;
using CSLULongProxy = NumberProxy<std::uint32_t, EElementType::kULong>;
using CSLFloatProxy = NumberProxy<float, EElementType::kFloat>;
using CSLDoubleProxy = NumberProxy<double, EElementType::kDouble>;

}  // namespace lanthorn
