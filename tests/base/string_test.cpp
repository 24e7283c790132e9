/*
 * Tests the string class, the text view and the C string helpers. A string can hold no text at
 * all, which GetText shows as null and which differs from the empty text. Much of the rest
 * concerns arguments that point into the string being changed, and copies that must keep their
 * text when the other changes. Numbers are appended and compared in their printed form.
 */
#include "lanthorn/base/string.h"

#include <cfloat>

#include <gmock/gmock.h>

#include "lanthorn/base/c_string.h"
#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

TEST(String, NoTextIsNotTheEmptyText) {
    const CDYBCString none;
    const CDYBCString empty("");
    EXPECT_STREQ(CDYBCString(none).GetText(), nullptr);
    EXPECT_STREQ(CDYBCString(empty).GetText(), "");

    EXPECT_EQ(none.Compare(nullptr), 0);
    EXPECT_EQ(none.Compare(""), -1);
    EXPECT_EQ(empty.Compare(""), 0);
    EXPECT_EQ(empty.Compare(nullptr), 1);
    EXPECT_EQ(empty.Compare(none), 1);
    // Compare gives 0 for no text against no text, but this operator reports two such strings as
    // unequal.
    EXPECT_TRUE(none != CDYBCString());

    CDYBCString text("a");
    text.SetText(none);
    // Appending no text to no text leaves null, whereas appending the empty text below turns it
    // into an empty string.
    text.Concat(none);
    EXPECT_STREQ(text.GetText(), nullptr);
    text.Concat("");
    EXPECT_STREQ(text.GetText(), "");
    text.Concat(none);
    EXPECT_STREQ(text.GetText(), "");
}

TEST(String, ComparesUnsignedBytesAndNumbersAsText) {
    EXPECT_EQ(CDYBCString("a").Compare("z"), -1);
    // The byte 0xe9 is 233 and sorts after z, which is 122; as a signed char it would be negative
    // and sort first.
    EXPECT_EQ(CDYBCString("\xe9").Compare("z"), 1);
    EXPECT_EQ(CDYBCString("abc").Compare("a"), 1);
    // The number becomes the text 9, and the character 1 sorts before it although ten is the
    // larger number.
    EXPECT_EQ(CDYBCString("10").Compare(9), -1);
    // The float prints as 1.500000, of which 1.5 is a mere prefix and therefore smaller.
    EXPECT_EQ(CDYBCString("1.5").Compare(1.5f), -1);
    EXPECT_EQ(CDYBCString("1.500000").Compare(1.5f), 0);
}

TEST(String, AppendsTextsAndNumbers) {
    CDYBCString text;
    text.Concat("x");
    text.Concat(-3);
    text.Concat(2.0f);
    EXPECT_STREQ(text.GetText(), "x-32.000000");
    // One character for x, two for -3 and eight for 2.000000 make 11.
    EXPECT_EQ(text.GetLength(), 11);
    text.SetText(-FLT_MAX);
    EXPECT_STREQ(text.GetText(), "-340282346638528859811704183484516925440.000000");
}

TEST(String, ATextEndsAtItsFirstNul) {
    // The explicit length carries the NUL and the b into the view, so the string itself has to
    // stop at the NUL.
    const std::string_view bytes("a\0b", 3);
    CDYBCString text(bytes);
    text.Concat(bytes);
    EXPECT_EQ(text.View(), "aa");
}

TEST(String, TakesItsOwnTextAsAnArgument) {
    // The text is long so that its storage is likely to be allocated and replaced as it grows,
    // which would leave a careless argument dangling.
    const std::string start = "long enough to live on the heap";
    CDYBCString text(start);
    const CDYBCString& same = text;
    text = same;
    text.SetText(same);
    text.Concat(same);
    EXPECT_EQ(text.GetText(), start + start);
    // The source is the second half of the string's own buffer, so it must be read before that
    // buffer is overwritten or freed.
    text = text.GetText() + start.size();
    EXPECT_EQ(text.GetText(), start);
    text.Concat(same.View().substr(0, 4));
    EXPECT_EQ(text.GetText(), start + "long");
}

TEST(String, ChangesTheCaseOfAsciiLettersOnly) {
    // The characters @ and [ enclose the capitals, and ` and { the small letters, which exposes a
    // range that is off by one. The last two bytes are a pair of letters in Latin-1 and must stay
    // as they are.
    CDYBCString text("@AZ[`az{\xc9\xe9");
    text.LowerCase();
    EXPECT_STREQ(text.GetText(), "@az[`az{\xc9\xe9");
    text.UpperCase();
    EXPECT_STREQ(text.GetText(), "@AZ[`AZ{\xc9\xe9");
}

TEST(String, FindsAndReplacesWhatANameCannotHold) {
    for (const char invalid : std::string_view("/\\:*?\"<>.|")) {
        // The minus sign and a digit after the first character are allowed, so just the second
        // character may change.
        CDYBCString name(std::string{'a', invalid, '-', '3'});
        EXPECT_FALSE(name.IsValidName()) << invalid;
        name.ReplaceInvalidChars();
        EXPECT_STREQ(name.GetText(), "a_-3");
        EXPECT_TRUE(name.IsValidName());
    }
    // The characters here are all permitted, but a name may not begin with a digit.
    EXPECT_FALSE(CDYBCString("3dModel").IsValidName());
    EXPECT_FALSE(CDYBCString("").IsValidName());
    EXPECT_FALSE(CDYBCString().IsValidName());
}

TEST(String, ACopyKeepsItsTextWhenTheOtherChanges) {
    using Change = void (*)(CDYBCString & text, const CDYBCString& other);
    // Each entry modifies the first string, some of them reading from the second, which holds the
    // same text at that moment.
    const Change changes[] = {
        [](CDYBCString& text, const CDYBCString&) { text.SetText("other"); },
        [](CDYBCString& text, const CDYBCString& other) { text.SetText(other.View().substr(1)); },
        [](CDYBCString& text, const CDYBCString& other) { text.Concat(other); },
        [](CDYBCString& text, const CDYBCString&) { text.Concat(7); },
        [](CDYBCString& text, const CDYBCString&) { text.UpperCase(); },
        [](CDYBCString& text, const CDYBCString&) { text.ReplaceInvalidChars(); },
        [](CDYBCString& text, const CDYBCString&) { text.Clear(); },
    };
    // In the order of the changes; the second drops the first letter of name.a, and the third
    // doubles the text.
    const std::string expected[] = {"other", "ame.a", "name.aname.a", "name.a7", "NAME.A", "name_a", ""};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const CDYBCString original("name.a");
        CDYBCString copy = original;
        changes[i](copy, original);
        EXPECT_STREQ(original.GetText(), "name.a") << i;
        EXPECT_EQ(copy.View(), expected[i]) << i;

        // Now the source of the copy is changed instead, since sharing would have to be undone in
        // either direction.
        CDYBCString changed = original;
        const CDYBCString kept = changed;
        changes[i](changed, kept);
        EXPECT_STREQ(kept.GetText(), "name.a") << i;
        EXPECT_EQ(changed.View(), expected[i]) << i;
    }

    CDYBCString empty("");
    const CDYBCString otherEmpty("");
    // Writing to one empty string must not show in another, nor in one made afterwards.
    empty.Concat("x");
    EXPECT_STREQ(empty.GetText(), "x");
    EXPECT_STREQ(otherEmpty.GetText(), "");
    EXPECT_STREQ(CDYBCString("").GetText(), "");
}

TEST(TextView, TrimsStripsAndComparesWithoutCase) {
    EXPECT_EQ(TextView(" \ta b\r\n").Trimmed(), "a b");
    EXPECT_EQ(TextView("  ").Trimmed(), "");
    // One prefix is removed, not each repetition, and the next case shows that a match at the end
    // does not count.
    EXPECT_EQ(TextView("MDL-MDL-a").WithoutPrefix("MDL-"), "MDL-a");
    EXPECT_EQ(TextView("aMDL-").WithoutPrefix("MDL-"), "aMDL-");
    EXPECT_TRUE(TextView(".DaE").EqualsIgnoringCase(".dAe"));
    // These two differ by the same single bit as a capital and its small letter, so a comparison
    // that ignores that bit would match them.
    EXPECT_FALSE(TextView("[").EqualsIgnoringCase("{"));
    EXPECT_EQ(Join("a", nullptr, CDYBCString(), CDYBCString("b")), "ab");
}

TEST(CString, CopiesAreTerminatedAndStayInTheirBuffer) {
    // The view covers three characters of a longer literal, so a copy that searched for the NUL
    // would run on to f.
    const std::string_view unterminated("abcdef", 3);
    EXPECT_STREQ(DYStrDup(unterminated).get(), "abc");
    EXPECT_STREQ(DYStrCopyNew("").get(), "");
    EXPECT_EQ(DYStrDup(nullptr), nullptr);

    // Filling the buffer with x makes sure that the terminator comes from the copy.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(DYStrCopy(buffer, unterminated), kOk);
    // Four characters need five bytes with the terminator, so the copy fails and leaves the former
    // text in place.
    EXPECT_EQ(DYStrCopy(buffer, "four"), kFailed);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
}  // namespace lanthorn
