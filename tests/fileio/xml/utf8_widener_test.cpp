/*
 * Checks the conversion of a UTF-8 file to UTF-16 in pieces. Widened calls Read until it returns
 * zero units, the end of the file, and joins the pieces; a refused read makes the whole result
 * null, whatever came before. The tests vary the room for a piece, which also moves the places
 * where one read stops and the next goes on.
 */
#include "lanthorn/fileio/xml/utf8_widener.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/files.h"

namespace lanthorn::test {
namespace {

/// The units of the whole file, read in pieces of at most `room` units; null when a read is refused.
std::optional<std::u16string> Widened(const ScratchFolder& folder, std::string_view bytes, std::size_t room) {
    DYFile file(folder.Write("in.txt", bytes), EOpenMode::kReadBinary);
    UTF8Widener widener(file);
    std::u16string units;
    for (;;) {
        const std::size_t end = units.size();
        units.resize(end + room);
        // The room is counted in UTF-16 units although the buffer is passed as bytes: a room of 4
        // is 8 bytes.
        const std::optional<std::size_t> read =
            widener.Read(reinterpret_cast<unsigned char*>(units.data() + end), room);
        if (!read || *read > room) return std::nullopt;
        units.resize(end + *read);
        if (*read == 0) return units;
    }
}

TEST(UTF8Widener, ReadsEverySequenceWhereverAPieceEnds) {
    // The least and the most of each length, those around the surrogates, and runs of ASCII long enough to be
    // widened many at a time.
    const std::string ascii(70, 'a');
    const std::string text = ascii + "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF" + ascii +
                             "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF" + ascii + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x89";
    const std::u16string a(70, u'a');
    // U+10000 and U+10FFFF take two units each, a surrogate pair. In all, the 244 bytes of the
    // text give 225 units.
    const std::u16string expected =
        a + u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF" + a + u"\U00010000\U0010FFFF" + a + u"é€🦉";

    const ScratchFolder folder;
    // Pieces of four to nine units end at every place within every sequence.
    for (const std::size_t room : {4, 5, 6, 7, 8, 9, 64, 65, 100'000}) {
        EXPECT_EQ(Widened(folder, text, room), expected) << "pieces of " << room;
    }
    EXPECT_EQ(Widened(folder, "", 4), u"");
    EXPECT_EQ(Widened(folder, "\xEF\xBB\xBF<r/>", 4), u"\uFEFF<r/>") << "the reader skips a byte order mark";
}

TEST(UTF8Widener, RefusesWhatIsNoStrictUTF8) {
    // Overlong forms spell a value that fits in fewer bytes: C1 BF would be U+007F, and E0 9F BF
    // would be U+07FF. F4 90 80 80 would be U+110000, one past the last code point.
    const std::pair<const char*, const char*> broken[] = {
        {"\x80", "a lone continuation"},
        {"\xBF", "a lone continuation"},
        {"\xC0\x80", "an overlong form of two bytes"},
        {"\xC1\xBF", "an overlong form of two bytes"},
        {"\xE0\x80\x80", "an overlong form of three bytes"},
        {"\xE0\x9F\xBF", "an overlong form of three bytes"},
        {"\xF0\x8F\xBF\xBF", "an overlong form of four bytes"},
        {"\xED\xA0\x80", "a high surrogate"},
        {"\xED\xBF\xBF", "a low surrogate"},
        {"\xED\xA0\xBD\xED\xB2\xA9", "a surrogate pair"},
        {"\xF4\x90\x80\x80", "beyond U+10FFFF"},
        {"\xF5\x80\x80\x80", "beyond U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", "five bytes"},
        {"\xFE", "no lead"},
        {"\xFF", "no lead"},
        {"\xC3\x41", "a lead without its continuation"},
        {"\xE2\x82\x41", "a lead without its last continuation"},
        {"\xF0\x9F\xA6\xC3\xA9", "a lead without its last continuation"},
    };
    const ScratchFolder folder;
    for (const auto& [bytes, what] : broken) {
        // The "xyz" keeps the end of the file from being the reason for the refusal, and the 70
        // letters put the broken bytes behind a long run of ASCII.
        for (const std::string& text : {std::string(bytes) + "xyz", std::string(70, 'a') + bytes + "xyz"}) {
            EXPECT_EQ(Widened(folder, text, 100'000), std::nullopt)
                << what << " after " << text.find(bytes) << " bytes";
        }
    }
    for (const char* cut : {"caf\xC3", "caf\xE2\x82", "caf\xF0\x9F\xA6"}) {
        EXPECT_EQ(Widened(folder, cut, 100'000), std::nullopt) << "the end of the file cuts " << cut;
    }
    // The room must hold the longest sequence whatever the text is, so plain ASCII is refused as
    // well.
    EXPECT_EQ(Widened(folder, "abc", UTF8Widener::kLongestSequence - 1), std::nullopt) << "too little room";
}

}  // namespace
}  // namespace lanthorn::test
