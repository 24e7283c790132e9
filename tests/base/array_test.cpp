/*
 * Pins down how the arrays count, grow and move their elements, with the used part copied into a
 * vector for comparison. The capacity from GetSize is kept apart from the used count, which the
 * changing methods return.
 */
#include "lanthorn/base/array.h"

#include <climits>

#include <gmock/gmock.h>

#include "lanthorn/base/string.h"

namespace lanthorn {
namespace {

using testing::ElementsAre;

CDYBCArray<int> ArrayOf(std::initializer_list<int> values) {
    CDYBCArray<int> array;
    for (const int value : values) array.Add(value);
    return array;
}

std::vector<int> Used(const auto& array) {
    return {array.begin(), array.end()};
}

// Only a request beyond the capacity grows the array. From nothing, the first element makes room
// for 2, the third for 6 and the seventh for 14.
TEST(Array, GrowsToTwiceTheRequestedCount) {
    CDYBCArray<int> array(3);
    EXPECT_EQ(array.GetSize(), 6);
    array.DisposeData();
    EXPECT_EQ(array.ArrayPtr(), nullptr);

    std::vector<int> capacities;
    for (int count = 1; count <= 7; ++count) {
        EXPECT_EQ(array.Add(count), count);
        capacities.push_back(array.GetSize());
    }
    EXPECT_THAT(capacities, ElementsAre(2, 2, 6, 6, 6, 6, 14));
    EXPECT_THAT(Used(array), ElementsAre(1, 2, 3, 4, 5, 6, 7));
}

TEST(Array, ShrinkingKeepsTheElements) {
    CDYBCArray<int> array = ArrayOf({1, 2, 3, 4, 5});
    EXPECT_EQ(array.Resize(2), 2);
    // Extend leaves the slots it takes in as they are, so 3, 4 and 5 reappear.
    EXPECT_EQ(array.Extend(3), 5);
    EXPECT_THAT(Used(array), ElementsAre(1, 2, 3, 4, 5));
}

// InsertAt opens a gap without filling it, so the slots keep their old 2 and 3. It makes room for
// just the 7 elements needed, not for twice as many.
TEST(Array, InsertsAndDeletesRanges) {
    CDYBCArray<int> array = ArrayOf({1, 2, 3, 4, 5});
    EXPECT_EQ(array.InsertAt(1, 2), 7);
    EXPECT_EQ(array.GetSize(), 7);
    EXPECT_THAT(Used(array), ElementsAre(1, 2, 3, 2, 3, 4, 5));
    array.DeleteAt(2, 3);
    array.DeleteAt(3, 1);
    EXPECT_THAT(Used(array), ElementsAre(1, 2, 4));
    // An index past the end appends. The new slot shows the 5 that the deletion before left
    // behind.
    EXPECT_EQ(array.InsertAt(9, 1), 4);
    EXPECT_THAT(Used(array), ElementsAre(1, 2, 4, 5));
}

// A refused request returns the unchanged count. The large values probe overflow: 2^29 ints would
// take 2^31 bytes, and 3 + INT_MAX does not fit in an int. A deletion reaching past the end is
// refused, not cut short.
TEST(Array, ImpossibleRequestsChangeNothing) {
    CDYBCArray<int> array = ArrayOf({1, 2, 3});
    EXPECT_EQ(array.Resize(-1), 3);
    EXPECT_EQ(array.Resize(1 << 29), 3);
    EXPECT_EQ(array.Extend(-4), 3);
    EXPECT_EQ(array.Extend(INT_MAX), 3);
    EXPECT_EQ(array.InsertAt(-1, 1), 3);
    EXPECT_EQ(array.InsertAt(0, -1), 3);
    EXPECT_EQ(array.InsertAt(0, INT_MAX), 3);
    EXPECT_EQ(array.DeleteAt(-1, 1), 3);
    EXPECT_EQ(array.DeleteAt(1, INT_MAX), 3);
    EXPECT_THAT(Used(array), ElementsAre(1, 2, 3));
}

TEST(Array, AddsItsOwnElementWhileGrowing) {
    constexpr const char* kText = "long enough to live on the heap";
    CDYBCArray<CDYBCString> array;
    array.Add(kText);
    // The argument lies in the storage that growth replaces, at the 3rd, 7th and 15th element, so
    // its value must be copied before the old storage goes.
    for (int i = 0; i < 20; ++i) array.Add(array[0]);
    for (const CDYBCString& element : array) EXPECT_STREQ(element.GetText(), kText);
}

TEST(SortedArray, FollowsItsCompareFunction) {
    // A positive result puts the second value first, hence the descending order.
    CDYBCSortedArray<int> descending([](const int& a, const int& b) { return b - a; });
    EXPECT_EQ(descending.Search(1), -1);
    for (const int value : {3, 1, 7, 3}) descending.Add(value);
    EXPECT_EQ(descending.Add(5), 5);
    EXPECT_THAT(Used(descending), ElementsAre(7, 5, 3, 3, 1));
    EXPECT_EQ(descending.Search(5), 1);
    // One value before the first element, one between two and one after the last.
    for (const int absent : {8, 4, 0}) EXPECT_EQ(descending.Search(absent), -1) << absent;

    // Writing through the index does not restore the order, so Sort has to follow before the next
    // search.
    descending[4] = 6;
    descending.Sort();
    EXPECT_THAT(Used(descending), ElementsAre(7, 6, 5, 3, 3));
}

}  // namespace
}  // namespace lanthorn
