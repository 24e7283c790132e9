/*
 * Checks how a text of numbers becomes an array, both through a ListContentReader that is fed in
 * pieces and through the conversion functions called on a whole text. In pieces, the caller keeps
 * the bytes that Read has not used and offers them again with the next piece; HasContent then
 * tells whether Finish has anything to store in the element. ValuesOf turns arrays of different
 * element types into doubles so that they can share one table of expectations. The last two tests
 * send whole documents through the parser instead.
 */
#include "lanthorn/fileio/xml/element_content.h"

#include <functional>
#include <string>
#include <vector>

#include "document.h"
#include "lanthorn/base/number_text.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// The tests compare whole warnings, so a list that expects this one needs the id "a" and a count
// of 4.
constexpr char kMoreThanCounted[] =
    R"(The "float_array" "a" holds more numbers than its count of 4, and only those are read.)";
constexpr char kDecimalComma[] =
    R"(The "float_array" "a" has a comma between digits, which is read as two numbers and not as a decimal comma.)";

// A null count leaves the attribute off, and the text alone decides how many values there are.
// Warnings stand in the order in which they must come.
struct ListCase {
    const char* name;
    const char* count;
    const char* text;
    std::vector<double> values;
    std::vector<std::string> warnings;
};

const ListCase kListCases[] = {
    {"float_array", "4", "1.5 -2,25 3e2 x 7 8", {1.5, -2, 25, 300}, {kMoreThanCounted, kDecimalComma}},
    {"float_array", "5", "0.25\n\t-0.5\r\n", {0.25, -0.5, 0, 0, 0}, {}},
    {"float_array", nullptr, "+7 .5 1e-1 junk 2.5x, ,", {7, 0.5, 0.1, 0, 2.5}, {}},
    {"float_array", nullptr, "1,5", {1, 5}, {kDecimalComma}},
    {"float_array", "4", "1 2 3 4 \n\t ", {1, 2, 3, 4}, {}},
    {"p", nullptr, "1 -2 3,4 99999999999\t7", {1, -2, 3, 4, 1215752191, 7}, {}},
    {"vcount", "2", "3 3 3", {3, 3}, {}},
};

std::vector<double> ValuesOf(const TinyVariant& array) {
    std::vector<double> values;
    array.VisitElements([&](auto elements) { values.assign(elements.begin(), elements.end()); });
    return values;
}

std::vector<double> ValuesOf(const CCOLLADATemplate& element) {
    return ValuesOf(element.Value());
}

/// Hands the text over in pieces of that length, as the document reader does with what the XML library delivers.
void ReadInPieces(CQELParser& parser, CCOLLADATemplate& element, std::string_view text, std::size_t length) {
    const std::unique_ptr<ListContentReader> reader = ListContentReader::For(element);
    ASSERT_TRUE(reader);
    std::string collected;
    for (std::size_t at = 0; at < text.size(); at += length) {
        collected += text.substr(at, length);
        // Read returns the number of leading bytes it is done with. The rest stays in front of the
        // next piece: were each piece read by itself, "25" would become 2 and 5 at a length of 1.
        collected.erase(0, reader->Read(collected));
    }
    ASSERT_TRUE(reader->HasContent(collected));
    reader->Finish(parser, element, collected);
}

TEST(ListContent, ReadsTheSameValuesAndWarnsTheSameInPiecesOfAnyLength) {
    for (const ListCase& list : kListCases) {
        for (const std::size_t length : {1, 2, 3, 5, 1000}) {
            SCOPED_TRACE(testing::Message() << list.name << " \"" << list.text << "\" in pieces of " << length);
            CQELParser parser;
            const auto element = CCOLLADATemplate::Create(list.name);
            element->AddAttribute("id", "a");
            if (list.count) element->AddAttribute("count", list.count);
            ReadInPieces(parser, *element, list.text, length);
            ASSERT_EQ(element->Params().GetCount(), 1);
            std::vector<double> expected = list.values;
            // The element stores floats, and 0.1f widened to double is not the double 0.1, so the
            // expected values are narrowed too.
            if (element->IsNamed("float_array")) {
                for (double& value : expected) value = static_cast<float>(value);
            }
            EXPECT_THAT(ValuesOf(*element), ElementsAreArray(expected));
            EXPECT_THAT(parser.ReadWarnings(), ElementsAreArray(list.warnings));
        }
    }
}

TEST(ListContent, EveryFormReadsTheSameAmongThePlainNumbersOfALongList) {
    // Plain numbers go by a quick scan, which each of the others must leave to the general one.
    const std::string_view words = "12x 1.5e3 -7 1.2.3\t0.125,-0.5 12345678 -1234567.25\n+3 1e 4";
    const std::vector<float> floats = {12, 1500, -7, 1.2f, 0.125f, -0.5f, 12345678, -1234567.25f, 3, 1, 4};
    // As integers, words end at the first character that cannot continue a whole number: 1.5e3
    // gives 1 and -0.5 gives 0. Both lists need one entry for each of the eleven words, or every
    // later round is compared out of step.
    const std::vector<std::int32_t> integers = {12, 1, -7, 1, 0, 0, 12345678, -1234567, 3, 1, 4};
    std::string text;
    std::vector<float> expectedFloats;
    std::vector<std::int32_t> expectedIntegers;
    for (int i = 0; i < 20; ++i) {
        text += Join(words, i % 2 ? " " : ",\r\n");
        expectedFloats.insert(expectedFloats.end(), floats.begin(), floats.end());
        expectedIntegers.insert(expectedIntegers.end(), integers.begin(), integers.end());
    }
    // A count of 0 asks for all the values in the text. It goes in by reference, so it is set
    // again before the next call.
    int count = 0;
    EXPECT_THAT(TextToFloatArray(text, count).Elements<float>(), ElementsAreArray(expectedFloats));
    count = 0;
    EXPECT_THAT(TextToIntegerArray(text, count).Elements<std::int32_t>(), ElementsAreArray(expectedIntegers));
}

TEST(ListContent, EveryFormReadsTheSameAtTheEndOfAListOfAnyLength) {
    // The last words of a list are scanned in a copy of them, so a word reads the same however near the end it is.
    const struct {
        const char* word;
        float number;
        std::int32_t integer;
    } words[] = {
        {"12x", 12, 12},
        {"1.5e3", 1500, 1},
        {"-7", -7, -7},
        {"1.2.3", 1.2f, 1},
        {"0.125", 0.125f, 0},
        {"-0.500000", -0.5f, 0},
        {"12345678", 12345678, 12345678},
        {"-1234567.25", -1234567.25f, -1234567},
        {"+3", 3, 3},
        {"1e", 1, 1},
        {"4", 4, 4},
    };
    for (const auto& word : words) {
        // The blanks shift where the word starts, and the endings leave zero, one or three bytes
        // behind it.
        for (const std::size_t before : {0, 1, 8, 17, 40, 63, 64, 100}) {
            for (const char* after : {"", " ", ",\r\n"}) {
                const std::string text = Join(std::string(before, ' '), word.word, after);
                SCOPED_TRACE(testing::Message() << "\"" << text << "\"");
                int count = 0;
                EXPECT_THAT(TextToFloatArray(text, count).Elements<float>(), ElementsAreArray({word.number}));
                count = 0;
                EXPECT_THAT(TextToIntegerArray(text, count).Elements<std::int32_t>(), ElementsAreArray({word.integer}));
                const std::string pair = Join("0.5 ", text);
                count = 0;
                EXPECT_THAT(TextToFloatArray(pair, count).Elements<float>(), ElementsAreArray({0.5f, word.number}));
            }
        }
    }
}

// A text of n words has 2n - 1 bytes, or 2n with the final blank. For 30 words, a count of 29
// gives the first 29 digits, 30 gives all, and 31 adds one zero.
TEST(ListContent, TheDensestListFillsItsCountAndNoMore) {
    // One digit and one separator a word: a list cannot hold more words in its bytes, so the room is all that
    // stops a scan of a text that holds more of them.
    for (const int words : {30, 31, 400}) {
        for (const char* end : {"", " "}) {
            std::string text;
            std::vector<double> digits;
            for (int word = 0; word < words; ++word) {
                digits.push_back(word % 10);
                text += Join(word ? " " : "", std::to_string(word % 10));
            }
            text += end;
            for (const int count : {words - 1, words, words + 1}) {
                SCOPED_TRACE(testing::Message()
                             << words << " words" << (*end ? " and a blank" : "") << ", count " << count);
                std::vector<double> expected(digits.begin(), digits.begin() + std::min(words, count));
                expected.resize(static_cast<std::size_t>(count));
                EXPECT_THAT(ValuesOf(TextToFixedIntegerArray(text, count)), ElementsAreArray(expected));
                EXPECT_THAT(ValuesOf(TextToFixedFloatArray(text, count)), ElementsAreArray(expected));
            }
        }
    }
}

TEST(ListContent, AListOfAGivenCountHasZerosForWhatTheTextLacksOrCannotRead) {
    // Gives the functions that take the count by reference the lambda's own copy, so that they fit
    // in one table with those that take it by value.
    const auto counted = [](TinyVariant (*read)(TextView, int&)) {
        return [=](TextView text, int count) { return read(text, count); };
    };
    const struct {
        std::function<TinyVariant(TextView, int)> read;
        const char* text;
        int count;
        std::vector<double> values;
    } cases[] = {
        {TextToFixedFloatArray, "1.5 2", 3, {1.5, 2, 0}},
        {TextToFixedFloatArray, "1 2 3 4", 2, {1, 2}},
        {TextToFixedFloatArray, "0.125000 1.500000 bad 2.250000", 6, {0.125, 1.5, 0, 2.25, 0, 0}},
        {TextToFixedIntegerArray, "7 -8 9x 10 11 12 13 14 15", 12, {7, -8, 9, 10, 11, 12, 13, 14, 15, 0, 0, 0}},
        {TextToFixedBoolArray, "TRUE 0 1", 4, {1, 0, 1, 0}},
        {counted(TextToFloatArray), "0.5,\n-4 x", 5, {0.5, -4, 0, 0, 0}},
        {counted(TextToIntegerArray), "", 2, {0, 0}},
    };
    for (const auto& list : cases) {
        EXPECT_THAT(ValuesOf(list.read(list.text, list.count)), ElementsAreArray(list.values))
            << "\"" << list.text << "\" of count " << list.count;
    }
}

TEST(ListContent, TakesOnlyListsThatAreReadAsOneArray) {
    for (const char* name : {"float_array", "p", "v", "vcount"}) {
        EXPECT_TRUE(ListContentReader::For(*CCOLLADATemplate::Create(name))) << name;
    }
    for (const char* name : {"matrix", "translate", "color", "Name_array", "node"}) {
        EXPECT_FALSE(ListContentReader::For(*CCOLLADATemplate::Create(name))) << name;
    }
    // The name alone does not decide: with a type attribute of float4x4, For returns null even for
    // a float_array.
    const auto typed = CCOLLADATemplate::Create("float_array");
    typed->AddAttribute("type", "float4x4");
    EXPECT_FALSE(ListContentReader::For(*typed));
}

TEST(ListContent, BlanksAloneAreNoContent) {
    const auto element = CCOLLADATemplate::Create("p");
    const std::unique_ptr<ListContentReader> reader = ListContentReader::For(*element);
    std::string text = " \n\t \r\n ";
    // Read may leave blanks behind, so HasContent is asked about what remains.
    text.erase(0, reader->Read(text));
    EXPECT_FALSE(reader->HasContent(text));
    EXPECT_TRUE(reader->HasContent(" 0"));
}

TEST(ListContent, LongListsAroundAChildKeepTheirValuesAndTheTextOnBothSides) {
    std::string list;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 30'000; ++i) {
        list += Join(FormatInt(i), " ");
        expected.push_back(i);
    }
    expected.insert(expected.end(), {1234, 5});
    Document document;
    // The texts on both sides of the child are joined with nothing between them, so "12" and "34"
    // meet as 1234, and only then comes 5.
    ASSERT_EQ(document.Read(Join("<r><p>", list, "12<x>9</x>34 5</p><p>", Repeated(" \n", 40'000), "</p></r>")), kOk);
    const std::vector<CCOLLADATemplate*> lists = document.Root().Children("p");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->Integers(), expected);
    EXPECT_EQ(lists[0]->Child("x")->Value().AsInt(), 9);
    EXPECT_EQ(lists[1]->Params().GetCount(), 0) << "blanks are no content";
    EXPECT_THAT(document.parser.ReadWarnings(), IsEmpty());
}

// Of 50000 numbers 49996 are surplus, yet the warning must come once and not again for later
// numbers or pieces.
TEST(ListContent, ALongListOfMoreValuesThanItsCountWarnsAndKeepsTheCount) {
    const std::string values = Repeated("0.5 ", 50'000);
    Document document;
    ASSERT_EQ(document.Read(Join("<r><float_array id=\"a\" count=\"4\">", values, "</float_array></r>")), kOk);
    EXPECT_EQ(document.Root().Child("float_array")->Floats(), std::vector<float>(4, 0.5f));
    EXPECT_THAT(document.parser.ReadWarnings(), ElementsAreArray({kMoreThanCounted}));
}

}  // namespace
}  // namespace lanthorn::test
