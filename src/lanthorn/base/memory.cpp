#include "lanthorn/base/memory.h"

#include <cstdlib>

namespace lanthorn {

void* PLX_calloc(std::size_t count, std::size_t size) {
    return std::calloc(count, size);
}

void* PLX_realloc(void* block, std::size_t size) {
    return std::realloc(block, size);
}

void PLX_free(void* block) {
    std::free(block);
}

}  // namespace lanthorn
