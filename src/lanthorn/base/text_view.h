#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lanthorn {

/// The type of text arguments: a string view that can also be made from a null pointer, which the toolkit uses
/// for "no text". Null reads as empty; `IsNull` tells the two apart.
class TextView : public std::string_view {
public:
    constexpr TextView() = default;
    constexpr TextView(std::nullptr_t) {}
    constexpr TextView(const char* text) : std::string_view(text ? std::string_view(text) : std::string_view()) {}
    constexpr TextView(std::string_view text) : std::string_view(text) {}
    TextView(const std::string& text) : std::string_view(text) {}

    constexpr bool IsNull() const { return data() == nullptr; }
    constexpr bool Contains(std::string_view part) const { return find(part) != npos; }

    /// The text without the prefix, or all of it when it starts differently.
    constexpr TextView WithoutPrefix(std::string_view prefix) const {
        return starts_with(prefix) ? TextView(substr(prefix.size())) : *this;
    }

    /// Without spaces, tabs and line ends at either end.
    constexpr TextView Trimmed() const {
        constexpr std::string_view kBlanks = " \t\r\n";
        const std::size_t first = find_first_not_of(kBlanks);
        return first == npos ? substr(size()) : substr(first, find_last_not_of(kBlanks) - first + 1);
    }

    /// Only "A" to "Z" are folded, whatever the locale.
    constexpr bool EqualsIgnoringCase(std::string_view other) const {
        constexpr auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (size() != other.size()) return false;
        for (std::size_t i = 0; i < size(); ++i) {
            if (fold((*this)[i]) != fold(other[i])) return false;
        }
        return true;
    }
};

/// The texts one after the other: `Join("MDL-", model->GetName())`.
template <typename... Texts>
std::string Join(const Texts&... texts) {
    std::string joined;
    (joined.append(TextView(texts)), ...);
    return joined;
}

}  // namespace lanthorn
