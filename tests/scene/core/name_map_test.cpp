/*
 * Checks that a name map gives a shared name to the object added first, passes it on once that
 * object is destroyed, and ignores a null name.
 */
#include "lanthorn/scene/core/name_map.h"

#include <memory>

#include <gtest/gtest.h>

namespace lanthorn::test {
namespace {

struct Named : Linkable {};

TEST(NameMap, TheFirstObjectOfANameKeepsItWhileItLivesAndThenGivesItToTheNext) {
    Named first;
    Named second;
    auto gone = std::make_unique<Named>();
    NameMap<Named> map;
    map.Add("box", &first);
    map.Add("box", &second);
    map.Add("lamp", gone.get());
    map.Add(nullptr, &second);
    EXPECT_EQ(map.Find("box"), &first);
    EXPECT_EQ(map.Find("lamp"), gone.get());
    EXPECT_EQ(map.Find(nullptr), nullptr);

    gone.reset();
    EXPECT_EQ(map.Find("lamp"), nullptr);
    map.Add("lamp", &second);
    // The destroyed object gave up the name, so the second object, added just before, already
    // holds it.
    map.Add("lamp", &first);
    EXPECT_EQ(map.Find("lamp"), &second);
    EXPECT_EQ(map.Find("box"), &first);

    map.Clear();
    EXPECT_EQ(map.Find("box"), nullptr);
}

}  // namespace
}  // namespace lanthorn::test
