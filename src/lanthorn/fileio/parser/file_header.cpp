/*
 * Converts between the opening line of a dotQEL file and its version and encoding. ReadText cuts
 * the line with its end from the start of a file, Parse takes the fields out by fixed byte
 * offsets, and ToText builds the line again from the fields.
 */
#include "lanthorn/fileio/parser/file_header.h"

#include <algorithm>

#include "lanthorn/base/file.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {
namespace {

constexpr std::size_t kMajorOffset = 4;
constexpr std::size_t kMinorOffset = 6;
constexpr std::size_t kEncodingOffset = 8;
constexpr std::size_t kEncodingLength = 3;
constexpr char kLineEnds[] = "\r\n";

std::string TwoDigits(int number) {
    return Join(number < 10 ? "0" : "", FormatInt(number));
}

}  // namespace

std::string FileHeader::ReadText(DYFileInterface& file) {
    // Room for the longest line and two ends of two bytes each.
    std::string text(kLongestLine + 4, '\0');
    text.resize(file.read(text.data(), 1, text.size()));
    const std::size_t lineLength = text.find_first_of(kLineEnds);
    // With no line end the length is npos, which also exceeds the limit, so the substr below
    // always gets a valid start. An end at offset 64 is still accepted.
    if (lineLength > kLongestLine) return text.substr(0, std::min(text.size(), kLongestLine));

    const std::string_view rest = std::string_view(text).substr(lineLength);
    const std::string_view lineEnd = rest.substr(0, rest.starts_with("\r\n") ? 2 : 1);
    // For "\r\n\r\n" both pairs are kept; for "\n\r" one byte is, because the second end differs
    // from the first.
    const bool endsTwice = rest.substr(lineEnd.size()).starts_with(lineEnd);
    return text.substr(0, lineLength + lineEnd.size() * (endsTwice ? 2 : 1));
}

std::optional<FileHeader> FileHeader::Parse(std::string_view text) {
    const std::size_t lineLength = text.find_first_of(kLineEnds);
    if (lineLength == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, lineLength);
    // A brace opens or closes a template, so a line with one holds some of the body too.
    const bool runsOn = line.find_first_of("{}") != std::string_view::npos;
    if (!line.starts_with("qel") || line.size() < kEncodingOffset + kEncodingLength || runsOn) return std::nullopt;
    // "qel 0350txt 0032" gives 3, 50 and "txt"; the last four digits are not looked at.
    return FileHeader{ParseInt(line.substr(kMajorOffset, 2)), ParseInt(line.substr(kMinorOffset, 2)),
                      std::string(line.substr(kEncodingOffset, kEncodingLength))};
}

std::string FileHeader::ToText() const {
    return Join("qel ", TwoDigits(majorVersion), TwoDigits(minorVersion), encoding, " 0032\n\n");
}

}  // namespace lanthorn
