/*
 * Tests splitting URIs and paths into pieces, and escaping and unescaping their characters. Tables
 * pair each input with its pieces joined by bars, in which a missing text appears as null and an
 * empty one as nothing. Outputs may be left out or may be the input itself.
 */
#include "lanthorn/base/uri.h"

#include <utility>

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

using Case = std::pair<const char*, const char*>;

std::string Shown(std::initializer_list<CDYBCString> pieces) {
    std::string shown;
    for (const CDYBCString& piece : pieces) shown += Join(piece.GetText() ? piece.GetText() : "null", "|");
    return shown;
}

TEST(Uri, SplitsFromTheEnd) {
    // In the first case #geom goes first, then file before the first colon; the remaining
    // ///C:/dir/a.dae parts at its first slash into an empty colon part and //C:/dir/a.dae. A
    // backslash divides only where there is no slash.
    const Case cases[] = {
        {"file:///C:/dir/a.dae#geom", "file||//C:/dir/a.dae||geom|"},
        {"#node-1", "||||node-1|"},
        {"images/a.png", "images||a.png|||"},
        {"C:\\dir\\a.png", "C||dir\\a.png|||"},
        {"a\\b/c", "a\\b||c|||"},
        {"a.dae?x=1#n", "a.dae|||x=1|n|"},
        {"urn:a:b?c/d#e?f#g", "urn|a:b||c/d|e?f#g|"},
        {"", "|||||"},
    };
    for (const auto& [uri, expected] : cases) {
        CDYBCString prefix, colonPart, path, query, fragment;
        DYSplitURI(uri, &prefix, &colonPart, &path, &query, &fragment);
        EXPECT_EQ(Shown({prefix, colonPart, path, query, fragment}), expected) << uri;
    }
}

TEST(Uri, AnOutputMayBeAbsentOrTheInput) {
    CDYBCString text("a rather long document name.dae#id");
    CDYBCString prefix;
    // The fragment replaces the text that is being split, so the prefix must still come out whole.
    DYSplitURI(text, &prefix, nullptr, nullptr, nullptr, &text);
    EXPECT_EQ(Shown({prefix, text}), "a rather long document name.dae|id|");
}

TEST(Uri, SplitsPaths) {
    // Only a slash ends the directory, so C:\a\b stays in the name and the drive stays empty. The
    // dot in v1.2 does not start an extension, as a slash follows it.
    const Case cases[] = {
        {"/a/b/c.tar.gz", "|/a/b/|c.tar|gz|"}, {"name", "||name||"},    {"../v1.2/name", "|../v1.2/|name||"},
        {"C:\\a\\b.pic", "||C:\\a\\b|pic|"},   {"a/.pic", "|a/||pic|"}, {"a/", "|a/|||"},
    };
    for (const auto& [path, expected] : cases) {
        CDYBCString drive, directory, name, extension;
        DYSplitPath(path, &drive, &directory, &name, &extension);
        EXPECT_EQ(Shown({drive, directory, name, extension}), expected) << path;
    }
}

TEST(Uri, DecodesOnlyWellFormedEscapes) {
    // Decoding makes a single pass, so %2541 becomes %41 and not A. An escaped NUL is dropped, and
    // signs do not count as hexadecimal digits.
    const Case cases[] = {
        {"a%20b", "a b"}, {"100%41", "100A"}, {"%c3%A9", "\xc3\xa9"},     {"%2541", "%41"}, {"a%00b", "ab"},
        {"50%", "50%"},   {"%4", "%4"},       {"%4g%-1%+1", "%4g%-1%+1"}, {"%%41", "%A"},   {nullptr, nullptr},
    };
    for (const auto& [escaped, expected] : cases) {
        CDYBCString text(escaped);
        DYUnescapeURI(&text);
        EXPECT_STREQ(text.GetText(), expected);
    }
}

TEST(Uri, EscapesWhatAPathCannotHold) {
    // Slash and colon stay as they are; the tab needs a leading zero, and the byte 0xe9 must not
    // be extended as a negative number.
    CDYBCString text("C:/my maps/50%#\t\xe9.pic");
    DYEscapeURI(&text);
    EXPECT_STREQ(text.GetText(), "C:/my%20maps/50%25%23%09%e9.pic");
}

}  // namespace
}  // namespace lanthorn
