/*
 * Replaces the global operator new and operator delete with versions over malloc and free, and
 * lets a test choose one allocation to fail. Each form of new goes through Allocate, which asks
 * FailsNow whether this is the chosen one. The countdown, the count and the failed flag are
 * globals shared by all threads, so only one AllocationFailure at a time can be in force: a second
 * one overwrites the first, and its end disarms both.
 */
#include "failing_allocator.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace lanthorn::test {
namespace {

/// Counts down to the allocation that fails; below zero when none is to fail.
std::atomic<long> g_countdown{AllocationFailure::kNone};
std::atomic<long> g_allocations{0};
std::atomic<bool> g_failed{false};

bool FailsNow() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_countdown.load(std::memory_order_relaxed) < 0) return false;
    // The number is used up one by one: from 2, the calls see 2, 1 and 0, and the third fails.
    // That leaves -1, so later calls stop at the check above. If two threads both pass that check
    // at 0, only one of them gets 0 back here.
    if (g_countdown.fetch_sub(1, std::memory_order_relaxed) != 0) return false;
    g_failed = true;
    return true;
}

void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept {
    if (FailsNow()) return nullptr;
    // malloc(0) may give null, which would look like a failed allocation.
    size = std::max<std::size_t>(size, 1);
    if (alignment == 0) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at an alignment of
    // 16 become 32.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    void* block = Allocate(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

AllocationFailure::AllocationFailure(long number) {
    g_failed = false;
    g_allocations = 0;
    // Set last, so that the flag and the count are reset before any allocation can fail.
    g_countdown = number;
}

AllocationFailure::~AllocationFailure() {
    // Only ends the failing; the flag and the count keep their values until the next constructor.
    g_countdown = kNone;
}

bool AllocationFailure::HasFailed() const {
    return g_failed;
}

long AllocationFailure::Allocations() const {
    return g_allocations;
}

}  // namespace lanthorn::test

using lanthorn::test::Allocate;
using lanthorn::test::AllocateOrThrow;

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

// Blocks from malloc and from aligned_alloc are both released by free, so the forms below can
// ignore the size and the alignment.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
