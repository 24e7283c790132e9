/*
 * Stores a typed value in one word, which is a number, a short text, or a pointer to an array, a
 * longer text or a list of texts. The type decides how the word is read, and for the types that
 * can own storage a zero word means no content. Arrays of numbers get their block from Reserve,
 * and Resize then sets the count. The factories start from an empty value of the type and fill it
 * through the same setters that callers use.
 */
#include "lanthorn/fileio/templates/variant.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

using enum EVariantType;

// Integers go through 64 bits and then keep their low bits, so 300 as kUByte gives 44 and -1 as
// kUInt gives 4294967295. kInt and kLong take the default case.
double ConvertTo(EVariantType numberType, double value) {
    if (numberType == kDouble) return value;
    if (numberType == kFloat) return static_cast<float>(value);
    const std::int64_t whole = TruncateToInt64(value);
    switch (numberType) {
        case kByte: return static_cast<std::int8_t>(whole);
        case kUByte: return static_cast<std::uint8_t>(whole);
        case kShort: return static_cast<std::int16_t>(whole);
        // A boolean is truncated like an integer, not tested against zero: 0.5 becomes 0, and 2
        // stays 2.
        case kBool:
        case kUShort: return static_cast<std::uint16_t>(whole);
        case kUInt:
        case kULong: return static_cast<std::uint32_t>(whole);
        default: return static_cast<std::int32_t>(whole);
    }
}

// `Element` must be the type that arrays of `type` are stored as. Otherwise Elements gives an
// empty span, and the copy checks no bounds.
template <typename Element>
TinyVariant ArrayOf(EVariantType type, std::span<const Element> values, int secondType) {
    TinyVariant array(type, secondType);
    if (!std::in_range<int>(values.size()) || !array.Resize(static_cast<int>(values.size()))) throw std::bad_alloc();
    std::ranges::copy(values, array.Elements<Element>().begin());
    return array;
}

}  // namespace

// Expects the type to be set already and the word to be empty, as the copy constructor leaves
// them; it releases nothing itself.
void TinyVariant::CopyContent(const TinyVariant& other) {
    if (other.IsNumberArray()) {
        if (!other.m_word.array) return;
        const int count = other.m_word.array->count;
        if (!Resize(count)) throw std::bad_alloc();
        std::memcpy(m_word.array->Data(), other.m_word.array->Data(), count * variant_detail::ElementSize(m_type));
    } else if (IsString()) {
        SetText(other.Text());
    } else if (other.m_word.texts) {
        m_word.texts = new Texts(*other.m_word.texts);
    }
}

TinyVariant& TinyVariant::operator=(const TinyVariant& other) {
    // The copy is complete before the old content goes, so an allocation that throws leaves this
    // value unchanged.
    if (this != &other) *this = TinyVariant(other);
    return *this;
}

// Release calls this only for a word that is not zero. The type stays, so the value becomes the
// empty one of its type.
void TinyVariant::ReleaseContent() noexcept {
    if (IsNumberArray()) {
        PLX_free(m_word.array);
    } else if (IsString()) {
        if (!IsShortText()) ::operator delete(m_word.text);
    } else {
        delete m_word.texts;
    }
    // The bits of 0.0 are all zero, which reads as null through the pointer members; a later
    // Release then finds nothing to free.
    m_word = {};
}

TinyVariant TinyVariant::Number(EVariantType type, double value) {
    TinyVariant number(type);
    number.SetNumber(value);
    return number;
}

TinyVariant TinyVariant::String(TextView text) {
    TinyVariant string(kString);
    string.SetText(text);
    return string;
}

TinyVariant TinyVariant::StringArray(std::vector<std::string> texts) {
    TinyVariant array(kStringArray);
    // An empty list allocates nothing, and Strings reads the null word as an empty span.
    if (!texts.empty()) *array.MutableStrings() = std::move(texts);
    return array;
}

TinyVariant TinyVariant::IntArray(std::span<const std::int32_t> values, int secondType) {
    return ArrayOf(kIntArray, values, secondType);
}

TinyVariant TinyVariant::FloatArray(std::span<const float> values, int secondType) {
    return ArrayOf(kFloatArray, values, secondType);
}

int TinyVariant::Count() const {
    if (IsNumberArray()) return m_word.array ? m_word.array->count : 0;
    return m_type == kStringArray ? static_cast<int>(Strings().size()) : 1;
}

std::int32_t TinyVariant::AsInt() const {
    // A kUInt of 3000000000 comes out as -1294967296.
    return static_cast<std::int32_t>(TruncateToInt64(AsDouble()));
}

void TinyVariant::SetConverted(double value) {
    m_word.number = ConvertTo(m_type, value);
}

TextView TinyVariant::Text() const {
    if (!IsString()) return {};
    if (IsShortText())
        return TextView(std::string_view(ShortText() + 1, static_cast<unsigned char>(ShortText()[0]) >> 1));
    // A string without content gives an empty view that is not null, unlike the null view of other
    // types.
    return m_word.text ? TextView(std::string_view(m_word.text->Data(), m_word.text->length)) : TextView("");
}

void TinyVariant::SetText(TextView text) {
    if (!IsString()) return;
    // The text may be a view of the old one, which goes last.
    Word fresh;
    if (!text.empty() && text.size() <= kShortText) {
        // Three characters give a first byte of 7, and 7 >> 1 is 3 again. The other bytes start as
        // zero, which terminates the text: six characters take bytes 1 to 6 and leave byte 7 as
        // the NUL.
        char bytes[sizeof(Word)] = {static_cast<char>(text.size() << 1 | 1)};
        std::memcpy(bytes + 1, text.data(), text.size());
        std::memcpy(&fresh, bytes, sizeof(Word));
    } else if (!text.empty()) {
        fresh.text = static_cast<TextBlock*>(::operator new(sizeof(TextBlock) + text.size() + 1));
        fresh.text->length = text.size();
        std::memcpy(fresh.text->Data(), text.data(), text.size());
        fresh.text->Data()[text.size()] = '\0';
    }
    Release();
    m_word = fresh;
}

std::span<const std::string> TinyVariant::Strings() const {
    if (m_type != kStringArray || !m_word.texts) return {};
    return *m_word.texts;
}

std::vector<std::string>* TinyVariant::MutableStrings() {
    if (m_type != kStringArray) return nullptr;
    if (!m_word.texts) m_word.texts = new Texts();
    return m_word.texts;
}

bool TinyVariant::Reserve(int capacity) {
    if (!IsNumberArray() || capacity < 0) return false;
    // An array without a block has capacity 0, so reserving 0 succeeds and still leaves the
    // pointer null.
    if (capacity <= Capacity()) return true;

    const std::size_t bytes = sizeof(NumberArray) + capacity * variant_detail::ElementSize(m_type);
    // The result is kept apart until it is known to be good, because a failed reallocation leaves
    // the old block in use.
    void* grown = PLX_realloc(m_word.array, bytes);
    if (!grown) return false;
    // Only a first block needs its head constructed; a grown one brings its counts along.
    if (!m_word.array) grown = ::new (grown) NumberArray;
    m_word.array = static_cast<NumberArray*>(grown);
    m_word.array->capacity = capacity;
    return true;
}

bool TinyVariant::Resize(int count) {
    if (!Reserve(count)) return false;
    NumberArray* array = m_word.array;
    if (!array) return true;
    const std::size_t elementSize = variant_detail::ElementSize(m_type);
    // Only elements never in use are zeroed. After sizes 5, 2 and then 8, elements 5 to 7 are set
    // to 0, while 2 to 4 show their earlier values again.
    if (count > array->initialised) {
        std::memset(static_cast<char*>(array->Data()) + array->initialised * elementSize, 0,
                    (count - array->initialised) * elementSize);
        array->initialised = count;
    }
    array->count = count;
    return true;
}

bool DYAllocateVariantArray(TinyVariant* value, int count) {
    // Building a separate value drops the old elements, which Resize would keep, and leaves
    // `*value` as it was on failure.
    TinyVariant fresh(value->Type(), value->SecondType());
    if (!fresh.Resize(count)) return false;
    *value = std::move(fresh);
    return true;
}

}  // namespace lanthorn
