/*
 * Builds small node trees, runs the processor on them and checks both of its results: the returned
 * model, whose Tag holds the animation data, and the input nodes, which it changes in place. The
 * tests keep references into the input tree and read them after Process returns, so the root must
 * outlive those checks. Matrices act on row vectors, so a node's own transform comes before that
 * of its parent.
 */
#include "lanthorn/pipeline/processor.h"

#include "support/content.h"

namespace LT4XNA {
namespace {

using namespace host;
using namespace lanthorn::test;
using QELXNARuntime::QELAnimationData;
using testing::ElementsAre;

ModelContent Process(NodeContent& input) {
    BuildContext context;
    return Processor().Process(input, context);
}

const Vector3& FirstPosition(const NodeContent& mesh) {
    // The cast is to a reference, so a node that is not a mesh throws std::bad_cast instead of
    // giving null.
    return dynamic_cast<const MeshContent&>(mesh).Positions.front();
}

TEST(Processor, ListsTheBonesBelowTheInputWithTheirInverseBindPoses) {
    const auto root = MakeNode<BoneContent>("root", Move(10, 0, 0));
    NodeContent& hip = root->Children.Add(MakeNode<BoneContent>("hip", kQuarterTurn));
    hip.Children.Add(MakeNode<NodeContent>("group", Move(1, 0, 0))).Children.Add(MakeNode<BoneContent>("knee"));
    root->Children.Add(MakeNode<BoneContent>("tail", ScaleAndMove({2, 2, 2}, {})));

    const auto data = std::any_cast<QELAnimationData>(Process(*root).Tag);
    // The root is a bone too but is not listed, because only nodes below the input count.
    EXPECT_THAT(data.BoneNames, ElementsAre("hip", "knee", "tail"));
    // Transforms of unlisted nodes still count. For the hip, undoing the root's move takes the
    // origin to (-10, 0, 0), and undoing the quarter turn takes that to (0, 10, 0), the last row.
    // The knee also undoes the plain group's move by 1, which gives (-1, 10, 0).
    EXPECT_THAT(data.BoneInvBindPoses, ElementsAre(IsNear({{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1}}),
                                                   IsNear({{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -1, 10, 0, 1}}),
                                                   IsNear(ScaleAndMove({0.5F, 0.5F, 0.5F}, {-5, 0, 0}))));
}

TEST(Processor, WithoutBonesFreezesNothingAndStillCarriesTheAnimations) {
    const auto root = MakeNode<BoneContent>("root");
    const NodeContent& mesh = root->Children.Add(MakeTriangle("mesh", Move(1, 2, 3)));

    const auto data = std::any_cast<QELAnimationData>(Process(*root).Tag);
    EXPECT_TRUE(data.BoneNames.empty() && data.BoneInvBindPoses.empty());
    EXPECT_EQ(data.AnimationContentDictionary, root->Animations);
    EXPECT_EQ(mesh.Transform, Move(1, 2, 3));
    EXPECT_THAT(FirstPosition(mesh), HasComponents({1, 0, 0}));
}

TEST(Processor, FreezesNestedMeshesInPlaceAfterTheModelIsBuilt) {
    const auto root = MakeNode<NodeContent>("root");
    NodeContent& outer =
        root->Children.Add(MakeNode<BoneContent>("bone")).Children.Add(MakeTriangle("outer", kQuarterTurn));
    const NodeContent& inner = outer.Children.Add(MakeTriangle("inner", Move(4, 0, 0)));

    const ModelContent model = Process(*root);
    EXPECT_EQ(outer.Transform, Matrix::Identity());
    EXPECT_EQ(inner.Transform, Matrix::Identity());
    EXPECT_THAT(FirstPosition(outer), HasComponents({0, 1, 0}));
    // Both transforms are baked in, the inner one first: (1, 0, 0) moves to (5, 0, 0) and then
    // turns to (0, 5, 0).
    EXPECT_THAT(FirstPosition(inner), HasComponents({0, 5, 0}));
    EXPECT_EQ(model.Bones.at(model.Meshes.at(0).ParentBone).Transform, kQuarterTurn);
    // The model still has the vertex as it was before freezing, together with the quarter turn on
    // its bone. Freezing before the build would apply the turn to neither or lose it here.
    EXPECT_THAT(model.Meshes[0].MeshParts.at(0).Positions.at(0), HasComponents({1, 0, 0}));
}

}  // namespace
}  // namespace LT4XNA
