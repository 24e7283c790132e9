/*
 * Compresses each write into a block of its own and, on reading, inflates one block at a time and
 * hands out its bytes. The inherited file operations move the raw file bytes, and the lengths go
 * through them uncompressed. The reading state leaves good only once, for ended or damaged, after
 * which no further block is read.
 */
#include "lanthorn/fileio/filters/bin_filter.h"

#include <utility>

#include <zlib.h>

#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/fileio/filters/byte_runs.h"
#include "lanthorn/fileio/filters/length_field.h"

namespace lanthorn {
namespace {

/// Deflate cannot pack more bytes than this into one.
constexpr std::int64_t kMaxCompressionRatio = 1032;

}  // namespace

int CBINFilter::Close() {
    // The end record must go out while the file is still open. A body without any block gets one
    // too.
    if (IsWriting() && !m_legacy) WriteLength(0);
    return FileFilter::Close();
}

int CBINFilter::Read(void* buffer, int count) {
    return ReadInRuns(buffer, count, [this](char* out, int wanted) {
        if (m_unread.empty() && m_state == EState::kGood) m_state = ReadBlock();
        return m_state == EState::kDamaged ? kReadFailed : TakeRun(m_unread, out, wanted);
    });
}

// Called only when the previous block is used up. In the legacy form the first call consumes the
// rest of the file, so the second finds no bytes left and ends.
CBINFilter::EState CBINFilter::ReadBlock() {
    if (m_legacy && BytesLeft() == 0) return EState::kEnded;
    std::int32_t rawLength = 0;
    std::int32_t compressedLength = 0;
    if (ReadLength(rawLength)) {
        // Only an exact 0 ends the data, and nothing follows it. A negative length is damage, not an end.
        if (rawLength == 0 && BytesLeft() == 0) return EState::kEnded;
        if (rawLength > 0 && (m_legacy ? Inflate(BytesLeft(), rawLength)
                                       : ReadLength(compressedLength) && Inflate(compressedLength, rawLength))) {
            return EState::kGood;
        }
    }
    TraceFailure(kFailed, "CBINFilter::ReadBlock");
    return EState::kDamaged;
}

bool CBINFilter::Inflate(std::int64_t compressedLength, std::int32_t rawLength) {
    // Rejects false lengths before memory is reserved for them: 10 compressed bytes can give at
    // most 10320 raw ones. As the raw length is positive, a compressed length of 0 or less fails
    // here too. The product needs 64 bits.
    if (compressedLength > BytesLeft() || !std::in_range<int>(compressedLength) ||
        rawLength > compressedLength * kMaxCompressionRatio) {
        return false;
    }
    ReserveBlock(compressedLength);
    if (FileFilter::Read(m_compressed.data(), static_cast<int>(compressedLength)) != compressedLength) return false;

    // The old block is released first, so that two raw blocks are not held at once.
    m_raw.reset();
    m_raw.reset(PLX_realloc(nullptr, rawLength));
    // Goes in as the room in the buffer and comes back as the number of bytes inflated, which must
    // match the stated length exactly.
    uLongf inflated = rawLength;
    if (!m_raw ||
        uncompress(static_cast<Bytef*>(m_raw.get()), &inflated, m_compressed.data(), compressedLength) != Z_OK ||
        std::cmp_not_equal(inflated, rawLength)) {
        return false;
    }
    // Points into the raw block, so it is valid only until the next block is inflated.
    m_unread = {static_cast<const char*>(m_raw.get()), inflated};
    return true;
}

int CBINFilter::Write(const void* buffer, int count) {
    if (count <= 0 || !IsWriting()) return 0;
    uLongf length = compressBound(count);
    ReserveBlock(length);
    if (compress2(m_compressed.data(), &length, static_cast<const Bytef*>(buffer), count, Z_BEST_COMPRESSION) != Z_OK ||
        !std::in_range<int>(length)) {
        FailWriting();
        return 0;
    }
    // The lengths stand in front of the data, so compression has to finish first. The legacy form
    // has room for one raw length only, so its whole body must come in a single call.
    WriteLength(count);
    if (!m_legacy) WriteLength(static_cast<std::int32_t>(length));
    return FileFilter::Write(m_compressed.data(), static_cast<int>(length));
}

bool CBINFilter::ReadLength(std::int32_t& length) {
    LengthField field{};
    const bool whole = FileFilter::Read(field.data(), field.size()) == std::ssize(field);
    length = DecodeLength(field);
    return whole;
}

void CBINFilter::WriteLength(std::int32_t length) {
    const LengthField field = EncodeLength(length);
    FileFilter::Write(field.data(), field.size());
}

// Only grows, so the size of the buffer may exceed the length of the current block.
void CBINFilter::ReserveBlock(std::size_t compressedSize) {
    if (m_compressed.size() < compressedSize) m_compressed.resize(compressedSize);
}

}  // namespace lanthorn
