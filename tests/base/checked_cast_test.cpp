/*
 * Compares CheckedCast with dynamic_cast on an exact type, a further derived one, an unrelated one
 * and null.
 */
#include "lanthorn/base/checked_cast.h"

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

struct Shape {
    virtual ~Shape() = default;
};
struct Box : Shape {};
struct Cube : Box {};
struct Ball : Shape {};

TEST(CheckedCast, GivesWhatADynamicCastGives) {
    Box box;
    Cube cube;
    Ball ball;
    Shape* const shapes[] = {&box, &cube, &ball, nullptr};
    for (Shape* shape : shapes) {
        EXPECT_EQ(CheckedCast<Box>(shape), dynamic_cast<Box*>(shape));
        // Also casts from a pointer to const; only the Cube converts, the Box being merely its
        // base.
        EXPECT_EQ(CheckedCast<const Cube>(static_cast<const Shape*>(shape)), dynamic_cast<const Cube*>(shape));
    }
}

}  // namespace
}  // namespace lanthorn
