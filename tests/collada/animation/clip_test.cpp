/*
 * Checks how animation clips become actions of a mixer and are written back as clips. An animation
 * that a clip plays gives its curves to an action, not to the transform it aims at, and each curve
 * names its member by a path. On a write, the paths become channel targets again and the actions
 * become clips that refer to animations by id. LoadedClips starts from the two clips in kClips,
 * which share animation b. The last two tests cover a scene whose clips need a holder and a mixer
 * built by hand.
 */
#include <gtest/gtest.h>

#include "collada/animation/test_animations.h"
#include "lanthorn/collada/document/sid_table.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

using Numbers = std::vector<float>;

constexpr TextView kClips = R"(
    <animation_clip id="walk" start="0.5" end="10"><instance_animation url="#a"/><instance_animation url="#b"/>
    </animation_clip>
    <animation_clip id="run"><instance_animation url="#b"/><instance_animation url="#c"/></animation_clip>)";

std::string ClipDocument(TextView nodes) {
    return AnimatedDocument(AnimationOf("a", "box/move", {.values = "1 2 3 4", .components = "XZ"}) +
                                AnimationOf("b", "box/turn.ANGLE") + AnimationOf("c", "ball/move.Y"),
                            nodes, kClips);
}

std::string PathsOf(const CSLAction& action) {
    std::string paths;
    // Each path ends in a semicolon, so a curve with an empty path still shows.
    for (const CSLActionFCurve* curve : action.GetAnimationList()) paths += Join(curve->GetParameterQELPath(), ";");
    return paths;
}

CSLActionFCurve& AddCurve(CSLAction& action, TextView path) {
    CSLActionFCurve& curve = *action.AddFCurve(EFCurveInterpolationType::kLinear);
    curve.SetParameterQELPath(path);
    SetNumbers(curve, {0, 1, 10, 3});
    return curve;
}

class LoadedClips : public testing::Test {
protected:
    CSLMixer& Mixer() const { return *m_scene.Model("box").Mixer(); }
    // The action is looked up by name on each call, so this works only while it exists and is
    // called walk.
    CSLAction& Walk() const { return *Mixer().FindAction("walk"); }

    /// The skewed "ball" keeps its stack.
    TestDocument m_scene{
        ClipDocument(R"(<node id="copy"><instance_node url="#ball"/></node>)" + PlacedNode("box") +
                     R"(<node id="ball"><translate sid="move">0 0 0</translate><skew>0 1 0 0 0 1 0</skew></node>)")};
};

TEST_F(LoadedClips, BecomeActionsOfTheFirstModelWithoutAPrimitive) {
    const CSLModel& box = m_scene.Model("box");
    ASSERT_NE(box.Mixer(), nullptr);
    EXPECT_EQ(box.Primitive(), nullptr);
    EXPECT_EQ(box.QELTransform()->GetFCurveCount(), 0);
    EXPECT_EQ(m_scene.Root()->GetChildrenCount(), 3);
    // The start stays behind the end: keys that belong to clips do not widen the scene's span of
    // time.
    EXPECT_GT(m_scene.SceneInfo()->GetStart(), m_scene.SceneInfo()->GetEnd());

    ASSERT_EQ(Mixer().GetActionCount(), 2);
    EXPECT_EQ(Walk().ParentModel(), &box);
    EXPECT_EQ(Walk().GetStartTime(), 0.5f);
    EXPECT_EQ(Walk().GetEndTime(), 10);
    EXPECT_EQ(Mixer().FindAction("run")->GetEndTime(), 0);
    EXPECT_EQ(PathsOf(Walk()), "box.kine.local.posx;box.kine.local.posz;box.kine.local.rotx;");
    // Both clips play b, yet its curve is listed under walk alone; the written clips below both
    // refer to it again.
    EXPECT_EQ(PathsOf(*Mixer().FindAction("run")), "ball.kine.local.polymatricks.y;");

    const CSLActionFCurve& curve = *Walk().GetAnimationList()[1];
    EXPECT_EQ(curve.GetName(), "a");
    EXPECT_TRUE(curve.GetActive());
    EXPECT_EQ(NumbersOf(curve), (Numbers{0, 2, 10, 4}));
    // The record keeps the target of this one curve without the node id: box/move with the
    // components X and Z gives move.Z. The cast holds only as long as this entry stores a
    // SidRecord.
    EXPECT_EQ(static_cast<const SidRecord*>(curve.FindUserData("SIDELEM")->GetData())->target, "move.Z");

    const std::string document = ExpectStableDocument(m_scene);
    EXPECT_EQ(AttributesOf(document, "instance_animation", "url"), "#a #b #b #c");
    EXPECT_EQ(TargetsOf(document), "box/move box/turn.ANGLE ball/move.Y");
    EXPECT_EQ(document.find("QEL_Mixer"), std::string::npos);
}

TEST_F(LoadedClips, TakeEdits) {
    Mixer().SetNormalize(true);
    Mixer().FindAction("run")->SetStartTime(2.5f);
    Mixer().FindAction("run")->GetAnimationList()[0]->GetLinearKeyListPtr()->value = 7;
    Walk().RemoveAnimationAt(0);
    // The removal moved the others down, so index 1 is now rotx.
    Walk().GetAnimationList()[1]->SetParameterQELPath("box.kine.local.sclx");
    AddCurve(Walk(), "box.kine.local.posy");
    // The new name has to come after the last use of Walk(), which looks for the old one.
    Walk().SetName("stroll");
    m_scene.Model("ball").SetName("globe");

    const std::string document = ExpectStableDocument(m_scene);
    EXPECT_EQ(XPathText(document, R"(//*[@id="run"]/@start)"), "2.5");
    const TestDocument loaded(document);
    const CSLMixer& mixer = *loaded.Model("box").Mixer();
    EXPECT_TRUE(mixer.GetNormalize());
    EXPECT_EQ(PathsOf(*mixer.FindAction("stroll")), "box.kine.local.posz;box.kine.local.sclx;box.kine.local.posy;");
    EXPECT_EQ(PathsOf(*mixer.FindAction("run")), "globe.kine.local.polymatricks.y;");
    EXPECT_EQ(NumbersOf(*mixer.FindAction("run")->GetAnimationList()[0]), (Numbers{0, 7, 10, 3}));
}

TEST_F(LoadedClips, TakeAlongWhatNoOtherClipPlays) {
    // Only walk played a, so a goes with it, while b stays for run.
    Mixer().RemoveAction(&Walk());
    EXPECT_EQ(AttributesOf(ExpectStableDocument(m_scene), "animation", "id"), "b c");

    // With ball and its instance gone, c has nothing to drive and run keeps only b. box carries
    // the mixer, so deleting it later takes the clips along.
    m_scene.Root()->DeleteChild(&m_scene.Model("copy"));
    m_scene.Root()->DeleteChild(&m_scene.Model("ball"));
    EXPECT_EQ(AttributesOf(ExpectStableDocument(m_scene), "instance_animation", "url"), "#b");

    m_scene.Root()->DeleteChild(&m_scene.Model("box"));
    EXPECT_EQ(m_scene.Written().find("animation"), std::string::npos);
}

TEST(Clips, StayOnAHolderWithoutANodeWhenEveryModelHasAPrimitive) {
    TestDocument scene(ClipDocument(R"(<node id="box"><translate sid="move">0 0 0</translate>
        <instance_node url="#ball"/><node id="ball"/></node>)"));
    // The holder is a model in the scene, but the document gets no node for it.
    const CSLModel& holder = scene.Model("__globalmixer__");
    EXPECT_EQ(holder.QELTransform()->GetScale(), CDYBCVector3D(1, 1, 1));
    EXPECT_EQ(PathsOf(*holder.Mixer()->FindAction("walk")), ";;");

    holder.Mixer()->FindAction("walk")->GetAnimationList()[0]->GetLinearKeyListPtr()->value = 7;
    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(document.find("__globalmixer__"), std::string::npos);
    EXPECT_EQ(TargetsOf(document), "box/move box/turn.ANGLE ball/move.Y");
}

TEST(Clips, ThatAreBuiltHaveIdsAndSurvive) {
    TestDocument scene;
    CSLModel& rig = AddPlainModel(*scene.Root(), "rig");
    AddPlainModel(rig, "arm");
    CSLMixer& mixer = *rig.AddMixer();
    // A model takes one mixer, and a second request gives null.
    EXPECT_EQ(rig.AddMixer(), nullptr);
    mixer.AddAction()->SetName("wave");
    AddCurve(*mixer.FindAction("wave"), "arm.kine.local.nrotz");
    AddCurve(*mixer.AddAction(), "arm.visibility.viewvis");
    // The model already has the id arm, so this clip is written as arm_1. It has no curves and
    // therefore adds no instance.
    mixer.AddAction()->SetName("arm");

    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(AttributesOf(document, "animation_clip", "id"), "wave animation_clips_0 arm_1");
    // No time was set on wave, so 1 and 100 are defaults.
    EXPECT_NE(document.find(R"(<animation_clip start="1" end="100" id="wave">)"), std::string::npos);
    EXPECT_EQ(AttributesOf(document, "instance_animation", "url"),
              "#wave-arm_kine_local_nrotz-anim #animation_clips_0-arm_visibility_viewvis-anim");
    // nrotz gets an element in arm to aim at, while for viewvis the path itself serves as the
    // target.
    EXPECT_EQ(TargetsOf(document), "arm/neutralpose_rz.ANGLE arm.visibility.viewvis");
    EXPECT_EQ(XPathText(document, R"(count(//*[@id="arm"]/*[@sid="neutralpose_rz"]))"), "1");
    EXPECT_EQ(PathsOf(*TestDocument(document).Model("rig").Mixer()->FindAction("wave")), "arm.kine.local.nrotz;");

    ASSERT_EQ(scene.Read(), kOk);
    EXPECT_EQ(scene.Model("rig").Mixer()->FindAction("wave")->GetAnimationCount(), 1);
    EXPECT_EQ(scene.Written(), document);
}

}  // namespace
}  // namespace lanthorn::test
