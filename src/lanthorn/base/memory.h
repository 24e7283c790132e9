// The toolkit's one allocator family. Whatever is allocated here is released with `PLX_free`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lanthorn {

/// Zero-filled; null on failure.
void* PLX_calloc(std::size_t count, std::size_t size);
/// Keeps the content and leaves new bytes unset. Large blocks are remapped rather than copied, so growing one does
/// not double its footprint. Null on failure, and the block is then still valid.
void* PLX_realloc(void* block, std::size_t size);
void PLX_free(void* block);

struct PLXDeleter {
    void operator()(void* block) const { PLX_free(block); }
};

template <typename T>
using PLXBlock = std::unique_ptr<T, PLXDeleter>;

/// Replace what the block holds with zeroed bytes or 32-bit items; resetting it frees them. It is null on failure,
/// as it is for a byte count beyond 32 bits.
void DYAllocateBytes(PLXBlock<std::uint8_t[]>& block, std::size_t count);
void DYAllocateItems(PLXBlock<std::uint32_t[]>& block, std::size_t count);

}  // namespace lanthorn
