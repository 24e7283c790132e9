// Replaces the program's allocation functions with ones that can be told to fail, so that a test can run out of
// memory at any allocation it likes.
#pragma once

namespace lanthorn::test {

/// While it lives, the allocation of that number (0 is the next one) throws `std::bad_alloc`, or gives null where
/// it may not throw, and every other one succeeds. It also counts the allocations.
class AllocationFailure {
public:
    explicit AllocationFailure(long number);
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
    ~AllocationFailure();

    /// Whether the allocation has failed yet.
    bool HasFailed() const;
    long Allocations() const;

    /// Fails no allocation, and only counts.
    static constexpr long kNone = -1;
};

}  // namespace lanthorn::test
