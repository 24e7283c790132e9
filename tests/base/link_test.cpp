#include "lanthorn/base/link.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "lanthorn/base/node.h"

namespace lanthorn {
namespace {

TEST(Link, EveryCopyReadsNullOnceTheTargetIsGone) {
    auto target = std::make_unique<CDYBCNode>();
    std::vector<Link<CDYBCNode>> links;
    for (int i = 0; i < 9; ++i) links.emplace_back(target.get());
    links.erase(links.begin() + 3);
    for (const auto& link : links) EXPECT_EQ(link.Get(), target.get());

    target.reset();
    for (const auto& link : links) EXPECT_EQ(link.Get(), nullptr);
}

TEST(Link, OutlivesItsFormerTarget) {
    CDYBCNode second;
    Link<CDYBCNode> link;
    {
        CDYBCNode first;
        link = &first;
        link = &second;
    }
    EXPECT_EQ(link.Get(), &second);
}

TEST(Link, SetToItsOwnTargetAgainStillReadsNullOnceItIsGone) {
    auto target = std::make_unique<CDYBCNode>();
    Link<CDYBCNode> first(target.get());
    Link<CDYBCNode> second(first);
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
