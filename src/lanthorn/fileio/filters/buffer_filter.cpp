/*
 * Collects small writes into larger ones and serves small reads from a block held in memory. One
 * filter passes bytes on at each full block, while the other holds everything until it is flushed
 * or closed. Both flush before they close the next filter, since nothing can be written after
 * that.
 */
#include "lanthorn/fileio/filters/buffer_filter.h"

#include <algorithm>
#include <utility>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/filters/byte_runs.h"

namespace lanthorn {

int CBufferFilter::Close() {
    Flush();
    return CQELFilter::Close();
}

int CBufferFilter::ReadBlock(char* block) {
    // Taken before the read moves the next filter on. Adding the bytes taken from the block then
    // gives the caller's position, not that of the read-ahead.
    m_basePosition = CQELFilter::Tell();
    m_position = 0;
    return CQELFilter::Read(block, kBlockSize);
}

int CBufferFilter::Fill() {
    m_block.resize(kBlockSize);
    const int result = ReadBlock(m_block.data());
    m_unread = {m_block.data(), static_cast<std::size_t>(std::max(result, 0))};
    return result;
}

int CBufferFilter::Read(void* buffer, int count) {
    return ReadInRuns(buffer, count, [this](char* out, int wanted) {
        // A caller with room for a whole block is spared the copy.
        const bool direct = m_unread.empty() && wanted >= kBlockSize;
        // Bytes still unread must go out before a direct read, or they would be delivered out of
        // order.
        if (!direct && m_unread.empty() && Fill() < 0) return kReadFailed;
        const int copied = direct ? ReadBlock(out) : TakeRun(m_unread, out, wanted);
        m_position += std::max(copied, 0);
        return copied;
    });
}

int CBufferFilter::Write(const void* buffer, int count) {
    return WriteInBlocks(m_written, buffer, count, [this] { Flush(); });
}

void CBufferFilter::Flush() {
    if (!m_written.empty()) CQELFilter::Write(m_written.data(), static_cast<int>(m_written.size()));
    m_written.clear();
}

int CLegacyFilter::Close() {
    const bool flushed = Flush();
    // Close comes first in the condition so that the file is closed even when the body was too
    // long.
    return CQELFilter::Close() == kOk && flushed ? kOk : kFailed;
}

int CLegacyFilter::Write(const void* buffer, int count) {
    if (count > 0) m_body.append(static_cast<const char*>(buffer), count);
    return count;
}

bool CLegacyFilter::Flush() {
    // Empties the member, so that a flush followed by Close does not pass the same bytes on twice.
    const std::string body = std::exchange(m_body, {});
    if (!std::in_range<int>(body.size())) return false;
    CQELFilter::Write(body.data(), static_cast<int>(body.size()));
    return true;
}

}  // namespace lanthorn
