// The loops that the filters share to move bytes in runs.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "lanthorn/fileio/filters/filter.h"

namespace lanthorn {

/// Moves up to `count` bytes from the front of `source`, and returns their number.
inline int TakeRun(std::string_view& source, char* out, int count) {
    const std::size_t copied = source.copy(out, count);
    source.remove_prefix(copied);
    return static_cast<int>(copied);
}

/// A filter's `Read`, made of calls to `readRun(out, wanted)`, which may copy fewer bytes than there are. A failure
/// behind some good bytes is left for the next call.
template <typename ReadRun>
int ReadInRuns(void* buffer, int count, ReadRun readRun) {
    int copied = 0;
    while (copied < count) {
        const int run = readRun(static_cast<char*>(buffer) + copied, count - copied);
        if (run <= 0) return copied > 0 ? copied : run;
        copied += run;
    }
    return copied;
}

/// A filter's `Write`: appends to the block and calls `emptyBlock()` whenever it is full.
template <typename EmptyBlock>
int WriteInBlocks(std::string& block, const void* buffer, int count, EmptyBlock emptyBlock) {
    std::string_view bytes(static_cast<const char*>(buffer), std::max(count, 0));
    while (!bytes.empty()) {
        const std::string_view run = bytes.substr(0, CQELFilter::kBlockSize - block.size());
        block.append(run);
        bytes.remove_prefix(run.size());
        if (block.size() == CQELFilter::kBlockSize) emptyBlock();
    }
    return count;
}

}  // namespace lanthorn
