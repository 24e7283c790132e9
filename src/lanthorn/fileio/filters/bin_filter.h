#pragma once

#include <cstdint>
#include <vector>

#include "lanthorn/base/memory.h"
#include "lanthorn/fileio/filters/file_filter.h"

namespace lanthorn {

/// The leaf of the binary encoding: the text of the body, compressed with zlib.
///
/// From version 3.60 on it is a series of blocks, each with its raw and its compressed length in front, ended by a raw
/// length of 0. The legacy form has one raw length, and one compressed stream that runs to the end of the file.
class CBINFilter final : public FileFilter {
public:
    static constexpr char kFormat[] = "bin";

    explicit CBINFilter(bool legacy) : FileFilter("Binary", kFormat), m_legacy(legacy) {}

    int Close() override;
    /// Fails at a block that is cut off or does not inflate to its raw length, at a negative raw length, where the
    /// end record is missing and where bytes follow it.
    int Read(void* buffer, int count) override;
    /// Writes one block and returns its compressed length.
    int Write(const void* buffer, int count) override;
    bool Eof() const override { return m_legacy ? m_unread.empty() : m_state == EState::kEnded; }

private:
    enum class EState { kGood, kEnded, kDamaged };

    EState ReadBlock();
    bool ReadLength(std::int32_t& length);
    void WriteLength(std::int32_t length);
    void ReserveBlock(std::size_t compressedSize);
    bool Inflate(std::int64_t compressedLength, std::int32_t rawLength);

    const bool m_legacy;
    EState m_state = EState::kGood;
    std::vector<unsigned char> m_compressed;
    /// Left unset until zlib fills it, so that a false length touches no memory.
    PLXBlock<void> m_raw;
    std::string_view m_unread;
};

}  // namespace lanthorn
