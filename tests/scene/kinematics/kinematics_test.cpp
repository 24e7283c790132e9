/*
 * Loads small text scenes whose models constrain one another or form an inverse kinematics chain,
 * then edits them through the model API. Expectations compare live pointers with the models of the
 * scene and look for fragments in the squeezed text that the scene writes. Names in the file
 * become links to models after loading, so deleting a model has to show both in the getters and in
 * the output. Several cases load the written text again to prove that nothing depended on state in
 * memory.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/kinematics/constraint.h"
#include "lanthorn/scene/kinematics/ik.h"
#include "scene/test_scene.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Type = CSLConstraint::EConstraintType;

// Model "a" comes before the models it names, so its names cannot be resolved while it is being
// read. The three constraints cover an unknown name among known ones, a second model where one is
// allowed, and a type in lower case.
constexpr std::string_view kConstrained = R"(
    DY_Model MDL-a {
        DY_Constraint many { "old", "POSITION", 3, "nested", "absent", "top", }
        DY_Constraint one { "a", "PREFERED_AXIS", 2, "top", "nested", }
        DY_Constraint odd { "a", "position", 0, }
    }
    DY_Model MDL-top { DY_Model MDL-group { DY_Model MDL-nested { } } })";

TEST(Constraint, ResolvesLaterAndNestedModels) {
    TestScene scene(6, 0, kConstrained);
    const PointerRange<CSLConstraint> constraints = scene.Model("a").GetConstraintList();
    ASSERT_EQ(constraints.size(), 3u);
    // "absent" finds no model and leaves no gap: three names give two pointers, in file order.
    EXPECT_THAT(constraints[0]->GetConstrainingObjects(), ElementsAre(&scene.Model("nested"), &scene.Model("top")));
    // A preferred axis takes one model, so "top" is kept and "nested", the second name, is
    // dropped.
    EXPECT_THAT(constraints[1]->GetConstrainingObjects(), ElementsAre(&scene.Model("top")));
    EXPECT_EQ(constraints[1]->GetConstraintType(), Type::kPreferedAxis);
    EXPECT_EQ(constraints[2]->GetConstraintType(), Type::kPosition);
    // The first value is the owner's name, refreshed from "old" to "a", and the count drops from 3
    // to the 2 names that were resolved.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(many { "a", "POSITION", 2, "nested", "top", })"));
}

TEST(Constraint, DeletedModelReadsAsNullAndIsNotWritten) {
    TestScene scene(6, 0, kConstrained);
    // This deletes "nested", which the constraint still lists.
    scene.Model("group").ClearChildren();
    // Unlike a name that was not found on loading, a deleted model keeps its place in the list as
    // null, so callers must check each entry. Writing skips it, which is why the count below is 1.
    EXPECT_THAT(scene.Model("a").GetConstraintList()[0]->GetConstrainingObjects(),
                ElementsAre(nullptr, &scene.Model("top")));
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(many { "a", "POSITION", 1, "top", })"));
}

TEST(Constraint, OnlyPositionTakesSeveralModels) {
    TestScene scene(3, 0, "DY_Model MDL-a { } DY_Model MDL-b { } DY_Model MDL-c { }");
    CSLModel* b = &scene.Model("b");
    CSLModel* c = &scene.Model("c");
    CSLConstraint& up = *scene.Model("a").AddConstraint(Type::kUpVector);
    EXPECT_EQ(up.AddConstrainingObject(nullptr), kBadArgument);
    EXPECT_EQ(up.AddConstrainingObject(b), kOk);
    // The single place is taken by b; c is accepted further down, once b has been removed.
    EXPECT_EQ(up.AddConstrainingObject(c), kBadArgument);
    EXPECT_EQ(up.RemoveConstrainingObject(c), kBadArgument);
    // The index is zero-based, so 1 lies just past the one entry.
    EXPECT_EQ(up.RemoveConstrainingObject(1), kBadArgument);
    EXPECT_EQ(up.RemoveConstrainingObject(b), kOk);
    EXPECT_EQ(up.AddConstrainingObject(c), kOk);
    // 7 is cast to the enum to get a type outside those used here; the constraint falls back to
    // kPosition.
    EXPECT_EQ(scene.Model("a").AddConstraint(static_cast<Type>(7))->GetConstraintType(), Type::kPosition);

    ASSERT_NE(up.ConnectSubObject(up.CreateChild<CSLNull>("DY_Null")), nullptr);
    EXPECT_EQ(up.RemoveSubObject(), kOk);
    EXPECT_EQ(up.RemoveSubObject(), kNotFound);
    // The brace directly after "c" shows that the template of the removed sub-object went too.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"({ "a", "UP_VECTOR", 1, "c", })"));
}

// The root gives a joint count, that many joint names and then the effector. Here the four joints
// are "upper", "hand", "absent" and "lower", and the last "hand" is the effector. The numbers in
// "upper" mostly differ, so that a member read from the wrong position is noticed.
constexpr std::string_view kArm = R"(
    DY_Model MDL-root {
        DY_IK_Root { 4, "upper", "hand", "absent", "lower", "hand", }
        DY_Model MDL-upper {
            DY_IK_Joint { "3D", 2, 3,4,5, 1, 6,7,8, 9,10,11, 0, 1, 12,
                QEL_IK_ResolutionPlane { 2, 3, 1, 4,5,6, 0, 7,8,9, 1, }
            }
            DY_Model MDL-lower { DY_IK_Joint { "4D", 1, 0,0,0, 0, 0,0,0, 0,0,0, 1, 0, 0, } }
        }
        DY_Model MDL-hand { QEL_IK_ResolutionPlane { 0, 0, 0, 0,0,0, 0, 0,0,0, 0, } DY_IK_Effector { 1, } }
    })";

TEST(IK, ChainTakesOnlyModelsOfTheRightKind) {
    TestScene scene(6, 0, kArm);
    const auto& root = scene.PrimitiveOf<CSLIKRoot>("root");
    const auto& effector = scene.PrimitiveOf<CSLIKEffector>("hand");
    // "hand" is refused as a joint because it carries an effector, and "absent" does not exist, so
    // two of the four names remain.
    EXPECT_THAT(root.GetJointList(), ElementsAre(&scene.Model("upper"), &scene.Model("lower")));
    EXPECT_EQ(root.GetEffector(), &scene.Model("hand"));
    EXPECT_EQ(effector.GetRoot(), &scene.Model("root"));
    EXPECT_EQ(scene.PrimitiveOf<CSLIKJoint>("lower").GetRoot(), &scene.Model("root"));
    EXPECT_TRUE(effector.GetRotationFlag());
    // The effector takes the last joint of the chain, here "lower", and refuses the joint before
    // it.
    EXPECT_FALSE(effector.AcceptsModel(&scene.Model("upper")));
    EXPECT_TRUE(effector.AcceptsModel(&scene.Model("lower")));
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(DY_IK_Root root { 2, "upper", "lower", "hand", })"));
}

TEST(IK, DeletedJointLeavesTheChain) {
    TestScene scene(6, 0, kArm);
    const auto& root = scene.PrimitiveOf<CSLIKRoot>("root");
    const auto& effector = scene.PrimitiveOf<CSLIKEffector>("hand");
    scene.Model("upper").ClearChildren();
    // "upper" is now the last joint, which the effector may take.
    EXPECT_THAT(root.GetJointList(), ElementsAre(&scene.Model("upper")));
    EXPECT_EQ(root.GetJointCount(), 1);
    EXPECT_TRUE(effector.AcceptsModel(&scene.Model("upper")));
    // The shortened chain must survive a reload in both formats, since a stale count would shift
    // the effector name into the joints.
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene copy(scene.Written(format));
        EXPECT_THAT(copy.PrimitiveOf<CSLIKRoot>("root").GetJointList(), ElementsAre(&copy.Model("upper")));
    }

    scene.Model("root").DeleteChild(&scene.Model("hand"));
    // The joint answers to "effori" through the effector of its chain, so the name leads nowhere
    // once "hand" is deleted.
    EXPECT_EQ(scene.FindParameter("upper.joint.effori"), nullptr);
    EXPECT_EQ(TestScene(scene.Written()).PrimitiveOf<CSLIKRoot>("root").GetJointCount(), 1);
}

TEST(IK, MembersAnswerToTheirAnimationNames) {
    TestScene scene(6, 0, kArm);
    // ASSERT_NE leaves just this lambda, which is enough to avoid reading through a null member;
    // the later lists are still checked.
    const auto expectValues = [](CSLTemplate& object, std::initializer_list<std::pair<const char*, float>> values) {
        for (const auto& [name, value] : values) {
            const CSLAnimatableType* member = object.ParameterFromName(name);
            ASSERT_NE(member, nullptr) << name;
            EXPECT_EQ(member->GetFloatValue(), value) << name;
        }
    };
    // The channel type is exposed as a number: "3D" reads as 2 here and "4D" as 3 below. "effori"
    // is not among the joint's own values but comes from the effector's flag.
    auto& joint = scene.PrimitiveOf<CSLIKJoint>("upper");
    // clang-format off
    expectValues(joint, {
        {"chntype", 2}, {"length", 2}, {"prefrotx", 3}, {"prefroty", 4}, {"prefrotz", 5}, {"rotlim_active", 1},
        {"rotminx", 6}, {"rotminy", 7}, {"rotminz", 8}, {"rotmaxx", 9}, {"rotmaxy", 10}, {"rotmaxz", 11},
        {"pseudoroot_active", 0}, {"stiffness_active", 1}, {"stiffness", 12}, {"effori", 1}});
    expectValues(*joint.GetResolutionPlane(), {
        {"resplane", 2}, {"roll", 3}, {"prefrotx_as_roll", 1}, {"upx", 4}, {"upy", 5}, {"upz", 6},
        {"upvct_relroot", 0}, {"prefx", 7}, {"prefy", 8}, {"prefz", 9}, {"pref_relroot", 1}});
    // clang-format on
    expectValues(scene.Model("lower"), {{"bone.chntype", 3}, {"bone.pseudoroot_active", 1}});
    EXPECT_EQ(joint.ParameterFromName("rotx"), nullptr);

    // A joint holds one resolution plane, so adding another leaves a single child template, and
    // the roll set here is the one read back.
    joint.AddResolutionPlane()->SetRoll(45);
    EXPECT_EQ(joint.Template()->GetChildren().GetCount(), 1);
    EXPECT_EQ(TestScene(scene.Written()).PrimitiveOf<CSLIKJoint>("upper").GetResolutionPlane()->GetRoll(), 45);
}

TEST(IK, BuiltChainReadsBackInsideAGroup) {
    for (const int major : {3, 6}) {
        SCOPED_TRACE(major);
        TestScene scene(major, 0, "DY_Model MDL-top { DY_Model MDL-group { } }");
        CSLModel* root = scene.Model("group").AddIKChain(2);
        root->SetName("root");
        const auto& chain = scene.PrimitiveOf<CSLIKRoot>("root");
        // The chain starts with two joints and an effector; continuing from the last joint makes
        // four descendants, with the joints nested in one another.
        CSLModel* third = chain.GetJointList().back()->AddIKJoint();
        ASSERT_EQ(root->Descendants().size(), 4u);
        EXPECT_EQ(third->Parent()->Parent()->Parent(), root);
        EXPECT_EQ(PrimitiveAs<CSLIKJoint>(third)->AddResolutionPlane() != nullptr, major == 6);
        std::string name = "a";
        // std::exchange hands out the old name and stores the longer one, so the descendants
        // become "a", "aa", "aaa" and "aaaa". The effector comes first and is therefore "a".
        for (CSLModel* model : root->Descendants()) model->SetName(std::exchange(name, name + "a"));

        const std::string written = scene.Written();
        // The last joint is written just before the effector. Version 6 qualifies both names with
        // the group, version 3 writes them plain.
        EXPECT_THAT(Squeezed(written), HasSubstr(major == 6 ? R"("group.aaaa", "group.a",)" : R"("aaaa", "a",)"));
        TestScene copy(written);
        const auto& loaded = copy.PrimitiveOf<CSLIKRoot>("root");
        EXPECT_EQ(loaded.GetEffector(), &copy.Model("a"));
        EXPECT_THAT(loaded.GetJointList(), ElementsAre(&copy.Model("aa"), &copy.Model("aaa"), &copy.Model("aaaa")));
        EXPECT_EQ(copy.Written(), written);
    }
}

TEST(IK, JointNeedsAChainToContinue) {
    TestScene scene(6, 0, R"(DY_Model MDL-loose { DY_IK_Joint { "2D", 1, 0,0,0, 0, 0,0,0, 0,0,0, 0, 0, 0, } })");
    // The effector is the first child of the chain's root.
    CSLModel* effector = scene.Root()->AddIKChain(1)->GetChildrenList()[0];
    const std::string before = scene.Written();
    // A joint can be added neither to a model without a joint, nor to a joint outside a chain, nor
    // to the effector. The text compared at the end shows that a refusal leaves no half-made
    // template behind.
    for (CSLModel* model : {scene.Root(), &scene.Model("loose"), effector}) EXPECT_EQ(model->AddIKJoint(), nullptr);
    EXPECT_EQ(scene.Root()->AddIKChain(0), nullptr);
    EXPECT_EQ(scene.Written(), before);
}

}  // namespace
}  // namespace lanthorn::test
