#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "lanthorn/base/memory.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The type codes of parameter values. The array of a scalar type has that type's code plus 11.
enum class EVariantType : std::int32_t {
    kBool = 0,
    kByte,
    kUByte,
    kShort,
    kUShort,
    kInt,
    kUInt,
    kFloat,
    kDouble,
    kLong,
    kULong,
    kBoolArray = 11,
    kByteArray,
    kUByteArray,
    kShortArray,
    kUShortArray,
    kIntArray,
    kUIntArray,
    kFloatArray,
    kDoubleArray,
    kLongArray,
    kULongArray,
    kString = 22,
    kStringArray = 23,
    /// A value whose type is not decided yet; it holds nothing.
    kPointer = 24,
};

/// The typed value of a template parameter: a number, an array of numbers, a text or a list of texts.
///
/// A variant owns its storage, so a copy is deep and a move is cheap. Files put any type anywhere, so every
/// accessor is safe on every type: a value of another kind reads as 0 or empty, and ignores writes.
class TinyVariant {
public:
    TinyVariant() = default;
    /// The zero of the type: 0, the empty text or an empty array.
    explicit TinyVariant(EVariantType type, int secondType = 0);

    static TinyVariant Bool(bool value) { return Number(EVariantType::kBool, value); }
    static TinyVariant Int(std::int32_t value) { return Number(EVariantType::kInt, value); }
    static TinyVariant Float(float value) { return Number(EVariantType::kFloat, value); }
    static TinyVariant Number(EVariantType type, double value);
    static TinyVariant String(TextView text);
    static TinyVariant StringArray(std::vector<std::string> texts);
    static TinyVariant IntArray(std::span<const std::int32_t> values, int secondType = 0);
    static TinyVariant FloatArray(std::span<const float> values, int secondType = 0);

    EVariantType Type() const { return m_type; }
    bool IsNumber() const { return m_type <= EVariantType::kULong; }
    bool IsNumberArray() const { return !IsNumber() && m_type <= EVariantType::kULongArray; }
    bool IsString() const { return m_type == EVariantType::kString; }

    /// Travels with the value. For an array in a COLLADA document it is the number of values on a line.
    int SecondType() const { return m_secondType; }
    void SetSecondType(int secondType) { m_secondType = secondType; }

    /// The number of elements of an array or a list of texts; 1 for everything else.
    int Count() const;

    /// Every number type fits a double exactly.
    double AsDouble() const { return IsNumber() ? std::get<double>(m_value) : 0.0; }
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    /// The low 32 bits of the truncated number.
    std::int32_t AsInt() const;
    bool AsBool() const { return AsDouble() != 0; }
    /// Keeps the type: an integer takes the low bits of the truncated value, and a boolean is 16 bits wide.
    void SetNumber(double value);

    /// Null unless the value is a string. The view is terminated.
    TextView Text() const;
    void SetText(TextView text);

    std::span<const std::string> Strings() const;
    /// Null unless the value is a list of texts.
    std::vector<std::string>* MutableStrings() { return std::get_if<std::vector<std::string>>(&m_value); }

    /// Whether this is an array of `Element`. Booleans are stored as `std::int16_t`, longs as 32-bit integers.
    template <typename Element>
    bool IsArrayOf() const;

    /// The elements in place; empty unless `IsArrayOf<Element>`.
    template <typename Element>
    std::span<Element> Elements() {
        return IsArrayOf<Element>() ? std::get<NumberArray>(m_value).As<Element>() : std::span<Element>();
    }
    template <typename Element>
    std::span<const Element> Elements() const {
        return IsArrayOf<Element>() ? std::get<NumberArray>(m_value).As<Element>() : std::span<Element>();
    }

    /// How many elements an array of numbers can take without moving.
    int Capacity() const;
    /// Makes room for exactly that many elements unless there is room already. False, with nothing changed, when
    /// the value is no array of numbers, the count is negative or there is no memory.
    bool Reserve(int capacity);
    /// Reserves as needed and fails likewise. Elements that were never in use are 0; a shrink keeps the rest.
    bool Resize(int count);

private:
    struct NumberArray {
        explicit NumberArray(std::size_t bytesPerElement) : elementSize(bytesPerElement) {}
        NumberArray(const NumberArray& other);
        NumberArray(NumberArray&& other) noexcept;
        NumberArray& operator=(NumberArray other) noexcept;

        template <typename Element>
        std::span<Element> As() const {
            return {static_cast<Element*>(data.get()), static_cast<std::size_t>(count)};
        }

        PLXBlock<void> data;
        std::size_t elementSize;
        int count = 0;
        /// The elements from here to the capacity are unset, so that spare room costs no memory until it is used.
        int initialised = 0;
        int capacity = 0;
    };

    EVariantType m_type = EVariantType::kBool;
    std::int32_t m_secondType = 0;
    std::variant<double, NumberArray, std::string, std::vector<std::string>> m_value;
};

template <typename Element>
bool TinyVariant::IsArrayOf() const {
    using enum EVariantType;
    using Stored = std::remove_const_t<Element>;
    switch (m_type) {
        case kByteArray: return std::is_same_v<Stored, std::int8_t>;
        case kUByteArray: return std::is_same_v<Stored, std::uint8_t>;
        case kBoolArray:
        case kShortArray: return std::is_same_v<Stored, std::int16_t>;
        case kUShortArray: return std::is_same_v<Stored, std::uint16_t>;
        case kIntArray:
        case kLongArray: return std::is_same_v<Stored, std::int32_t>;
        case kUIntArray:
        case kULongArray: return std::is_same_v<Stored, std::uint32_t>;
        case kFloatArray: return std::is_same_v<Stored, float>;
        case kDoubleArray: return std::is_same_v<Stored, double>;
        default: return false;
    }
}

/// Gives an array of numbers new, zero-filled storage for `count` elements. False as for `TinyVariant::Resize`.
bool DYAllocateVariantArray(TinyVariant* value, int count);

}  // namespace lanthorn
