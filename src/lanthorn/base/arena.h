// Storage for the many small members of a large structure.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace lanthorn {

/// Gives the members of a structure that makes thousands of them, such as the elements of a document or the objects
/// of a scene, their storage from blocks of many: each costs a step along a block, not an allocation of its own, and
/// its release is a count. A block goes with the last member in it, or with the arena if that goes later, so members
/// may outlive the arena and die in any order and in any thread.
///
/// The word before each member tells its block, or that it has storage of its own, so `Free` takes back all that
/// either `Allocate` gave. In builds with the address sanitizer, the bytes of a block that no live member holds are
/// poisoned until the block goes, so that a use after release is caught even while the block lives.
///
/// A structure of a few megabytes lies in small blocks, which the heap keeps for the next one. Once the arena holds
/// `kBytesBeforeLargePages`, each further block is a `kLargeBlockBytes` one that the system may back with a large
/// page, so that its memory costs one fault rather than one for each four kilobytes; a large page is resident whole,
/// so a smaller structure does without.
class Arena {
public:
    /// What `Allocate` gives, and the most that it aligns to.
    static constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    /// A larger member has storage of its own, so that a block holds many.
    static constexpr std::size_t kLargestMember = 4088;

    Arena() noexcept = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();

    /// Storage for a member of that size with that alignment, a power of two from 8 to `kAlignment`: a step along
    /// this arena's block, or storage of its own when the member is larger than `kLargestMember`. Throws
    /// `std::bad_alloc`.
    void* Allocate(std::size_t size, std::size_t alignment = kAlignment);
    /// The same from the arena of the thread's innermost `ThreadScope`, or storage of its own when there is none.
    static void* AllocateForThread(std::size_t size);
    /// Whether a `ThreadScope` serves the thread.
    static bool ServesThread() noexcept;
    /// Takes back what either gave, from whichever thread. Does nothing for null.
    static void Free(void* storage) noexcept;

    class ThreadScope;

private:
    struct Block;
    struct Header;

    /// A small block's size: enough for some hundred small members, and under the size for which the heap maps
    /// storage of its own.
    static constexpr std::size_t kSmallBlockBytes = std::size_t{64} << 10;
    /// The largest block's size, which is also its alignment: that of a large page on the common processors.
    static constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;
    /// At most a fifth of the resident memory of a larger structure is the untaken rest of its last block.
    static constexpr std::size_t kBytesBeforeLargePages = std::size_t{8} << 20;

    /// Starts another block, and gives up the one before.
    void StartBlock();
    static void* OwnStorage(std::size_t size);

    Block* m_block = nullptr;
    /// The bytes of the block that are taken, its head among them.
    std::size_t m_taken = 0;
    /// The size of the block; 0 while there is none.
    std::size_t m_blockBytes = 0;
    /// The sizes of all the blocks that the arena has started.
    std::size_t m_startedBytes = 0;
};

/// While it lives, `Arena::AllocateForThread` in its thread takes from an arena of its own. Scopes nest, and the
/// innermost one serves.
class Arena::ThreadScope {
public:
    ThreadScope() noexcept;
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
    ~ThreadScope();

private:
    Arena m_arena;
    Arena* m_outer;
};

/// A base for the classes whose objects take their storage from the arena of the thread's innermost `ThreadScope`,
/// such as the objects of a load, and from the heap when there is none.
struct ThreadArenaStorage {
    static void* operator new(std::size_t size) { return Arena::AllocateForThread(size); }
    static void operator delete(void* storage) noexcept { Arena::Free(storage); }
};

/// The same for the storage of a container, such as the list of a scene object's children: a step along the arena's
/// block rather than an allocation of its own.
template <typename T>
struct ThreadArenaAllocator {
    using value_type = T;

    ThreadArenaAllocator() noexcept = default;
    template <typename U>
    ThreadArenaAllocator(const ThreadArenaAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Arena::AllocateForThread(count * sizeof(T)));
    }
    void deallocate(T* storage, std::size_t) noexcept { Arena::Free(storage); }

    friend bool operator==(const ThreadArenaAllocator&, const ThreadArenaAllocator&) noexcept { return true; }
};

}  // namespace lanthorn
