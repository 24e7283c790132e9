/*
 * Turns text into numbers and back through `from_chars`, `to_chars` and fast_float, which ignore
 * the locale. The parsers skip blanks and then go through `ScanNumber`, which falls back on the
 * `ScanAnyNumber` pair here for whatever its quick path declines. The writers put bytes into a
 * buffer of the caller's and return the end, and the formatters wrap them with a local buffer. The
 * writers check no room, so a caller must provide it.
 */
#include "lanthorn/base/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <fast_float/fast_float.h>

namespace lanthorn {
namespace {

constexpr int kDecimals = 6;
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// `from_chars` accepts no leading plus, so one is stepped over here. It stays before a minus, so
// that "+-5" is still no number.
const char* SkipPlusSign(const char* first, const char* last) {
    return last - first > 1 && first[0] == '+' && first[1] != '-' ? first + 1 : first;
}

/// Null for a finite number.
const char* SchemaSpellingOf(double value) {
    // Tested first, so the sign of a NaN is never written.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return nullptr;
}

template <typename Number>
char* WriteSchemaNumber(char* out, Number value) {
    // `to_chars` would spell these values its own way, so they are caught before it.
    if (const char* spelling = SchemaSpellingOf(value)) return std::copy_n(spelling, std::strlen(spelling), out);
    return std::to_chars(out, out + kMaxNumberLength, value).ptr;
}

template <typename Number>
std::string FormatSchemaNumber(Number value) {
    char buffer[kMaxNumberLength];
    // The two pointers bound the text, so the buffer needs no terminator.
    return {buffer, WriteSchemaNumber(buffer, value)};
}

/// A blank of the C locale: a space, or a tab, line feed, vertical tab, form feed or carriage return.
constexpr bool IsBlank(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

template <typename Number>
Number Parse(std::string_view text) {
    // Tested a character at a time, since most texts start with the number.
    text.remove_prefix(static_cast<std::size_t>(std::ranges::find_if_not(text, IsBlank) - text.begin()));
    Number value;
    ScanNumber(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

const char* ScanAnyNumber(const char* first, const char* last, double& value) {
    value = 0;
    const auto [end, error] = fast_float::from_chars(SkipPlusSign(first, last), last, value);
    // An out-of-range number still counts as read, with the value fast_float gave it. When there
    // is no number the result is `first`, before any plus that was skipped.
    return error == std::errc::invalid_argument ? first : end;
}

const char* ScanAnyNumber(const char* first, const char* last, std::int64_t& value) {
    value = 0;
    const auto [end, error] = std::from_chars(SkipPlusSign(first, last), last, value);
    // `from_chars` leaves the value alone on overflow, so the limit is chosen here by the sign:
    // "-99999999999999999999" gives the minimum.
    if (error == std::errc::result_out_of_range) value = *first == '-' ? kInt64Min : kInt64Max;
    return error == std::errc::invalid_argument ? first : end;
}

double ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

float ParseFloat(std::string_view text) {
    return static_cast<float>(ParseDouble(text));
}

std::int32_t ParseInt(std::string_view text) {
    // "4294967295" becomes -1, the same 32 bits. A text beyond 64 bits saturates first, so a huge
    // positive one also ends as -1.
    return static_cast<std::int32_t>(ParseInt64(text));
}

std::int64_t ParseInt64(std::string_view text) {
    return Parse<std::int64_t>(text);
}

char* WriteFloat(char* out, float value) {
    // A float times 10^6 needs at most 38 bits, so the product is exact and rounds as the decimal expansion does.
    constexpr std::int64_t kScale = 1'000'000;
    const double scaled = std::fabs(static_cast<double>(value)) * kScale;
    // Written as a negation so that NaN takes this way out as well. The bound, a magnitude of
    // 10^12 before scaling, keeps `llrint` within 64 bits.
    if (!(scaled < 1e18)) return WriteDouble(out, value);

    const std::int64_t millionths = std::llrint(scaled);
    // Taken from the sign bit, not from a comparison, so that -0.0 gives "-0.000000", as "%f"
    // does.
    if (std::signbit(value)) *out++ = '-';
    // For 0.0625 there are 62500 millionths: "0" is written here, then 1062500 behind it, whose 1
    // becomes the point, giving "0.062500".
    char* point = WriteInt(out, millionths / kScale);
    // The added leading 1 keeps the zeros of the fraction and stands where the point belongs.
    char* end = WriteInt(point, kScale + millionths % kScale);
    *point = '.';
    return end;
}

char* WriteDouble(char* out, double value) {
    // The longest result is that of the lowest double: a sign, 309 digits, a point and 6 decimals
    // make 317 bytes, within `kMaxNumberLength`.
    return std::to_chars(out, out + kMaxNumberLength, value, std::chars_format::fixed, kDecimals).ptr;
}

char* WriteInt(char* out, std::int64_t value) {
    // `digits10` is 18, one less than the longest value has digits. The 2 adds that digit and the
    // sign, for the 20 bytes of the minimum.
    return std::to_chars(out, out + std::numeric_limits<std::int64_t>::digits10 + 2, value).ptr;
}

char* WriteShortestFloat(char* out, float value) {
    // The argument must stay a float: widened to double, 0.1f would need many more digits to read
    // back.
    return std::to_chars(out, out + kMaxNumberLength, value).ptr;
}

char* WriteSchemaFloat(char* out, float value) {
    return WriteSchemaNumber(out, value);
}

char* WriteSchemaDouble(char* out, double value) {
    return WriteSchemaNumber(out, value);
}

std::string FormatFloat(double value) {
    char buffer[kMaxNumberLength];
    return {buffer, WriteDouble(buffer, value)};
}

std::string FormatInt(std::int64_t value) {
    return std::to_string(value);
}

std::string FormatGeneral(double value) {
    constexpr int kSignificantDigits = 6;
    char buffer[kMaxNumberLength];
    // Six significant digits turn 1234567 into "1.23457e+06".
    return {buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::general, kSignificantDigits).ptr};
}

std::string FormatSchemaFloat(float value) {
    return FormatSchemaNumber(value);
}

std::string FormatSchemaDouble(double value) {
    return FormatSchemaNumber(value);
}

std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // Compared with 2^63 itself, since `kInt64Max` has no exact double. The largest double below
    // it is 2^63 - 1024, which the cast at the end can take.
    if (value >= 0x1p63) return kInt64Max;
    if (value <= -0x1p63) return kInt64Min;
    return static_cast<std::int64_t>(value);
}

}  // namespace lanthorn
