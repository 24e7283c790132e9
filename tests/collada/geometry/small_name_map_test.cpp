/*
 * Checks a map from names to objects at several sizes around the point where it changes its
 * storage. The first object added under a name keeps it against later ones, until that object is
 * destroyed and the name can be given again.
 */
#include "lanthorn/collada/geometry/small_name_map.h"

#include <deque>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace lanthorn::test {
namespace {

struct Named : Linkable {};

// Below, at and beyond the length of the short list, which then gives way to a hash map.
constexpr int kCounts[] = {1, SmallNameMap<Named>::kShort - 1, SmallNameMap<Named>::kShort,
                           SmallNameMap<Named>::kShort + 1, 3 * SmallNameMap<Named>::kShort};

std::string NameOf(int index) {
    return "source" + std::to_string(index);
}

TEST(SmallNameMap, TheFirstObjectOfANameKeepsItWhileItLives) {
    for (const int count : kCounts) {
        SCOPED_TRACE(count);
        std::deque<Named> first(count);
        Named second;
        SmallNameMap<Named> map;
        for (int i = 0; i < count; ++i) map.Add(NameOf(i), &first[i]);
        // Every name is offered a second time, after the map has reached its final storage, and
        // must be refused. The null name added next must not be found either.
        for (int i = 0; i < count; ++i) map.Add(NameOf(i), &second);
        map.Add(nullptr, &second);

        for (int i = 0; i < count; ++i) EXPECT_EQ(map.Find(NameOf(i)), &first[i]) << NameOf(i);
        EXPECT_EQ(map.Find(NameOf(count)), nullptr);
        EXPECT_EQ(map.Find(nullptr), nullptr);

        map.Clear();
        EXPECT_EQ(map.Find(NameOf(0)), nullptr);
    }
}

TEST(SmallNameMap, TheNameOfAnObjectThatIsGoneGoesToTheNext) {
    for (const int count : kCounts) {
        SCOPED_TRACE(count);
        std::deque<Named> kept(count);
        auto gone = std::make_unique<Named>();
        Named next;
        SmallNameMap<Named> map;
        map.Add("gone", gone.get());
        // The object dies before the others are added, so at the larger counts its dead entry is
        // present while the map outgrows the short list.
        gone.reset();
        for (int i = 0; i < count; ++i) map.Add(NameOf(i), &kept[i]);

        EXPECT_EQ(map.Find("gone"), nullptr);
        map.Add("gone", &next);
        EXPECT_EQ(map.Find("gone"), &next);
        EXPECT_EQ(map.Find(NameOf(count - 1)), &kept[count - 1]);
    }
}

}  // namespace
}  // namespace lanthorn::test
