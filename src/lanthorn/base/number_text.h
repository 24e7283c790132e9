// Numbers to and from text, as the C library does it in the "C" locale, whatever the process's locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lanthorn {

/// Reads the number that starts at `first`, with an optional sign, and returns its end. Without a number the value
/// is 0 and the result is `first`. Integers saturate.
const char* ScanNumber(const char* first, const char* last, double& value);
const char* ScanNumber(const char* first, const char* last, std::int64_t& value);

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

}  // namespace lanthorn
