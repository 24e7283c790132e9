/*
 * Allocates members of many sizes, marks them and frees them, to pin down where an arena puts its
 * storage and how long that storage lasts. Members come either from an Arena object asked directly
 * or through a ThreadScope, which serves the code of one thread. They go back one by one through
 * the static Arena::Free, often after the arena or scope has ended. Layout is judged by the
 * distances between returned addresses, so a change to the word before a member or to the block
 * sizes changes the expected numbers.
 */
#include "lanthorn/base/arena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The question sits in a nested #if because a preprocessor without __has_feature could not parse
// the call, even behind a defined() test on the same line.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Keeps what was asked for beside the storage received, so that the bounds and the alignment can
// be checked later.
struct Member {
    std::byte* storage;
    std::size_t size;
    std::size_t alignment;
};

// The cast keeps the low byte, so index 37 gives 260 - 256 = 4. As 7 is odd, any 256 consecutive
// indices have different marks, and a write that strays into a neighbour shows.
std::byte Mark(std::size_t index) {
    return static_cast<std::byte>(index * 7 + 1);
}

void Fill(const Member& member, std::size_t index) {
    std::memset(member.storage, static_cast<int>(Mark(index)), member.size);
}

// The index must be the one given to Fill, which is why the members are never reordered in place.
bool HoldsItsMark(const Member& member, std::size_t index) {
    return std::all_of(member.storage, member.storage + member.size, [&](std::byte b) { return b == Mark(index); });
}

// Proves that blocks outlive their arena and that members do not overlap, whatever the order or
// thread of their release. The marks are read just before each release, so damage done by an
// earlier one is found too.
TEST(Arena, MembersOfManyBlocksOutliveTheArenaAndDieInAnyOrderAndThread) {
    // Sizes up to some larger than a block shares, at both alignments; enough for blocks of every size.
    constexpr std::size_t kCount = 3000;
    std::vector<Member> members;
    {
        Arena arena;
        for (std::size_t i = 0; i < kCount; ++i) {
            // Index 0 asks for exactly the largest member and every further multiple of 97 for
            // more than that. The others get 0 to 2999 bytes in a scattered order: index 23 gives
            // 3013 % 3000 = 13.
            const std::size_t size = i % 97 == 0 ? Arena::kLargestMember + i : i * 131 % 3000;
            const std::size_t alignment = i % 3 == 0 ? 8 : Arena::kAlignment;
            members.push_back({static_cast<std::byte*>(arena.Allocate(size, alignment)), size, alignment});
            Fill(members.back(), i);
        }
    }

    // A copy is sorted, because the position in the original tells which mark a member holds.
    std::vector<Member> sorted = members;
    std::ranges::sort(sorted, {}, &Member::storage);
    for (std::size_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(testing::Message() << "member of " << sorted[i].size << " bytes");
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sorted[i].storage) % sorted[i].alignment, 0u);
        if (i + 1 < kCount) {
            // Neighbours by address may touch but not overlap. Members of different blocks pass as
            // well, since only the order of addresses counts.
            EXPECT_LE(sorted[i].storage + sorted[i].size, sorted[i + 1].storage);
        }
    }

    // Every third here, then the rest from the back in another thread.
    for (std::size_t i = 0; i < kCount; i += 3) {
        ASSERT_TRUE(HoldsItsMark(members[i], i)) << "member " << i;
        Arena::Free(members[i].storage);
    }
    // The join comes before the test goes on, so the references the lambda captured stay valid. A
    // failed ASSERT leaves only the lambda.
    std::thread([&] {
        for (std::size_t i = kCount; i-- > 0;) {
            if (i % 3 == 0) continue;
            ASSERT_TRUE(HoldsItsMark(members[i], i)) << "member " << i;
            Arena::Free(members[i].storage);
        }
    }).join();
    Arena::Free(nullptr);
}

// Each distance is the size plus 8 bytes, rounded up so that the next member is aligned: 24 + 8 =
// 32, 40 + 8 = 48 and 168 + 8 = 176. These hold only while the members follow each other in one
// block, hence the fresh arena.
TEST(Arena, AMemberCostsItsSizeAndAWordRoundedToItsAlignment) {
    Arena arena;
    const auto* first = static_cast<const std::byte*>(arena.Allocate(24));
    const auto* second = static_cast<const std::byte*>(arena.Allocate(40));
    const auto* third = static_cast<const std::byte*>(arena.Allocate(168, 8));
    const auto* fourth = static_cast<const std::byte*>(arena.Allocate(8, 8));
    EXPECT_EQ(second - first, 32);
    EXPECT_EQ(third - second, 48);
    EXPECT_EQ(fourth - third, 176);
    for (const void* member : {first, second, third, fourth}) Arena::Free(const_cast<void*>(member));
}

TEST(Arena, ALargeStructureGoesOnInBlocksAlignedToALargePage) {
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    constexpr std::size_t kSize = 1000;
    // A step of the member and the word before it, rounded to the alignment.
    constexpr std::ptrdiff_t kStep = 1008;
    Arena arena;
    std::vector<std::byte*> members;
    for (std::size_t taken = 0; taken < 6 * kLargePage; taken += kSize) {
        members.push_back(static_cast<std::byte*>(arena.Allocate(kSize)));
    }
    // The members in each block, and where each block's first one lies.
    std::vector<std::size_t> runs{1};
    std::vector<std::byte*> firsts{members.front()};
    for (std::size_t i = 1; i < members.size(); ++i) {
        // A different distance means a new block. Even if two blocks of 64 KiB were adjacent, the
        // last member of one and the first of the next would be 1024 bytes apart, not 1008.
        if (members[i] - members[i - 1] == kStep) {
            ++runs.back();
        } else {
            runs.push_back(1);
            firsts.push_back(members[i]);
        }
    }
    // 12,583 members: the first 8 MiB in 128 blocks of 64 KiB, each with 65 members after its 16 bytes of head and
    // word, then blocks of 2 MiB with 2,080 each.
    ASSERT_EQ(members.size(), 12'583u);
    ASSERT_EQ(runs.size(), 131u);
    for (std::size_t block = 0; block < 128; ++block) EXPECT_EQ(runs[block], 65u) << block;
    EXPECT_EQ(runs[128], 2080u);
    EXPECT_EQ(runs[129], 2080u);
    // What is left for the last block: 12,583 - 8,320 - 4,160 = 103 members.
    EXPECT_EQ(runs[130], 12'583u - 128 * 65 - 2 * 2080);
    for (std::size_t block = 128; block < runs.size(); ++block) {
        // The block itself starts on a multiple of 2 MiB, and its first member follows the 16
        // bytes of head and word.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firsts[block]) % kLargePage, Arena::kAlignment) << block;
    }
    for (void* member : members) Arena::Free(member);
}

// Requests are interleaved on purpose. The two inner members stay neighbours although another
// thread allocates between them, and the two outer ones although the inner scope does, so none of
// those requests took from the wrong arena.
TEST(Arena, TheInnermostScopeOfAThreadServesIt) {
    // Without a scope the call still gives storage, which goes back through the same Arena::Free.
    void* const outside = Arena::AllocateForThread(32);
    std::vector<void*> outer;
    std::vector<void*> inner;
    std::vector<void*> otherThread;
    bool otherThreadIsServed = true;
    {
        const Arena::ThreadScope outerScope;
        outer.push_back(Arena::AllocateForThread(32));
        {
            const Arena::ThreadScope innerScope;
            inner.push_back(Arena::AllocateForThread(32));
            std::thread([&] {
                otherThreadIsServed = Arena::ServesThread();
                otherThread.push_back(Arena::AllocateForThread(32));
            }).join();
            inner.push_back(Arena::AllocateForThread(32));
        }
        EXPECT_TRUE(Arena::ServesThread());
        outer.push_back(Arena::AllocateForThread(32));
    }
    EXPECT_FALSE(Arena::ServesThread());
    EXPECT_FALSE(otherThreadIsServed);
    // Steps of 48 bytes along one block each.
    EXPECT_EQ(static_cast<std::byte*>(inner[1]) - static_cast<std::byte*>(inner[0]), 48);
    EXPECT_EQ(static_cast<std::byte*>(outer[1]) - static_cast<std::byte*>(outer[0]), 48);
    // The scopes have ended by now, yet the storage must still be writable over its full 32 bytes.
    for (void* member : {outside, outer[0], outer[1], inner[0], inner[1], otherThread[0]}) {
        std::memset(member, 1, 32);
        Arena::Free(member);
    }
}

// The container exists before the scope and is used after it, so its storage must not depend on
// the scope being alive. With 64-bit sizes, the count refused at the end is 2^62 - 1, and 8 bytes
// for each would be 2^65 - 8, more than a size can hold.
TEST(Arena, AContainerOfTheAllocatorKeepsItsValuesAsItGrowsAndOutlivesTheScope) {
    std::vector<std::int32_t, ThreadArenaAllocator<std::int32_t>> values;
    {
        const Arena::ThreadScope scope;
        // Past the largest member, so that the last room is storage of its own.
        for (std::int32_t value = 0; value < 5000; ++value) values.push_back(value);
    }
    values.push_back(5000);
    for (std::size_t index = 0; index < values.size(); ++index)
        ASSERT_EQ(values[index], static_cast<std::int32_t>(index));
    // A count whose size does not fit in a size asks for no room at all.
    EXPECT_THROW(ThreadArenaAllocator<std::int64_t>().allocate(std::numeric_limits<std::size_t>::max() / 4),
                 std::bad_array_new_length);
}

// The second member stays alive so that the block is not given back, and the sanitizer must rely
// on poisoned bytes within it. Each EXPECT_DEATH runs its statement in a child process, so this
// process goes on with its members as they were.
TEST(Arena, TheSanitizerCatchesAUseOfAReleasedMemberWhileItsBlockLives) {
    if (!kAddressSanitizer) GTEST_SKIP() << "only the address sanitizer sees it";
    Arena arena;
    // Volatile keeps the compiler from dropping stores that nothing reads.
    auto* const released = static_cast<volatile char*>(arena.Allocate(64));
    auto* const alive = static_cast<volatile char*>(arena.Allocate(64));
    Arena::Free(const_cast<char*>(released));
    // The last byte of the living member must remain usable after its neighbour is released.
    alive[63] = 1;
    EXPECT_DEATH(released[10] = 1, "use-after-poison");
    EXPECT_DEATH(Arena::Free(const_cast<char*>(released)), "use-after-poison");
    // Past the last member, in the untaken rest of the block.
    EXPECT_DEATH(alive[64 + 8] = 1, "use-after-poison");
    Arena::Free(const_cast<char*>(alive));
}

}  // namespace
}  // namespace lanthorn
