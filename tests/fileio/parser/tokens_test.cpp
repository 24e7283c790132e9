/*
 * Tests how the parser turns a body of text or bytes into tokens, numbers, strings, arrays and
 * table columns, and how it writes values back as text. A test hands a body to OpenBody and then
 * reads from it, each read starting where the last one stopped, so the order of the calls is part
 * of what is checked. Failing reads report through their status and through the error lines that
 * the fixture's trace collects. The last tests go the other way: OutputOf runs a callback that
 * writes through the same parser and returns the text that came out.
 */
#include <array>
#include <limits>

#include <gmock/gmock.h>

#include "lanthorn/base/status.h"
#include "support/recording_parser.h"
#include "support/trace_capture.h"

namespace lanthorn::test {
namespace {

using namespace std::string_literals;
using enum EVariantType;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

// The straddling test pads its bodies with spaces up to this size. It has to match the size of the
// blocks the parser reads, or the tokens no longer land on a block's edge and the test passes
// without testing anything.
constexpr std::size_t kBlockSize = 131072;

// Copies the elements so that matchers can compare and print them. Element must be the type the
// array stores: asking an array for another type gives an empty span, and so an empty vector here.
template <typename Element>
std::vector<Element> ElementsOf(const TinyVariant& array) {
    return {array.Elements<Element>().begin(), array.Elements<Element>().end()};
}

class Tokens : public testing::Test {
protected:
    // Stops at the first status other than kOk, so the end of the data and a failure look alike to
    // the caller. Each token is copied at once because the next call replaces the current one.
    Texts TokensOf(std::string_view body) {
        parser.OpenBody(body);
        Texts tokens;
        while (parser.GetNextToken() == kOk) tokens.emplace_back(parser.GetCurrentToken());
        return tokens;
    }

    // Declared before the parser, so it exists while the parser is built and until after it is
    // destroyed.
    TraceCapture trace;
    RecordingParser parser;
};

TEST_F(Tokens, AreWordsAndQuotedTexts) {
    // Semicolons, commas, NUL and bytes up to 0x1e separate words, while 0x1f and 0xe9 belong to
    // them. A closing quote ends its token even with a letter right behind it, but a quote inside
    // a word is an ordinary character. In quoted texts a backslash escapes a quote or another
    // backslash and otherwise stays, so \n remains two characters. A text that is cut off yields
    // what was there. The s suffix keeps the bytes behind an embedded NUL.
    const std::pair<std::string, Texts> cases[] = {
        {"1;2,3", {"1", "2", "3"}},
        {"\ta\r\nb\0c\x1e , "s, {"a", "b", "c"}},
        {"a\x1f\xe9 b", {"a\x1f\xe9", "b"}},
        {R"("a, b" "" "c"d e"f)", {"a, b", "", "c", "d", "e\"f"}},
        {R"("\" \\ \n" "\\" x)", {R"(" \ \n)", "\\", "x"}},
        {"\"two\nlines\0\" {}"s, {"two\nlines\0"s, "{}"}},
        {R"("cut off\)", {"cut off\\"}},
        {" \n", {}},
    };
    for (const auto& [body, tokens] : cases) EXPECT_EQ(TokensOf(body), tokens) << body;
}

TEST_F(Tokens, TheEndOfTheDataGivesNoToken) {
    parser.OpenBody("2.5");
    EXPECT_EQ(parser.GetNextTokenAsString(), "2.5");
    EXPECT_EQ(parser.GetCurrentTokenAsFloat(), 2.5f);
    EXPECT_TRUE(parser.Eof());

    CDYBCString token;
    EXPECT_FALSE(parser.CheckNextToken(token));
    EXPECT_TRUE(parser.GetCurrentToken().IsNull());
    // With no token at all the answer is still true, so code that stops at structure also stops at
    // the end of the data.
    EXPECT_TRUE(parser.IsStructureToken());
    EXPECT_EQ(parser.GetError(), kBadToken);
    EXPECT_EQ(trace.Text(), "ERROR : GetNextByte\nERROR : CQELParser::CheckNextToken\n");
}

TEST_F(Tokens, OnlyABareBraceIsStructure) {
    parser.OpenBody(R"({ "}" } "")");
    CDYBCString token;
    // CheckNextToken answers false for the bare closing brace and for the empty text, yet neither
    // is an error. IsStructureToken is what tells them apart: the quoted brace is plain text, the
    // bare one is not.
    for (const auto& [goesOn, isStructure] : {std::pair(true, true), {true, false}, {false, true}, {false, false}}) {
        EXPECT_EQ(parser.CheckNextToken(token), goesOn) << token.GetText();
        EXPECT_EQ(parser.IsStructureToken(), isStructure) << token.GetText();
    }
    EXPECT_EQ(parser.GetError(), kOk);
}

TEST_F(Tokens, MayStraddleBlocksAtEveryByte) {
    const std::string tail = R"(-12.5e+1,3456,7.25,-42,"a\"\\b" word )";
    // Shifts the tail one byte at a time, from starting exactly at the second block (0) to ending
    // exactly at the first block's end (its full size). Every token, sign, exponent and escape is
    // thereby cut at each of its bytes once.
    for (std::size_t inFirstBlock = 0; inFirstBlock <= tail.size(); ++inFirstBlock) {
        SCOPED_TRACE(inFirstBlock);
        parser.OpenBody(std::string(kBlockSize - inFirstBlock, ' ') + tail);
        TinyVariant floats(kFloatArray);
        TinyVariant integers(kIntArray);
        parser.ReadNumbers(floats, 1);
        parser.ReadNumbers(integers, 1);
        EXPECT_THAT(ElementsOf<float>(floats), ElementsAre(-125));
        EXPECT_THAT(ElementsOf<std::int32_t>(integers), ElementsAre(3456));
        TinyVariant real(kFloat);
        TinyVariant integer(kInt);
        EXPECT_EQ(parser.ReadParameterValue(real), kOk);
        // The typed reader leaves the text it converted as the current token.
        EXPECT_EQ(parser.GetCurrentToken(), "7.25");
        EXPECT_EQ(parser.ReadParameterValue(integer), kOk);
        EXPECT_EQ(real.AsDouble(), 7.25);
        EXPECT_EQ(integer.AsInt(), -42);
        EXPECT_EQ(parser.GetNextTokenAsString(), R"(a"\b)");
        EXPECT_EQ(parser.GetNextTokenAsString(), "word");
    }

    // The token stays when the block that it came from is replaced: each ends its block.
    const std::pair<std::string, std::string> endings[] = {
        {"word ", "word"}, {"\"quoted\"", "quoted"}, {"-0.5 ", "-0.5"}};
    for (const auto& [ending, token] : endings) {
        parser.OpenBody(std::string(kBlockSize - ending.size(), ' ') + ending + std::string(kBlockSize, ' ') + "next");
        TinyVariant value(kFloat);
        // The number goes through ReadParameterValue and the other two through GetNextToken, so
        // both ways of reading meet the edge of the block.
        EXPECT_EQ(token == "-0.5" ? parser.ReadParameterValue(value) : parser.GetNextToken(), kOk);
        EXPECT_FALSE(parser.Eof());
        EXPECT_EQ(parser.GetCurrentToken(), token);
        // The token has to be NUL-terminated as well, which comparing lengths and characters alone
        // would not show.
        EXPECT_STREQ(parser.GetCurrentToken().data(), token.c_str());
        EXPECT_EQ(parser.GetNextTokenAsString(), "next");
    }

    // 262151 characters, more than two whole blocks, read once as a word and once as a quoted
    // text. EXPECT_TRUE keeps a failure from printing them.
    const std::string huge(2 * kBlockSize + 7, 'x');
    EXPECT_TRUE(TokensOf(Join(huge, " \"", huge, "\"")) == Texts(2, huge));
}

// ExtractToken takes its token off the front of the view it is given. Unlike in a body, a doubled
// backslash stays doubled here. Once the view is used up, further calls give empty tokens.
TEST_F(Tokens, TextsInMemoryEscapeOnlyQuotes) {
    std::string_view text = R"( a,"b \" c" "d\\e")";
    for (const char* expected : {"a", R"(b " c)", R"(d\\e)", "", ""}) {
        parser.ExtractToken(text);
        EXPECT_EQ(parser.GetCurrentToken(), expected);
    }
    EXPECT_TRUE(text.empty());

    text = "TRUE 1 257 0.1 name";
    // As a boolean the word TRUE gives 1 but the text 1 gives 0. 257 wraps to 1 in an unsigned
    // byte, and the double keeps its full precision, unlike one read by ReadParameterValue.
    const std::pair<EVariantType, double> numbers[] = {{kBool, 1}, {kBool, 0}, {kUByte, 1}, {kDouble, 0.1}};
    for (const auto& [type, expected] : numbers) {
        TinyVariant value(type);
        EXPECT_EQ(parser.ReadVariant(value, text), kOk);
        EXPECT_EQ(value.AsDouble(), expected);
    }
    TinyVariant name(kString);
    parser.ReadVariant(name, text);
    EXPECT_EQ(name.Text(), "name");
}

TEST_F(Tokens, BytesComeAsTheyAre) {
    // After the byte 0xff and xyz come three little-endian lengths: 3 with its text, 0 with none,
    // and 0x7fffffff with just five bytes behind it. That last read fails and leaves nothing to
    // read.
    parser.OpenBody("\xffxyz\3\0\0\0a b\0\0\0\0\xff\xff\xff\x7fshort"s);
    EXPECT_EQ(parser.GetByte(), -1);
    char bytes[4] = {};
    EXPECT_EQ(parser.ReadBytes(bytes, 1, 3), 3u);
    EXPECT_STREQ(bytes, "xyz");
    EXPECT_TRUE(parser.ReadLengthPrefixedString());
    EXPECT_EQ(parser.GetCurrentToken(), "a b");
    EXPECT_FALSE(parser.ReadLengthPrefixedString()) << "length 0";
    EXPECT_FALSE(parser.ReadLengthPrefixedString()) << "longer than the file";
    EXPECT_EQ(parser.GetNextByte(bytes[0]), kFailed);
}

TEST_F(Tokens, ValuesAreReadByTheirType) {
    // Numbers wrap to the width of their type: 200 becomes 200 - 256 = -56 in a signed byte. A
    // boolean keeps the 2, digits end at the first character that does not fit, and a word counts
    // as 0. The double passes through a float, hence 0.1f. A quoted brace is a value, not
    // structure.
    const std::tuple<EVariantType, const char*, double> cases[] = {
        {kBool, "2", 2},     {kByte, "200", -56},  {kUShort, "-1", 65535},       {kInt, "7.9x", 7},
        {kInt, "word", 0},   {kFloat, "+.5", 0.5}, {kULong, "-1", 4294967295.0}, {kDouble, "0.1", 0.1f},
        {kInt, "\" 4\"", 4}, {kInt, "\"}\"", 0},
    };
    for (const auto& [type, text, expected] : cases) {
        parser.OpenBody(text);
        TinyVariant value(type);
        EXPECT_EQ(parser.ReadParameterValue(value), kOk) << text;
        EXPECT_EQ(value.AsDouble(), expected) << text;
    }

    // The leading 3 is the count. The list's old content is replaced, and empty texts and quoted
    // braces count as members.
    parser.OpenBody(R"(3, "a", "{", "",)");
    TinyVariant list = TinyVariant::StringArray({"old"});
    EXPECT_EQ(parser.ReadParameterValue(list), kOk);
    EXPECT_THAT(list.Strings(), ElementsAre("a", "{", ""));
}

TEST_F(Tokens, ABraceOrAFalseCountIsNoValue) {
    const std::pair<EVariantType, const char*> cases[] = {
        {kFloat, "}"}, {kInt, "{"},          {kString, "}"},
        {kString, ""}, {kStringArray, "-1"}, {kStringArray, "2000000000 a } b"},
    };
    for (const auto& [type, text] : cases) {
        parser.OpenBody(text);
        TinyVariant value(type);
        EXPECT_EQ(parser.ReadParameterValue(value), kBadToken) << text;
    }

    parser.OpenBody("1 2 3.5 4 5 } 6");
    int i[2];
    float f[3];
    EXPECT_EQ(parser.GetNextTokensAsInteger2(&i[0], &i[1]), kOk);
    EXPECT_THAT(i, ElementsAre(1, 2));
    EXPECT_EQ(parser.GetNextTokensAsFloat2(&f[0], &f[1]), kOk);
    EXPECT_EQ(f[0], 3.5f);
    // Reading goes on past the brace, which is stored as 0, so all three targets are written
    // although the status is kBadToken.
    EXPECT_EQ(parser.GetNextTokensAsFloat3(&f[0], &f[1], &f[2]), kBadToken);
    EXPECT_THAT(f, ElementsAre(5, 0, 6));
}

TEST_F(Tokens, GroupedReadersSkipTokensAndLeaveGaps) {
    struct Case {
        int count, readRun, skip, writeRun, gap;
        std::array<int, 7> expected;
        int next;
    };
    // In the last case 1 and 2 are read, 3 is skipped, and 4 fills the write run of three. Two
    // slots are then left before 5 is stored. The final number pins how far the reader moved: in
    // the third case 4 is the last value stored, yet reading goes on at 7.
    const Case cases[] = {
        {3, 1, 0, 1, 0, {1, 2, 3, 0, 0, 0, 0}, 4},
        {4, 2, 1, 1, 0, {1, 2, 4, 5, 0, 0, 0}, 7},
        {3, 2, 1, 1, 0, {1, 2, 4, 0, 0, 0, 0}, 7},
        {4, 2, 1, 3, 2, {1, 2, 4, 0, 0, 5, 0}, 6},
    };
    for (const Case& c : cases) {
        parser.OpenBody("1 2 3 4 5 6 7");
        std::array<int, 7> out{};
        EXPECT_EQ(parser.GetNextTokensAsIntegerArray(c.count, c.readRun, c.skip, c.writeRun, c.gap, out.data()), kOk);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(parser.GetNextTokenAsInteger(), c.next);
    }

    parser.OpenBody("65537 }");
    // 65537 wraps to 1. The brace is stored as 0 and ends the read, so the third element keeps its
    // 9.
    std::uint16_t shorts[3] = {9, 9, 9};
    EXPECT_EQ(parser.GetNextTokensAsUnsignedShortArray(3, 1, 0, 1, 0, shorts), kBadToken);
    EXPECT_THAT(shorts, ElementsAre(1, 0, 9));
    EXPECT_EQ(trace.Text(), "ERROR : CQELParser::GetNextTokensAsUnsignedShortArray\n");
    EXPECT_EQ(parser.GetNextTokensAsFloatArray(1, 0, 0, 1, 0, nullptr), kFailed);
}

TEST_F(Tokens, ArraysBecomeParameters) {
    // The integers come out as 4, 0 and 6: a fraction is cut off, a word is 0 and quotes do not
    // matter. 257 and -1 are left for the bytes below, where they wrap to 1 and 255.
    parser.OpenBody("1,2.5,-3, 4.9,x,\"6\", 0.1 257,-1");
    CdotQELTemplate target;
    EXPECT_EQ(parser.ReadFloatArray(target, 3, "floats"), kOk);
    EXPECT_EQ(parser.ReadIntegerArray(target, 3, "integers"), kOk);
    EXPECT_EQ(parser.ReadDoubleArray(target, 1, "doubles"), kOk);
    EXPECT_THAT(ElementsOf<float>(target.Params().Value("floats")), ElementsAre(1, 2.5, -3));
    EXPECT_THAT(ElementsOf<std::int32_t>(target.Params().Value("integers")), ElementsAre(4, 0, 6));
    EXPECT_THAT(ElementsOf<double>(target.Params().Value("doubles")), ElementsAre(0.1f));

    TinyVariant bytes(kUByteArray);
    EXPECT_EQ(parser.ReadNumbers(bytes, 2), kOk);
    EXPECT_THAT(ElementsOf<std::uint8_t>(bytes), ElementsAre(1, 255));
}

TEST_F(Tokens, ATableIsAppendedToItsColumns) {
    // Gives a body of 257779 bytes, so the table crosses from one block of input into the next.
    constexpr int kRows = 20000;
    std::string body;
    std::vector<std::int32_t> rising;
    std::vector<std::int32_t> falling;
    for (int row = 0; row < kRows; ++row) {
        body += Join(std::to_string(rising.emplace_back(row)), ",", std::to_string(falling.emplace_back(-row)), ",\n");
    }
    parser.OpenBody(body);
    TinyVariant first(kIntArray);
    TinyVariant second(kIntArray);
    TinyVariant* columns[] = {&first, &second};
    EXPECT_EQ(parser.ReadColumns(columns, 3), kOk);
    // Goes on with the fourth row and appends to what the columns already hold.
    EXPECT_EQ(parser.ReadColumns(columns, kRows - 3), kOk);
    EXPECT_EQ(ElementsOf<std::int32_t>(first), rising);
    EXPECT_EQ(ElementsOf<std::int32_t>(second), falling);
}

TEST_F(Tokens, ACountAloneAllocatesNothing) {
    // Cut to 32 bits, 1 << 32 would be 0 and pass for an empty array. The two billion are refused
    // because a brace or the end of the data comes first, and the capacity check below shows that
    // room grows with the values found, not with the count.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "1"}, {std::int64_t{1} << 32, "1"}, {2'000'000'000, "1 2 } 3"}, {2'000'000'000, "1 2"}};
    for (const auto& [count, body] : cases) {
        SCOPED_TRACE(body);
        parser.OpenBody(body);
        CdotQELTemplate target;
        EXPECT_EQ(parser.ReadFloatArray(target, count, "floats"), kBadToken);
        EXPECT_EQ(target.Params().GetCount(), 0);
        EXPECT_THAT(trace.Take(), testing::EndsWith("ERROR : CQELParser::ReadFloatArray\n"));

        parser.OpenBody(body);
        TinyVariant column(kIntArray);
        EXPECT_EQ(parser.ReadColumns(std::array{&column}, count), kBadToken);
        EXPECT_LT(column.Capacity(), 10000);
    }
}

TEST_F(Tokens, ValuesAreWrittenOneToALine) {
    // A double is written through a float, which cannot hold 16777217. A boolean of -1 comes out
    // as sixteen unsigned bits, and the largest unsigned int as a signed one. Flag 1 drops the
    // quotes, the escapes and the line's end; a single text also loses its tabs, while a list
    // keeps its count line.
    const std::tuple<TinyVariant, std::uint32_t, const char*> cases[] = {
        {TinyVariant::Float(1.5), 0, "\t\t1.500000, \n"},
        {TinyVariant::Number(kDouble, 16777217), 0, "\t\t16777216.000000, \n"},
        {TinyVariant::Number(kBool, -1), 0, "\t\t65535, \n"},
        {TinyVariant::Number(kByte, 255), 0, "\t\t-1, \n"},
        {TinyVariant::Number(kUInt, 4294967295.0), 0, "\t\t-1, \n"},
        {TinyVariant::String("a\"b\\"), 0, "\t\t\"a\\\"b\\\\\", \n"},
        {TinyVariant::String(""), 0, "\t\t\"\", \n"},
        {TinyVariant::String("a\"b"), 1, "a\"b"},
        {TinyVariant::StringArray({"NORMAL", ""}), 0, "\t\t2, \n\t\t\"NORMAL\",\"\",\n"},
        {TinyVariant::StringArray({"a", "b"}), 1, "\t\t2, \na,b,"},
        {TinyVariant::IntArray(std::array{7, 8, 9}), 0, "\t\t3, \n\t\t, \n"},
        {TinyVariant(kPointer), 0, "\t\t, \n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parser.OutputOf([&] { parser.WriteParameter(std::get<0>(c), 2, std::get<1>(c)); }), std::get<2>(c));
    }

    char escaped[8];
    DYEscapeString("\"a\\", escaped);
    EXPECT_STREQ(escaped, R"(\"a\\)");
}

TEST_F(Tokens, RowsNeverReachPastTheirValues) {
    const std::int32_t integers[] = {1, -2, 3};
    // The second column is one value shorter, so the last row of ColumnRows, which starts at row
    // 1, is filled up with 0. A row width of 0 writes nothing.
    const std::span<const std::int32_t> columns[] = {integers, std::span(integers).first(2)};
    const auto write = [&] {
        parser.Output()
            .Rows(1, integers, 2)
            .Rows(1, integers, 0)
            .Row(0, std::array{0.25f})
            .ColumnRows(1, columns, 1, 2);
    };
    EXPECT_EQ(parser.OutputOf(write), "\t1,-2,\n\t3,\n0.250000,\n\t-2,-2,\n\t3,0,\n");
}

TEST_F(Tokens, LongOutputSurvivesEveryFlush) {
    // Each value takes 49 characters with its comma and line end, so 245000 characters follow the
    // 40000 of the text.
    const std::vector<float> values(5000, -std::numeric_limits<float>::max());
    const std::string text(40000, 'x');
    std::string expected = text;
    for (std::size_t i = 0; i < values.size(); ++i) expected += "-340282346638528859811704183484516925440.000000,\n";
    EXPECT_TRUE(parser.OutputOf([&] { parser.Output().Text(text).Rows(0, values, 1); }) == expected);
}

}  // namespace
}  // namespace lanthorn::test
