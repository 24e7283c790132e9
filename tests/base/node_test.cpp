/*
 * Covers the user data that a node holds under names: its lookup, its removal and the release
 * functions that run when a record goes. Counters passed as the data show how often each release
 * ran. A clone is checked to start without flags or user data.
 */
#include "lanthorn/base/node.h"

#include <gtest/gtest.h>

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

TEST(Node, ReleasesEachRecordOnceWhenItIsRemovedOrTheNodeDies) {
    int releases[4] = {};
    {
        CDYBCNode node;
        for (int i = 0; i < 4; ++i) {
            // The records are a, b, a, c in this order, so one removal by name has to take out two
            // that are not adjacent.
            node.AttachUserData(i == 1 ? "b" : i == 3 ? "c" : "a", &releases[i]);
            node.GetUserData(i)->SetReleaseFunction([](void* count) { ++*static_cast<int*>(count); });
        }
        EXPECT_EQ(node.FindUserData("a")->GetData(), &releases[0]);

        // The argument is the text of a record that this very call destroys, so the removal must
        // not read it after that record is gone.
        node.RemoveUserData(node.GetUserData(0)->GetName().GetText());
        EXPECT_EQ(std::vector(releases, releases + 4), std::vector({1, 0, 1, 0}));
        EXPECT_EQ(node.FindUserData("a"), nullptr);
        // With both a records gone, b and c move up to indices 0 and 1.
        EXPECT_STREQ(node.GetUserData(1)->GetName().GetText(), "c");
        EXPECT_EQ(node.GetUserData(2), nullptr);
        EXPECT_EQ(node.GetUserData(-1), nullptr);
    }
    EXPECT_EQ(std::vector(releases, releases + 4), std::vector({1, 1, 1, 1}));
}

TEST(Node, AReleaseFunctionMayUseTheUserDataOfOtherNodes) {
    // A lambda without captures can become a plain function pointer, and it can still reach a
    // static variable.
    static CDYBCNode* other = nullptr;
    CDYBCNode survivor;
    other = &survivor;
    {
        CDYBCNode node;
        node.AttachUserData("r", nullptr);
        node.GetUserData(0)->SetReleaseFunction([](void*) {
            other->AttachUserData("from a release", nullptr);
            other->RemoveUserData("doomed");
        });
        survivor.AttachUserData("doomed", nullptr);
    }
    // The release ran as the inner node died, though its data was null.
    EXPECT_EQ(survivor.FindUserData("doomed"), nullptr);
    EXPECT_STREQ(survivor.GetUserData(0)->GetName().GetText(), "from a release");
}

TEST(Node, ACloneHasOnlyTheName) {
    CDYBCNode node;
    node.Name() = "n";
    node.SetFlags(5);
    node.AttachUserData("a", nullptr);

    const auto clone = node.Clone();
    EXPECT_STREQ(clone->Name().GetText(), "n");
    EXPECT_EQ(clone->GetFlags(), 0u);
    EXPECT_EQ(clone->FindUserData("a"), nullptr);
    EXPECT_EQ(clone->GetUserData(0), nullptr);
    EXPECT_EQ(clone->RemoveUserData("a"), kOk);
}

}  // namespace
}  // namespace lanthorn
