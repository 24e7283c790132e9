/*
 * Checks that array allocation zeroes its items and refuses oversized requests with null.
 */
#include "lanthorn/base/memory.h"

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

TEST(Memory, AByteCountBeyond32BitsFailsRatherThanWrapping) {
    PLXBlock<std::uint32_t[]> items;
    DYAllocateItems(items, 3);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items[2], 0u);
    // At four bytes an item this is 0x1'0000'0004 bytes, which 32 bits would cut down to 4.
    DYAllocateItems(items, 0x4000'0001);
    EXPECT_EQ(items, nullptr);
}

}  // namespace
}  // namespace lanthorn
