#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lanthorn {

class DYFileInterface;

/// The line that opens a dotQEL file, such as "qel 0350txt 0032". It is plain text in every encoding.
struct FileHeader {
    /// The line with its line feed, and a second one when it follows. No more, since the first byte of a binary body
    /// can have that value too.
    static std::string ReadText(DYFileInterface& file);
    /// Nothing when the text is no header. Version and encoding may still be unknown ones.
    static std::optional<FileHeader> Parse(std::string_view text);
    /// With both line feeds.
    std::string ToText() const;

    int majorVersion = 0;
    int minorVersion = 0;
    std::string encoding;
};

}  // namespace lanthorn
