#include "lanthorn/scene/core/object_arena.h"

#include <atomic>
#include <new>

namespace lanthorn {
namespace {

constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
/// Enough for some hundred small objects; a larger object has storage of its own.
constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
constexpr std::size_t kLargest = kBlockBytes / 16;

constexpr std::size_t Aligned(std::size_t bytes) {
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

thread_local ObjectArena* t_arena = nullptr;

}  // namespace

struct ObjectArena::Block {
    /// The objects in the block that are alive, and one more while the arena takes storage from it.
    std::atomic<std::size_t> owners{1};

    void Release() noexcept {
        if (owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~Block();
            ::operator delete(this);
        }
    }
};

/// The word before each object: the block that holds it, or null for storage of its own. As in the heap, it lies in
/// the half of an alignment step that the object before leaves, so an object of the arena costs what it would
/// there.
struct ObjectArena::Header {
    Block* block;

    static Header& Of(void* object) { return *(static_cast<Header*>(object) - 1); }
};

ObjectArena::ObjectArena() noexcept : m_outer(t_arena) {
    t_arena = this;
}

ObjectArena::~ObjectArena() {
    t_arena = m_outer;
    if (m_block) m_block->Release();
}

void* ObjectArena::Allocate(std::size_t size) {
    static_assert(sizeof(Block) == sizeof(Header) && 2 * sizeof(Header) == kAlignment,
                  "a block's first header fills the rest of its first alignment step");
    // The header and the object, up to the next header.
    const std::size_t bytes = Aligned(sizeof(Header) + size);
    ObjectArena* const arena = t_arena;
    if (!arena || bytes > kLargest) {
        // A whole alignment step before the object, with the header at its end.
        auto* const object = static_cast<std::byte*>(::operator new(kAlignment + size)) + kAlignment;
        Header::Of(object).block = nullptr;
        return object;
    }
    if (!arena->m_block || arena->m_taken + bytes > kBlockBytes) {
        void* const storage = ::operator new(kBlockBytes);
        if (arena->m_block) arena->m_block->Release();
        arena->m_block = ::new (storage) Block;
        arena->m_taken = sizeof(Block);
    }
    Block* const block = arena->m_block;
    std::byte* const object = reinterpret_cast<std::byte*>(block) + arena->m_taken + sizeof(Header);
    ::new (&Header::Of(object)) Header{block};
    arena->m_taken += bytes;
    block->owners.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void ObjectArena::Free(void* storage) noexcept {
    if (!storage) return;
    if (Block* const block = Header::Of(storage).block) {
        block->Release();
    } else {
        ::operator delete(static_cast<std::byte*>(storage) - kAlignment);
    }
}

}  // namespace lanthorn
