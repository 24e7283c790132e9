// Where the objects of a load take their storage.
#pragma once

#include <cstddef>

namespace lanthorn {

/// While it lives, the scene objects that its thread makes take their storage from blocks of many: each costs a
/// step along a block, not an allocation of its own, and its release is a count. A block goes with the last object
/// in it, or with the arena if that goes later, so objects may outlive the arena and die in any order and in any
/// thread. Arenas nest; the innermost one serves.
class ObjectArena {
public:
    ObjectArena() noexcept;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena();

    /// Storage for an object of that size, with the alignment of `operator new`: from the thread's arena, or from
    /// the heap when it has none or the object is large. Throws `std::bad_alloc`.
    static void* Allocate(std::size_t size);
    /// Takes back what `Allocate` gave, from whichever thread.
    static void Free(void* storage) noexcept;

private:
    struct Block;
    struct Header;

    Block* m_block = nullptr;
    /// The bytes of the block that are taken.
    std::size_t m_taken = 0;
    ObjectArena* m_outer;
};

}  // namespace lanthorn
