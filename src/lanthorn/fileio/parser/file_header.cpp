#include "lanthorn/fileio/parser/file_header.h"

#include "lanthorn/base/file.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {
namespace {

constexpr std::size_t kMajorOffset = 4;
constexpr std::size_t kMinorOffset = 6;
constexpr std::size_t kEncodingOffset = 8;
constexpr std::size_t kEncodingLength = 3;

std::string TwoDigits(int number) {
    return Join(number < 10 ? "0" : "", FormatInt(number));
}

}  // namespace

std::string FileHeader::ReadText(DYFileInterface& file) {
    std::string text;
    for (int byte; !text.ends_with('\n') && (byte = file.fgetc()) != EOF;) text += static_cast<char>(byte);
    if (file.fgetc() == '\n') text += '\n';
    return text;
}

std::optional<FileHeader> FileHeader::Parse(std::string_view text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    if (!line.starts_with("qel") || line.size() < kEncodingOffset + kEncodingLength) return std::nullopt;
    return FileHeader{ParseInt(line.substr(kMajorOffset, 2)), ParseInt(line.substr(kMinorOffset, 2)),
                      std::string(line.substr(kEncodingOffset, kEncodingLength))};
}

std::string FileHeader::ToText() const {
    return Join("qel ", TwoDigits(majorVersion), TwoDigits(minorVersion), encoding, " 0032\n\n");
}

}  // namespace lanthorn
