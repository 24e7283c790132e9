/*
 * Keeps a body as a list of blocks shared by the whole process, so that one filter can write it
 * and a later one read it.
 */
#include "lanthorn/fileio/filters/memory_filter.h"

#include <utility>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/filters/byte_runs.h"

namespace lanthorn {
namespace {

constexpr std::size_t kStoredHeaderLength = 16;

}  // namespace

CMemoryFilter::~CMemoryFilter() {
    // A filter that only wrote leaves the blocks in place for the reader that follows.
    if (m_hasRead) s_Blocks.clear();
}

void CMemoryFilter::SetHeader(TextView text) {
    s_Header.SetText(text.substr(0, kStoredHeaderLength));
}

int CMemoryFilter::Close() {
    StoreBlock();
    return kOk;
}

int CMemoryFilter::Read(void* buffer, int count) {
    m_hasRead = true;
    return ReadInRuns(buffer, count, [this](char* out, int wanted) {
        // The end check also keeps the block index in range.
        if (m_unread.empty() && !Eof()) NextBlock();
        return TakeRun(m_unread, out, wanted);
    });
}

int CMemoryFilter::Write(const void* buffer, int count) {
    return WriteInBlocks(m_written, buffer, count, [this] { StoreBlock(); });
}

void CMemoryFilter::StoreBlock() {
    // An empty block would end a read early, because a run of 0 bytes counts as the end.
    if (!m_written.empty()) s_Blocks.push_back(std::exchange(m_written, {}));
}

void CMemoryFilter::NextBlock() {
    // This is a view into the store, so nothing may be appended while it is in use.
    m_unread = s_Blocks[m_nextBlock++];
}

}  // namespace lanthorn
