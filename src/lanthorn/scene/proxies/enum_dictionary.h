#pragma once

#include <array>
#include <optional>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The names under which files store the values 0 to `kLast` of an enumeration.
template <typename Enum, int kLast>
struct CEnumDictionary {
    std::array<const char*, kLast + 1> names;

    static constexpr bool IsValid(Enum value) { return static_cast<unsigned>(value) <= kLast; }

    /// The comparison is exact.
    constexpr std::optional<Enum> ToEnum(TextView text) const {
        for (int value = 0; value <= kLast; ++value) {
            if (text == names[value]) return static_cast<Enum>(value);
        }
        return std::nullopt;
    }

    constexpr std::optional<Enum> ToEnumIgnoringCase(TextView text) const {
        for (int value = 0; value <= kLast; ++value) {
            if (text.EqualsIgnoringCase(names[value])) return static_cast<Enum>(value);
        }
        return std::nullopt;
    }

    /// Null for a value without a name.
    constexpr TextView ToText(Enum value) const { return IsValid(value) ? names[static_cast<int>(value)] : nullptr; }
};

}  // namespace lanthorn
