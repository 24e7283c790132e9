// Numbers to and from text, as the C library does it in the "C" locale, whatever the process's locale is.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace lanthorn {

/// Reads the number that starts at `first`, with an optional sign, and returns its end. Without a number the value
/// is 0 and the result is `first`. Integers saturate.
///
/// Inline, so that a loop over an array of numbers compiles into one: the short plain numbers that fill the arrays
/// of files are read here, and every other spelling by `ScanAnyNumber`.
inline const char* ScanNumber(const char* first, const char* last, double& value);
inline const char* ScanNumber(const char* first, const char* last, std::int64_t& value);
/// The same for any spelling, with the C library's rules.
const char* ScanAnyNumber(const char* first, const char* last, double& value);
const char* ScanAnyNumber(const char* first, const char* last, std::int64_t& value);

/// Like atof: leading white space is skipped, trailing junk is ignored, and no number is 0.
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
/// Like atoi. The low 32 bits are kept, so that unsigned values survive.
std::int32_t ParseInt(std::string_view text);
/// The same before it is cut to 32 bits.
std::int64_t ParseInt64(std::string_view text);
/// Whether `ParseInt` keeps the whole value: it fits in 32 bits, signed or unsigned.
constexpr bool FitsIn32Bits(std::int64_t value) {
    return value >= -(std::int64_t{1} << 31) && value < std::int64_t{1} << 32;
}

/// Room for any number that the writers below produce.
inline constexpr std::size_t kMaxNumberLength = 320;

/// Write the bytes of "%f" or "%d", without a terminator, and return their end.
char* WriteFloat(char* out, float value);
char* WriteDouble(char* out, double value);
char* WriteInt(char* out, std::int64_t value);
/// The same with the fewest digits that read back as the same float, and an exponent where that is shorter.
char* WriteShortestFloat(char* out, float value);
/// As `WriteShortestFloat`, but infinities and NaN are spelled as XML Schema has them: "INF", "-INF" and "NaN".
/// `ScanNumber` reads these spellings as well as the C library's.
char* WriteSchemaFloat(char* out, float value);
char* WriteSchemaDouble(char* out, double value);

std::string FormatFloat(double value);
std::string FormatInt(std::int64_t value);
/// As "%g".
std::string FormatGeneral(double value);
std::string FormatSchemaFloat(float value);
std::string FormatSchemaDouble(double value);

/// Truncates toward zero. Unlike a cast it is defined for every value: NaN gives 0 and the rest saturates.
std::int64_t TruncateToInt64(double value);

namespace number_text_detail {

/// The eight bytes from `at` on, the first as the lowest whatever the machine's order, each digit turned into its
/// value.
inline std::uint64_t LoadDigits(const char* at) {
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bytes, at, sizeof bytes);
    } else {
        for (int i = 0; i < 8; ++i) bytes |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    }
    return bytes ^ 0x3030303030303030;
}

/// How many of the loaded bytes are digits before any other byte.
inline int CountLeadingDigits(std::uint64_t digits) {
    // A digit is 0 to 9 now; any other byte has a bit in its upper half, alone or once 6 is added. A carry out of a
    // byte changes only those behind the first that is no digit.
    const std::uint64_t others = (digits | (digits + 0x0606060606060606)) & 0xF0F0F0F0F0F0F0F0;
    return others == 0 ? 8 : std::countr_zero(others) / 8;
}

/// The value of the first `count` loaded bytes, 1 to 8 digits; what follows them does not matter.
[[gnu::always_inline]] inline std::uint64_t MergeDigits(std::uint64_t digits, int count) {
    // A lone digit, as zeros and most values below one are written, needs no merging.
    if (count == 1) return digits & 0x0F;
    // The first byte is the most significant digit. Shifting zeros in at the front leaves eight digits with the
    // value, which pairs, fours and then all eight of them combine into.
    std::uint64_t merged = digits << (8 * (8 - count));
    merged = merged * 10 + (merged >> 8);
    merged = ((merged & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
              ((merged >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
             32;
    return static_cast<std::uint32_t>(merged);
}

}  // namespace number_text_detail

/// Whether the floating-point unit rounds to nearest, as it nearly always does. The compiler must not fold this.
inline bool RoundsToNearest() {
    static volatile float smallest = std::numeric_limits<float>::min();
    const float tiny = smallest;
    return tiny + 1.0f == 1.0f - tiny;
}

/// The bytes from the start of a number on that the quick scans below may read: a sign, seven digits, a point and
/// the eight bytes of the digits behind it. A caller that knows them to be there passes `first + kQuickScanReach`
/// as the end, which lets the compiler drop the checks.
inline constexpr std::size_t kQuickScanReach = 17;

/// Null for any other form than a short plain decimal. A caller that scans many numbers may ask `RoundsToNearest`
/// once for all of them, and pass false for `kAsksRounding`.
template <bool kAsksRounding = true>
[[gnu::always_inline]] inline const char* ScanPlainDecimal(const char* first, const char* last, double& value) {
    static constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    static constexpr double kDivisors[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    // "-", up to seven digits, and a point with up to seven more, with eight bytes to read at each. Together the
    // digits are an integer that a double holds exactly, and so is the power of ten that divides it: the one
    // division then rounds correctly, to the double that the general scan gives.
    const bool isNegative = first != last && *first == '-';
    const char* const start = first + (isNegative ? 1 : 0);
    if (last - start < 8) return nullptr;
    const std::uint64_t wholeDigits = number_text_detail::LoadDigits(start);
    const int wholeCount = number_text_detail::CountLeadingDigits(wholeDigits);
    if (wholeCount == 0 || wholeCount == 8) return nullptr;
    const char* at = start + wholeCount;
    if (*at != '.') {
        // An integer needs no division, and converts exactly however the unit rounds.
        if ((*at | 0x20) == 'e') return nullptr;
        const auto magnitude = static_cast<double>(number_text_detail::MergeDigits(wholeDigits, wholeCount));
        value = isNegative ? -magnitude : magnitude;
        return at;
    }

    ++at;
    if (last - at < 8) return nullptr;
    std::uint64_t digits;
    int decimals;
    // The digits behind the point, moved up to take its place, often fit the same eight bytes as those before it:
    // all of them do unless those eight are digits and so is the byte behind them, which is read from the text.
    const std::uint64_t wholeBytes = (std::uint64_t{1} << (8 * wholeCount)) - 1;
    const std::uint64_t joined = (wholeDigits & wholeBytes) | (number_text_detail::LoadDigits(start + 1) & ~wholeBytes);
    const int joinedCount = number_text_detail::CountLeadingDigits(joined);
    if (joinedCount < 8 || static_cast<unsigned char>(start[9] - '0') > 9) {
        decimals = joinedCount - wholeCount;
        digits = number_text_detail::MergeDigits(joined, joinedCount);
    } else {
        const std::uint64_t fractionDigits = number_text_detail::LoadDigits(at);
        decimals = number_text_detail::CountLeadingDigits(fractionDigits);
        if (decimals == 8) return nullptr;
        digits = number_text_detail::MergeDigits(wholeDigits, wholeCount) * kPowersOfTen[decimals] +
                 number_text_detail::MergeDigits(fractionDigits, decimals);
    }
    at += decimals;
    if (*at == '.' || (*at | 0x20) == 'e' || (kAsksRounding && !RoundsToNearest())) return nullptr;
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) / kDivisors[decimals];
    value = isNegative ? -magnitude : magnitude;
    return at;
}

[[gnu::always_inline]] inline const char* ScanNumber(const char* first, const char* last, double& value) {
    const char* const end = ScanPlainDecimal(first, last, value);
    return end ? end : ScanAnyNumber(first, last, value);
}

/// Null for any other form than "-" and up to seven digits.
[[gnu::always_inline]] inline const char* ScanShortInteger(const char* first, const char* last, std::int64_t& value) {
    const bool isNegative = first != last && *first == '-';
    const char* const at = first + (isNegative ? 1 : 0);
    if (last - at < 8) return nullptr;
    const std::uint64_t loaded = number_text_detail::LoadDigits(at);
    const int count = number_text_detail::CountLeadingDigits(loaded);
    if (count == 0 || count == 8) return nullptr;
    const auto number = static_cast<std::int64_t>(number_text_detail::MergeDigits(loaded, count));
    value = isNegative ? -number : number;
    return at + count;
}

[[gnu::always_inline]] inline const char* ScanNumber(const char* first, const char* last, std::int64_t& value) {
    const char* const end = ScanShortInteger(first, last, value);
    return end ? end : ScanAnyNumber(first, last, value);
}

}  // namespace lanthorn
