/*
 * Wraps the C heap and gives both block functions one shared path, which checks the size,
 * allocates zeroed memory and hands it to the block.
 */
#include "lanthorn/base/memory.h"

#include <cstdlib>
#include <limits>

namespace lanthorn {
namespace {

template <typename T>
void Allocate(PLXBlock<T[]>& block, std::size_t count) {
    // Dividing the limit avoids a product that could wrap: for 32-bit items the largest count that
    // passes is 1,073,741,823.
    const bool fits = count <= std::numeric_limits<std::uint32_t>::max() / sizeof(T);
    // The new memory is obtained before `reset` frees the old, so both exist for a moment.
    block.reset(fits ? static_cast<T*>(PLX_calloc(count, sizeof(T))) : nullptr);
}

}  // namespace

void* PLX_calloc(std::size_t count, std::size_t size) {
    return std::calloc(count, size);
}

void* PLX_realloc(void* block, std::size_t size) {
    return std::realloc(block, size);
}

void PLX_free(void* block) {
    std::free(block);
}

void DYAllocateBytes(PLXBlock<std::uint8_t[]>& block, std::size_t count) {
    Allocate(block, count);
}

void DYAllocateItems(PLXBlock<std::uint32_t[]>& block, std::size_t count) {
    Allocate(block, count);
}

}  // namespace lanthorn
