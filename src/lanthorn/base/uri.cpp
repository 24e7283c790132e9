/*
 * Splits paths and URIs into their parts, and escapes or unescapes the text of a URI in place. The
 * splitters work on copies and cut one part after another off the end, so the order of the cuts
 * decides which separators count.
 */
#include "lanthorn/base/uri.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

constexpr std::size_t kEscapeLength = 3;
constexpr std::string_view kUnescapedChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/:";

// Callers pass null for a part that they do not want.
void Store(CDYBCString* output, const std::string& text) {
    if (output) output->SetText(text);
}

/// Ends the text before the separator and returns what followed it.
std::string CutAt(std::string& text, std::size_t separator) {
    if (separator == std::string::npos) return {};
    std::string tail = text.substr(separator + 1);
    text.resize(separator);
    return tail;
}

/// The byte of the escape that the text starts with, if it does.
std::optional<char> LeadingEscape(std::string_view text) {
    if (text.size() < kEscapeLength || text[0] != '%') return std::nullopt;
    const char* last = text.data() + kEscapeLength;
    unsigned char byte = 0;
    // Parsing must consume both digits: "%4G" stops at the G and is no escape.
    if (std::from_chars(text.data() + 1, last, byte, 16).ptr != last) return std::nullopt;
    return static_cast<char>(byte);
}

}  // namespace

void DYSplitPath(TextView path, CDYBCString* drive, CDYBCString* directory, CDYBCString* name, CDYBCString* extension) {
    const std::size_t slash = path.rfind('/');
    const std::string folder(path.substr(0, slash == TextView::npos ? 0 : slash + 1));
    std::string file(path.substr(folder.size()));
    Store(drive, "");
    Store(directory, folder);
    // The directory is already gone, so its dots do not count. "a.b/file.tar.gz" gives "a.b/",
    // "file.tar" and "gz".
    Store(extension, CutAt(file, file.rfind('.')));
    Store(name, file);
}

int DYSplitURI(TextView uri, CDYBCString* prefix, CDYBCString* colonPart, CDYBCString* path, CDYBCString* query,
               CDYBCString* fragment) {
    std::string rest(uri);
    // The fragment goes first, since it may hold a question mark, and the query next, since it may
    // hold slashes. "C:/models/a.x#part" gives fragment "part", path "models/a.x", an empty colon
    // part and prefix "C".
    Store(fragment, CutAt(rest, rest.find('#')));
    Store(query, CutAt(rest, rest.find('?')));
    Store(path, CutAt(rest, rest.find(TextView(rest).Contains("/") ? '/' : '\\')));
    Store(colonPart, CutAt(rest, rest.find(':')));
    Store(prefix, rest);
    return kOk;
}

void DYUnescapeURI(CDYBCString* text) {
    if (!text || !text->GetText()) return;
    std::string decoded;
    for (std::string_view rest = text->View(); !rest.empty();) {
        const std::optional<char> escaped = LeadingEscape(rest);
        // An escaped NUL is dropped, as it would end the text early. A percent sign that starts no
        // escape is kept as it is.
        if (const char byte = escaped.value_or(rest[0])) decoded += byte;
        rest.remove_prefix(escaped ? kEscapeLength : 1);
    }
    text->SetText(decoded);
}

void DYEscapeURI(CDYBCString* text) {
    if (!text || !text->GetText()) return;
    std::string encoded;
    for (const char byte : text->View()) {
        char piece[kEscapeLength + 1] = {byte};
        if (kUnescapedChars.find(byte) == std::string_view::npos) {
            // A percent sign is escaped too, so unescaping restores the text, but escaping twice
            // does not equal escaping once. Without the cast, a negative char would print as more
            // than two digits.
            std::snprintf(piece, sizeof piece, "%%%02x", static_cast<unsigned char>(byte));
        }
        encoded += piece;
    }
    text->SetText(encoded);
}

}  // namespace lanthorn
