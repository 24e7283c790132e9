// Reads UTF-8 as the UTF-16 that the XML library works in, which it takes far faster than it decodes bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "lanthorn/base/file.h"

namespace lanthorn {

/// Widens the bytes of a file to UTF-16 units in the machine's order, a piece at a time: a sequence that the end of
/// one read cuts is kept for the next.
class UTF8Widener {
public:
    /// The longest sequence of UTF-8: the least room that a read must have.
    static constexpr std::size_t kLongestSequence = 4;

    /// Reads the file from where it stands. The file must outlive the widener.
    explicit UTF8Widener(DYFileInterface& file);

    /// Writes the units that follow at `units`, which has room for `room` of them, and returns how many: none only at
    /// the end of the file. A character beyond U+FFFF becomes a surrogate pair.
    ///
    /// Only strict UTF-8 is taken: null at a byte that neither starts nor continues a sequence, at an overlong form,
    /// a surrogate, a character beyond U+10FFFF or a sequence that the end of the file cuts. Null too when the room
    /// is less than `kLongestSequence`.
    std::optional<std::size_t> Read(unsigned char* units, std::size_t room);

private:
    DYFileInterface& m_file;
    std::unique_ptr<std::uint8_t[]> m_bytes;
    /// The start of a sequence that the last read cut, at the front of the bytes.
    std::size_t m_cutLength = 0;
};

}  // namespace lanthorn
