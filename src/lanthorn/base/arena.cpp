#include "lanthorn/base/arena.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
// The interface gives these whether or not the address sanitizer is on; they do nothing when it is off.
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace lanthorn {
namespace {

constexpr std::size_t AlignUp(std::size_t bytes, std::size_t alignment) {
    return (bytes + alignment - 1) & ~(alignment - 1);
}

thread_local Arena* t_arena = nullptr;

}  // namespace

struct Arena::Block {
    /// The members in the block that are alive, and one more while an arena takes steps from it. A block holds
    /// fewer than a member for each alignment step.
    std::atomic<std::uint32_t> owners{1};
    std::uint32_t bytes;

    /// A block of `kLargeBlockBytes` is aligned to its size, so that a large page can back it.
    static Block* Make(std::size_t bytes) {
        const bool isLarge = bytes == kLargeBlockBytes;
        void* const storage =
            isLarge ? ::operator new (bytes, std::align_val_t{kLargeBlockBytes}) : ::operator new(bytes);
#ifdef MADV_HUGEPAGE
        // Only advice: without large pages the block serves as well, so a refusal is no fault.
        if (isLarge) madvise(storage, bytes, MADV_HUGEPAGE);
#endif
        auto* const block = ::new (storage) Block{.bytes = static_cast<std::uint32_t>(bytes)};
        // Each step is opened as it is taken.
        ASAN_POISON_MEMORY_REGION(block + 1, bytes - sizeof(Block));
        return block;
    }

    void Release() noexcept {
        if (owners.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        const std::size_t size = bytes;
        ASAN_UNPOISON_MEMORY_REGION(this, size);
        this->~Block();
        if (size == kLargeBlockBytes) {
            ::operator delete (this, std::align_val_t{kLargeBlockBytes});
        } else {
            ::operator delete(this);
        }
    }
};

/// The word before each member. As in the heap, it lies in the half of an alignment step that the member before
/// leaves, so a member of the arena costs what it would there.
struct Arena::Header {
    /// The member's distance from the start of its block; 0 for storage of its own.
    std::uint32_t place;
    std::uint32_t size;

    static Header& Of(void* member) { return *(static_cast<Header*>(member) - 1); }
};

Arena::~Arena() {
    if (m_block) m_block->Release();
}

void* Arena::Allocate(std::size_t size, std::size_t alignment) {
    static_assert(sizeof(Block) == sizeof(Header) && 2 * sizeof(Header) == kAlignment,
                  "a block's first header fills the rest of its first alignment step");
    static_assert(kLargestMember + sizeof(Header) <= kSmallBlockBytes / 16,
                  "a block holds many of the largest members");
    static_assert(kLargeBlockBytes / kAlignment < std::numeric_limits<std::uint32_t>::max(), "a count of members fits");
    if (size > kLargestMember) return OwnStorage(size);
    std::size_t place = AlignUp(m_taken + sizeof(Header), alignment);
    if (place + size > m_blockBytes) {
        StartBlock();
        place = AlignUp(m_taken + sizeof(Header), alignment);
    }
    std::byte* const member = reinterpret_cast<std::byte*>(m_block) + place;
    ASAN_UNPOISON_MEMORY_REGION(&Header::Of(member), sizeof(Header) + size);
    ::new (&Header::Of(member)) Header{static_cast<std::uint32_t>(place), static_cast<std::uint32_t>(size)};
    m_taken = place + size;
    m_block->owners.fetch_add(1, std::memory_order_relaxed);
    return member;
}

void* Arena::AllocateForThread(std::size_t size) {
    Arena* const arena = t_arena;
    return arena ? arena->Allocate(size) : OwnStorage(size);
}

bool Arena::ServesThread() noexcept {
    return t_arena != nullptr;
}

void Arena::Free(void* storage) noexcept {
    if (!storage) return;
    Header& header = Header::Of(storage);
    if (header.place == 0) {
        ::operator delete(static_cast<std::byte*>(storage) - kAlignment);
        return;
    }
    auto* const block = std::launder(reinterpret_cast<Block*>(static_cast<std::byte*>(storage) - header.place));
    // The header too, so that a second release is caught.
    ASAN_POISON_MEMORY_REGION(&header, sizeof(Header) + header.size);
    block->Release();
}

void Arena::StartBlock() {
    const std::size_t bytes = m_startedBytes < kBytesBeforeLargePages ? kSmallBlockBytes : kLargeBlockBytes;
    Block* const fresh = Block::Make(bytes);
    if (m_block) m_block->Release();
    m_block = fresh;
    m_blockBytes = bytes;
    m_startedBytes += bytes;
    m_taken = sizeof(Block);
}

void* Arena::OwnStorage(std::size_t size) {
    if (size > std::numeric_limits<std::size_t>::max() - kAlignment) throw std::bad_alloc();
    // A whole alignment step before the member, with the header at its end.
    auto* const member = static_cast<std::byte*>(::operator new(kAlignment + size)) + kAlignment;
    ::new (&Header::Of(member)) Header{0, 0};
    return member;
}

Arena::ThreadScope::ThreadScope() noexcept : m_outer(t_arena) {
    t_arena = &m_arena;
}

Arena::ThreadScope::~ThreadScope() {
    t_arena = m_outer;
}

}  // namespace lanthorn
