/*
 * Checks that links to a target read null after its destruction, however they were copied, moved
 * or reassigned before.
 */
#include "lanthorn/base/link.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

struct Target : Linkable {};

TEST(Link, EveryCopyReadsNullOnceTheTargetIsGone) {
    auto target = std::make_unique<Target>();
    std::vector<Link<Target>> links;
    // Growth of the vector and the erase below relocate links, so each must still be known to the
    // target at its new place.
    for (int i = 0; i < 9; ++i) links.emplace_back(target.get());
    links.erase(links.begin() + 3);
    for (const auto& link : links) EXPECT_EQ(link.Get(), target.get());

    target.reset();
    for (const auto& link : links) EXPECT_EQ(link.Get(), nullptr);
}

TEST(Link, OutlivesItsFormerTarget) {
    Target second;
    Link<Target> link;
    {
        Target first;
        link = &first;
        // The link must leave the first target here, or the end of that target would clear it
        // while it points to the second.
        link = &second;
    }
    EXPECT_EQ(link.Get(), &second);
}

TEST(Link, SetToItsOwnTargetAgainStillReadsNullOnceItIsGone) {
    auto target = std::make_unique<Target>();
    Link<Target> first(target.get());
    Link<Target> second(first);
    // Assigning the same target again must neither lose the link's registration nor disturb that
    // of the other link.
    first = target.get();
    second = target.get();
    EXPECT_EQ(first.Get(), target.get());
    EXPECT_EQ(second.Get(), target.get());

    target.reset();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
}

}  // namespace
}  // namespace lanthorn
