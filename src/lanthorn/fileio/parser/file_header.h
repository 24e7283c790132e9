#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lanthorn {

class DYFileInterface;

/// The line that opens a dotQEL file, such as "qel 0350txt 0032". It is plain text in every encoding.
struct FileHeader {
    /// The line with its end (a line feed, a carriage return, or both), and a second end of the same kind when it
    /// follows. No more, since the first byte of a binary body can have that value too. A line that has no end
    /// within `kLongestLine` bytes is returned without one.
    static std::string ReadText(DYFileInterface& file);
    /// Nothing when the text is no header, also when its line has no end or holds a brace: then the body would be
    /// taken for header. Version and encoding may still be unknown ones.
    static std::optional<FileHeader> Parse(std::string_view text);
    /// The line that the writer makes has 16 bytes.
    static constexpr std::size_t kLongestLine = 64;
    /// With both line feeds.
    std::string ToText() const;

    int majorVersion = 0;
    int minorVersion = 0;
    std::string encoding;
};

}  // namespace lanthorn
