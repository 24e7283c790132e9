#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lanthorn/base/arena.h"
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

/// The types that the elements of an array of numbers are stored as, each once, the most frequent first.
template <typename... Elements>
struct ElementTypeList {};
using ArrayElementTypes =
    ElementTypeList<float, std::int32_t, double, std::uint32_t, std::int16_t, std::uint16_t, std::int8_t, std::uint8_t>;

namespace variant_detail {

template <typename Element, typename... Elements>
constexpr int IndexIn(ElementTypeList<Elements...>) {
    int index = 0;
    const bool found = ((std::is_same_v<Element, Elements> || (++index, false)) || ...);
    return found ? index : -1;
}

/// Where in `ArrayElementTypes` the element type of each array type is: booleans are 16 bits wide, longs 32.
inline constexpr std::array<int, 11> kElementOfArray = {
    IndexIn<std::int16_t>(ArrayElementTypes()),  IndexIn<std::int8_t>(ArrayElementTypes()),
    IndexIn<std::uint8_t>(ArrayElementTypes()),  IndexIn<std::int16_t>(ArrayElementTypes()),
    IndexIn<std::uint16_t>(ArrayElementTypes()), IndexIn<std::int32_t>(ArrayElementTypes()),
    IndexIn<std::uint32_t>(ArrayElementTypes()), IndexIn<float>(ArrayElementTypes()),
    IndexIn<double>(ArrayElementTypes()),        IndexIn<std::int32_t>(ArrayElementTypes()),
    IndexIn<std::uint32_t>(ArrayElementTypes()),
};

template <typename... Elements>
constexpr ElementTypeList<const Elements...> ConstOf(ElementTypeList<Elements...>) {
    return {};
}

/// -1 unless the type is an array of numbers.
constexpr int ElementOf(EVariantType type) {
    const int slot = static_cast<int>(type) - static_cast<int>(EVariantType::kBoolArray);
    return slot >= 0 && slot < static_cast<int>(kElementOfArray.size()) ? kElementOfArray[slot] : -1;
}

template <typename... Elements>
constexpr std::array<std::size_t, sizeof...(Elements)> SizesOf(ElementTypeList<Elements...>) {
    return {sizeof(Elements)...};
}

/// The bytes of an element of an array of that type; 0 for any other type.
constexpr std::size_t ElementSize(EVariantType type) {
    return ElementOf(type) < 0 ? 0 : SizesOf(ArrayElementTypes())[ElementOf(type)];
}

static_assert(ElementSize(EVariantType::kBoolArray) == 2 && ElementSize(EVariantType::kByteArray) == 1 &&
              ElementSize(EVariantType::kUByteArray) == 1 && ElementSize(EVariantType::kShortArray) == 2 &&
              ElementSize(EVariantType::kUShortArray) == 2 && ElementSize(EVariantType::kIntArray) == 4 &&
              ElementSize(EVariantType::kUIntArray) == 4 && ElementSize(EVariantType::kFloatArray) == 4 &&
              ElementSize(EVariantType::kDoubleArray) == 8 && ElementSize(EVariantType::kLongArray) == 4 &&
              ElementSize(EVariantType::kULongArray) == 4 && ElementSize(EVariantType::kString) == 0 &&
              ElementSize(EVariantType::kPointer) == 0);
static_assert(std::ranges::none_of(kElementOfArray, [](int element) { return element < 0; }),
              "every array type stores one of the element types");

}  // namespace variant_detail

/// The typed value of a template parameter: a number, an array of numbers, a text or a list of texts.
///
/// A variant owns its storage, so a copy is deep and a move is cheap. Files put any type anywhere, so every
/// accessor is safe on every type: a value of another kind reads as 0 or empty, and ignores writes.
///
/// A number, and a text of up to `kShortText` characters, are held in place; a longer text or an array is held on
/// the heap, and a list of texts in the arena of a load while one serves the thread, each only once it has content. A
/// view of a text is valid until its variant changes, moves or dies.
class TinyVariant {
public:
    TinyVariant() = default;
    /// The zero of the type: 0, the empty text or an empty array.
    explicit TinyVariant(EVariantType type, int secondType = 0) : m_type(type), m_secondType(secondType) {}
    TinyVariant(const TinyVariant& other) : m_type(other.m_type), m_secondType(other.m_secondType) {
        if (other.HoldsOnHeap()) {
            CopyContent(other);
        } else {
            m_word = other.m_word;
        }
    }
    TinyVariant(TinyVariant&& other) noexcept
        : m_type(other.m_type), m_secondType(other.m_secondType), m_word(std::exchange(other.m_word, {})) {}
    TinyVariant& operator=(const TinyVariant& other);
    TinyVariant& operator=(TinyVariant&& other) noexcept {
        if (this != &other) {
            Release();
            m_type = other.m_type;
            m_secondType = other.m_secondType;
            m_word = std::exchange(other.m_word, {});
        }
        return *this;
    }
    ~TinyVariant() { Release(); }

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
    double AsDouble() const { return IsNumber() ? m_word.number : 0.0; }
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    /// The low 32 bits of the truncated number.
    std::int32_t AsInt() const;
    bool AsBool() const { return AsDouble() != 0; }
    /// Keeps the type: an integer takes the low bits of the truncated value, and a boolean is 16 bits wide.
    void SetNumber(double value) {
        // Most numbers of a scene are floats.
        if (m_type == EVariantType::kFloat) {
            m_word.number = static_cast<float>(value);
        } else if (IsNumber()) {
            SetConverted(value);
        }
    }

    /// Null unless the value is a string. The view is terminated.
    TextView Text() const;
    void SetText(TextView text);

    std::span<const std::string> Strings() const;
    /// Null unless the value is a list of texts.
    std::vector<std::string>* MutableStrings();

    /// Whether this is an array of `Element`. Booleans are stored as `std::int16_t`, longs as 32-bit integers.
    template <typename Element>
    bool IsArrayOf() const {
        constexpr int kElement = variant_detail::IndexIn<std::remove_const_t<Element>>(ArrayElementTypes());
        return kElement >= 0 && variant_detail::ElementOf(m_type) == kElement;
    }

    /// The elements in place; empty unless `IsArrayOf<Element>`.
    template <typename Element>
    std::span<Element> Elements() {
        return IsArrayOf<Element>() ? ElementsOf<Element>() : std::span<Element>();
    }
    template <typename Element>
    std::span<const Element> Elements() const {
        return IsArrayOf<Element>() ? ElementsOf<Element>() : std::span<Element>();
    }

    /// Calls `visit` with the elements in place, a `std::span` of whichever of `ArrayElementTypes` they are; not
    /// at all unless the value is an array of numbers.
    template <typename Visitor>
    void VisitElements(Visitor&& visit) {
        VisitAs(visit, ArrayElementTypes());
    }
    template <typename Visitor>
    void VisitElements(Visitor&& visit) const {
        VisitAs(visit, variant_detail::ConstOf(ArrayElementTypes()));
    }

    /// How many elements an array of numbers can take without moving.
    int Capacity() const { return m_word.array ? m_word.array->capacity : 0; }
    /// Makes room for exactly that many elements unless there is room already. False, with nothing changed, when
    /// the value is no array of numbers, the count is negative or there is no memory.
    bool Reserve(int capacity);
    /// Reserves as needed and fails likewise. Elements that were never in use are 0; a shrink keeps the rest.
    bool Resize(int count);
    /// The reserved room behind the elements, unset, for filling from its front before `Commit` takes in what was
    /// filled: so an array that is about to be overwritten is not zeroed first. Empty unless `IsArrayOf<Element>`.
    template <typename Element>
    std::span<Element> SpareRoom() {
        if (!IsArrayOf<Element>() || !m_word.array) return {};
        NumberArray& array = *m_word.array;
        return {static_cast<Element*>(array.Data()) + array.count,
                static_cast<std::size_t>(array.capacity - array.count)};
    }
    /// Adds the first `filled` elements of the spare room, which must all have been set, to the array.
    void Commit(int filled) {
        if (!IsNumberArray() || !m_word.array || filled <= 0) return;
        NumberArray& array = *m_word.array;
        array.count += std::min(filled, array.capacity - array.count);
        array.initialised = std::max(array.initialised, array.count);
    }

private:
    /// The head of an array's block; the elements follow it.
    struct alignas(std::max_align_t) NumberArray {
        int count = 0;
        /// The elements from here to the capacity are unset, so that spare room costs no memory until it is used.
        int initialised = 0;
        int capacity = 0;

        void* Data() { return this + 1; }
    };
    /// The longest text that is held in place: its length, its characters and a NUL fill the word.
    static constexpr std::size_t kShortText = 6;
    static_assert(std::endian::native == std::endian::little, "a pointer to a block leaves the first byte even");

    /// The head of a text's block; the characters and a NUL follow it.
    struct TextBlock {
        std::size_t length;

        char* Data() { return reinterpret_cast<char*>(this + 1); }
    };
    /// A list of texts is a step of the load's arena, as the template that holds it is.
    struct Texts : std::vector<std::string>, ThreadArenaStorage {};

    /// Which member is in use follows from the type; a heap member is null while there is no content.
    union Word {
        constexpr Word() : number(0.0) {}

        double number;
        NumberArray* array;
        TextBlock* text;
        Texts* texts;
    };

    template <typename Element>
    std::span<Element> ElementsOf() const {
        if (!m_word.array) return {};
        return {static_cast<Element*>(m_word.array->Data()), static_cast<std::size_t>(m_word.array->count)};
    }
    template <typename Visitor, typename... Elements>
    void VisitAs(Visitor& visit, ElementTypeList<Elements...>) const {
        const int element = variant_detail::ElementOf(m_type);
        int index = 0;
        static_cast<void>(((element == index++ && (visit(ElementsOf<Elements>()), true)) || ...));
    }

    bool HoldsOnHeap() const { return !IsNumber() && m_type <= EVariantType::kStringArray; }
    /// For a string: its first byte is odd, and holds the length above the lowest bit.
    const char* ShortText() const { return reinterpret_cast<const char*>(&m_word); }
    bool IsShortText() const { return (ShortText()[0] & 1) != 0; }
    void CopyContent(const TinyVariant& other);
    void SetConverted(double value);
    /// Numbers, and values without content, hold nothing to release.
    void Release() noexcept {
        if (HoldsOnHeap() && m_word.array) ReleaseContent();
    }
    void ReleaseContent() noexcept;

    EVariantType m_type = EVariantType::kBool;
    std::int32_t m_secondType = 0;
    Word m_word;
};

/// Gives an array of numbers new, zero-filled storage for `count` elements. False as for `TinyVariant::Resize`.
bool DYAllocateVariantArray(TinyVariant* value, int count);

}  // namespace lanthorn
