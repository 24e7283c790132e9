/*
 * Compares the library's number formatting and parsing with the C library's, using chosen edge
 * cases and random input. The generators are default-seeded, so a failure repeats on the next run.
 * Fixed six-digit output is held against printf, and schema output must read back to the same
 * bits. Scans are checked for both the value and the place where they stop. A locale with a
 * decimal comma then shows that the results do not depend on it.
 */
#include "lanthorn/base/number_text.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "support/comma_locale.h"

namespace lanthorn {
namespace {

// The reference follows the current C locale, so it yields a comma while a comma locale is set.
std::string Printed(double value) {
    char text[kMaxNumberLength];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string Written(float value) {
    char text[kMaxNumberLength];
    // What WriteFloat returns marks the extent of the text, so no terminating NUL is relied on.
    return {text, WriteFloat(text, value)};
}

TEST(NumberText, FloatsHaveTheBytesOfPrintf) {
    std::vector<float> values = {0,        5e-7f,    4.9e-7f, 0.9999995f,   0.9999994f, 16777216,
                                 9.99e11f, 1.01e12f, FLT_MAX, FLT_TRUE_MIN, INFINITY,   NAN};
    // Odd multiples of 1/128 lie exactly between two six-digit decimals.
    for (float tie = 1; tie < 300; tie += 2) values.push_back(tie / 128);
    std::mt19937 random;
    // Random bit patterns reach tiny, huge, infinite and NaN values, which evenly spread numbers
    // would hardly touch.
    for (int i = 0; i < 20'000; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));

    for (const float value : values) {
        ASSERT_EQ(Written(value), Printed(value));
        ASSERT_EQ(Written(-value), Printed(-value));
        ASSERT_EQ(FormatFloat(value), Printed(value));
    }
}

TEST(NumberText, TheLongestNumbersFit) {
    // This takes a sign, 309 digits, a point and six decimals, 317 characters in all.
    EXPECT_EQ(FormatFloat(-DBL_MAX), Printed(-DBL_MAX));
    char text[kMaxNumberLength];
    EXPECT_EQ(std::string(text, WriteInt(text, INT64_MIN)), "-9223372036854775808");
}

TEST(NumberText, ParsingIsAsLenientAsAtofAndAtoi) {
    for (const char* text :
         {"",         "junk",   "-",           "+",     ".",      "+-1",    "++1",   "- 1",       "+7",
          " \t\n-12", "3.9abc", "1,5",         ".5",    "5.",     "1e3",    "1E-2x", "1e",        "1e+",
          "007",      "0.1",    "-2147483648", "1e999", "-1e999", "1e-999", "inf",   "-Infinity", "1.#INF00"}) {
        // The reference reads the leading number and ignores the rest, so 3.9abc gives 3.9 and 1,5
        // gives 1, while text without a number gives 0.
        EXPECT_EQ(ParseDouble(text), std::atof(text)) << text;
        EXPECT_EQ(ParseFloat(text), static_cast<float>(std::atof(text))) << text;
        EXPECT_EQ(ParseInt(text), std::atoi(text)) << text;
    }
    // NaN equals nothing, itself included, so it cannot go through the comparisons above.
    EXPECT_TRUE(std::isnan(ParseDouble("-nan")));
    // The value 2^32 - 1 does not fit an int; its low 32 bits are kept, which read as -1.
    EXPECT_EQ(ParseInt("4294967295"), -1);
}

TEST(NumberText, ScanningStaysInItsRangeAndTellsWhereItStopped) {
    const std::string_view text = "+12.75,x";
    // The start value is none of the expected results, so an output left unwritten would show.
    double real = 1;
    EXPECT_EQ(ScanNumber(text.begin(), text.end(), real), text.begin() + 6);
    // The range now ends before the 5, so the scan must give 12.7 and not look at the digit behind
    // it.
    EXPECT_EQ(ScanNumber(text.begin(), text.begin() + 5, real), text.begin() + 5);
    EXPECT_EQ(real, 12.7);
    // At the comma there is no number: the scan returns its start and sets the output to 0.
    EXPECT_EQ(ScanNumber(text.begin() + 6, text.end(), real), text.begin() + 6);
    EXPECT_EQ(real, 0);
}

/// The text is followed by more, as in an array, so that the scan can read ahead.
void ExpectToScanAsTheCLibrary(const std::string& text) {
    const std::string array = text + " 12345678 12345678";
    const char* const first = array.data();
    const char* const last = first + array.size();
    char* end = nullptr;
    const double expected = std::strtod(first, &end);
    double real = 1;
    ASSERT_EQ(ScanNumber(first, last, real), end) << text;
    // Comparing bits tells -0 from 0, which an ordinary comparison treats as equal, and also
    // catches an error in the last place.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(real), std::bit_cast<std::uint64_t>(expected)) << text;

    // The same text is read again as an integer, which must stop at a point or exponent: 1.5e3
    // gives 1 here and 1500 above.
    const long long expectedInteger = std::strtoll(first, &end, 10);
    std::int64_t integer = 1;
    ASSERT_EQ(ScanNumber(first, last, integer), end) << text;
    ASSERT_EQ(integer, expectedInteger) << text;
}

TEST(NumberText, NumbersInArraysReadAsTheCLibraryReadsThem) {
    // These cover signs, bare points and incomplete exponents. In 7e, for instance, the scan must
    // stop before the e.
    for (const char* text : {"0", "-0", "-0.0", "0.1", "7x", "-7,", "+7", "1.", "1.e5", "1.5e3", "1.2.3", "-.5", "-x",
                             "1e3", "25E-1", "7e", "-4e+2", "1234567e2"}) {
        ExpectToScanAsTheCLibrary(text);
    }
    // Runs of seven, eight and nine digits lie on either side of the block length, and
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly.
    for (const char* text : {"1234567", "12345678", "123456789", "-1234567", "1234567.1234567", "12345678.5",
                             "1.12345678", "00000001.5", "0.30000000000000004", "9007199254740993"}) {
        ExpectToScanAsTheCLibrary(text);
    }
    // Up to nine digits before and after the point, around the lengths that the scan reads at once.
    std::mt19937 random;
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 200'000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        text += digits(1 + static_cast<int>(random() % 9));
        // Three texts in four get a point, and the count after it may be zero, so forms such as
        // 12. occur too.
        if (random() % 4 != 0) text += "." + digits(static_cast<int>(random() % 10));
        ExpectToScanAsTheCLibrary(text);
    }
}

TEST(NumberText, IntegersSaturate) {
    // Twenty nines exceed the 64-bit range, yet the scan must still consume every digit.
    const std::string_view text = "-99999999999999999999";
    std::int64_t value = 0;
    EXPECT_EQ(ScanNumber(text.begin(), text.end(), value), text.end());
    EXPECT_EQ(value, INT64_MIN);
    // Skipping the minus sign turns the same digits into a positive overflow.
    ScanNumber(text.begin() + 1, text.end(), value);
    EXPECT_EQ(value, INT64_MAX);

    EXPECT_EQ(TruncateToInt64(-2.9), -2);
    // 2^63 is one more than INT64_MAX, and converting it with a plain cast would be undefined
    // behaviour.
    EXPECT_EQ(TruncateToInt64(0x1p63), INT64_MAX);
    EXPECT_EQ(TruncateToInt64(-INFINITY), INT64_MIN);
    EXPECT_EQ(TruncateToInt64(NAN), 0);
}

TEST(NumberText, SchemaFloatsAreTheShortestTextThatReadsBackBitForBit) {
    const std::pair<float, const char*> kCases[] = {
        {1.33227e-17f, "1.33227e-17"},
        {1.71143e-6f, "1.71143e-06"},
        {0.1f, "0.1"},
        {-0.0f, "-0"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {FLT_TRUE_MIN, "1e-45"},
        {16777216, "16777216"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
        {NAN, "NaN"},
        {-NAN, "NaN"},
    };
    char text[kMaxNumberLength];
    for (const auto& [value, expected] : kCases) {
        // The buffer is reused without clearing, so only the returned extent separates a short
        // text from the remains of a longer one.
        EXPECT_EQ(std::string(text, WriteSchemaFloat(text, value)), expected);
        EXPECT_EQ(FormatSchemaFloat(value), expected);
    }
    EXPECT_EQ(FormatSchemaDouble(0.1), "0.1");
    EXPECT_EQ(FormatSchemaDouble(-HUGE_VAL), "-INF");

    std::mt19937 random;
    for (int i = 0; i < 100'000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        const float value = std::bit_cast<float>(bits);
        const std::string written(text, WriteSchemaFloat(text, value));
        // Both the C library and the library's own parser must recover the value.
        for (const float read : {std::strtof(written.c_str(), nullptr), ParseFloat(written)}) {
            // The sign and payload of a NaN are not kept in the text, so any NaN will do;
            // everything else must match in each bit, including the sign of zero.
            ASSERT_TRUE(std::isnan(value) ? std::isnan(read) : std::bit_cast<std::uint32_t>(read) == bits) << written;
        }
    }
}

TEST(NumberText, ReadsTheSchemasAndTheCLibrarysInfinitiesAndNaN) {
    for (const char* text : {"INF", "inf", "+INF", "Infinity"}) EXPECT_EQ(ParseFloat(text), INFINITY) << text;
    for (const char* text : {"-INF", "-inf"}) EXPECT_EQ(ParseFloat(text), -INFINITY) << text;
    for (const char* text : {"NaN", "nan", "-nan"}) EXPECT_TRUE(std::isnan(ParseFloat(text))) << text;
}

TEST(NumberText, IgnoresTheLocale) {
    {
        const test::CommaLocale comma;
        // These two checks prove that the locale is in force for C and C++ output; without them
        // the rest could pass under a plain locale.
        ASSERT_EQ(Printed(1.5), "1,500000");
        ASSERT_EQ((std::ostringstream() << 1.5).str(), "1,5");

        EXPECT_EQ(Written(1234.5f), "1234.500000");
        EXPECT_EQ(FormatFloat(1234.5), "1234.500000");
        EXPECT_EQ(FormatInt(1234567), "1234567");
        EXPECT_EQ(ParseDouble("1.5"), 1.5);
        // The comma ends the number even where the locale would take it for the decimal point.
        EXPECT_EQ(ParseDouble("1,5"), 1);
    }
    // The guard has left its scope, so the former locale must be back.
    EXPECT_EQ(Printed(1.5), "1.500000");
}

}  // namespace
}  // namespace lanthorn
