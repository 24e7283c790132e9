#include "lanthorn/fileio/templates/variant.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

using enum EVariantType;

std::size_t ElementSize(EVariantType arrayType) {
    switch (arrayType) {
        case kByteArray:
        case kUByteArray: return 1;
        case kBoolArray:
        case kShortArray:
        case kUShortArray: return 2;
        case kDoubleArray: return 8;
        default: return 4;
    }
}

double ConvertTo(EVariantType numberType, double value) {
    if (numberType == kDouble) return value;
    if (numberType == kFloat) return static_cast<float>(value);
    const std::int64_t whole = TruncateToInt64(value);
    switch (numberType) {
        case kByte: return static_cast<std::int8_t>(whole);
        case kUByte: return static_cast<std::uint8_t>(whole);
        case kShort: return static_cast<std::int16_t>(whole);
        case kBool:
        case kUShort: return static_cast<std::uint16_t>(whole);
        case kUInt:
        case kULong: return static_cast<std::uint32_t>(whole);
        default: return static_cast<std::int32_t>(whole);
    }
}

template <typename Element>
TinyVariant ArrayOf(EVariantType type, std::span<const Element> values, int secondType) {
    TinyVariant array(type, secondType);
    if (!std::in_range<int>(values.size()) || !array.Resize(static_cast<int>(values.size()))) throw std::bad_alloc();
    std::ranges::copy(values, array.Elements<Element>().begin());
    return array;
}

}  // namespace

TinyVariant::NumberArray::NumberArray(const NumberArray& other)
    : elementSize(other.elementSize), count(other.count), initialised(count), capacity(count) {
    if (count == 0) return;
    data.reset(PLX_realloc(nullptr, count * elementSize));
    if (!data) throw std::bad_alloc();
    std::memcpy(data.get(), other.data.get(), count * elementSize);
}

TinyVariant::NumberArray::NumberArray(NumberArray&& other) noexcept
    : data(std::move(other.data)),
      elementSize(other.elementSize),
      count(std::exchange(other.count, 0)),
      initialised(std::exchange(other.initialised, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

TinyVariant::NumberArray& TinyVariant::NumberArray::operator=(NumberArray other) noexcept {
    data = std::move(other.data);
    elementSize = other.elementSize;
    count = other.count;
    initialised = other.initialised;
    capacity = other.capacity;
    return *this;
}

TinyVariant::TinyVariant(EVariantType type, int secondType) : m_type(type), m_secondType(secondType) {
    if (IsNumberArray()) {
        m_value.emplace<NumberArray>(ElementSize(type));
    } else if (type == kString) {
        m_value.emplace<std::string>();
    } else if (type == kStringArray) {
        m_value.emplace<std::vector<std::string>>();
    }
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
    array.m_value = std::move(texts);
    return array;
}

TinyVariant TinyVariant::IntArray(std::span<const std::int32_t> values, int secondType) {
    return ArrayOf(kIntArray, values, secondType);
}

TinyVariant TinyVariant::FloatArray(std::span<const float> values, int secondType) {
    return ArrayOf(kFloatArray, values, secondType);
}

int TinyVariant::Count() const {
    if (const auto* array = std::get_if<NumberArray>(&m_value)) return array->count;
    return m_type == kStringArray ? static_cast<int>(Strings().size()) : 1;
}

std::int32_t TinyVariant::AsInt() const {
    return static_cast<std::int32_t>(TruncateToInt64(AsDouble()));
}

void TinyVariant::SetNumber(double value) {
    if (IsNumber()) std::get<double>(m_value) = ConvertTo(m_type, value);
}

TextView TinyVariant::Text() const {
    const auto* text = std::get_if<std::string>(&m_value);
    return text ? TextView(*text) : TextView();
}

void TinyVariant::SetText(TextView text) {
    if (auto* stored = std::get_if<std::string>(&m_value)) *stored = std::string(text);
}

std::span<const std::string> TinyVariant::Strings() const {
    const auto* texts = std::get_if<std::vector<std::string>>(&m_value);
    return texts ? std::span(*texts) : std::span<const std::string>();
}

int TinyVariant::Capacity() const {
    const auto* array = std::get_if<NumberArray>(&m_value);
    return array ? array->capacity : 0;
}

bool TinyVariant::Reserve(int capacity) {
    auto* array = std::get_if<NumberArray>(&m_value);
    if (!array || capacity < 0) return false;
    if (capacity <= array->capacity) return true;

    void* grown = PLX_realloc(array->data.get(), capacity * array->elementSize);
    if (!grown) return false;
    static_cast<void>(array->data.release());
    array->data.reset(grown);
    array->capacity = capacity;
    return true;
}

bool TinyVariant::Resize(int count) {
    if (!Reserve(count)) return false;
    auto& array = std::get<NumberArray>(m_value);
    if (count > array.initialised) {
        std::memset(static_cast<char*>(array.data.get()) + array.initialised * array.elementSize, 0,
                    (count - array.initialised) * array.elementSize);
        array.initialised = count;
    }
    array.count = count;
    return true;
}

bool DYAllocateVariantArray(TinyVariant* value, int count) {
    TinyVariant fresh(value->Type(), value->SecondType());
    if (!fresh.Resize(count)) return false;
    *value = std::move(fresh);
    return true;
}

}  // namespace lanthorn
