/*
 * Gives curves to built and loaded scenes, writes them and checks the channels, sources, ids and
 * sids in the document. Animate makes a curve on a member from a flat key array, StableDocumentOf
 * writes the scene, and the result is compared as XML, through pycollada or by loading it again.
 * LoadedChannels covers channels that came from a document, which stay as they are until a key, a
 * name or a model changes. Some tests alter one scene step by step, so the order of their edits
 * counts.
 */
#include <gtest/gtest.h>

#include "collada/animation/test_animations.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

using enum EFCurveInterpolationType;
using Numbers = std::vector<float>;

const Numbers kLine = {0, 1, 10, 3};
// As points, these handles are in (-1, 1) and out (2, 3) for the first key, and in (8, 3.5) and
// out (11, 3) for the second.
const Numbers kHandles = {0, 1, -1, 0, 2, 2, 10, 3, -2, 0.5f, 1, 0};

// SetNumbers replaces the whole key array, so the numbers must fit the kind: two, four or six for
// each key. A member for which no curve can be made ends the test with its name in the exception.
void Animate(CSLTemplate& owner, TextView member, EFCurveInterpolationType kind = kLinear,
             const Numbers& numbers = kLine) {
    CSLFCurve* curve = owner.CreateFCurve(member, kind);
    if (!curve) throw std::runtime_error(Join("no member ", member));
    SetNumbers(*curve, numbers);
}

/// A load widens the span of time to hold the keys, so the scene is given one that does already.
std::string StableDocumentOf(TestDocument& scene) {
    // This changes the caller's scene. The span holds the key times of the tests that come through
    // here, the latest being 20.
    scene.SceneInfo()->SetStart(0);
    scene.SceneInfo()->SetEnd(100);
    return ExpectStableDocument(scene);
}

std::string TextOfID(const std::string& document, TextView id) {
    return Squeezed(XPathText(document, Join("//*[@id=\"", id, "\"]")));
}

TEST(ChannelWriting, ANewCurveBecomesAnAnimation) {
    TestDocument scene;
    Animate(*AddPlainModel(*scene.Root(), "box").QELTransform(), "roty", kCubic, kHandles);
    const std::string document = StableDocumentOf(scene);

    // The id is the target with its slash and dot made underscores, plus -anim. The ids of the
    // sampler and the sources build on it.
    const std::string id = "box_rotation_y_ANGLE-anim";
    EXPECT_EQ(AttributesOf(document, "animation", "id"), id);
    EXPECT_EQ(TargetsOf(document), "box/rotation_y.ANGLE");
    EXPECT_EQ(AttributesOf(document, "channel", "source"), Join("#", id, "-sampler"));
    EXPECT_EQ(AttributesOf(document, "input", "semantic"), "INPUT OUTPUT IN_TANGENT OUT_TANGENT INTERPOLATION");
    // These are times, values and two tangent lists, each with an X Y pair for both keys: 4
    // numbers, read with a count of 2 and a stride of 2. The interpolation names are no floats, so
    // they add a fifth accessor but no fifth float_array.
    EXPECT_EQ(AttributesOf(document, "float_array", "count"), "2 2 4 4");
    EXPECT_EQ(AttributesOf(document, "accessor", "count"), "2 2 2 2 2");
    EXPECT_EQ(AttributesOf(document, "accessor", "stride"), "1 1 2 2 1");
    EXPECT_EQ(AttributesOf(document, "param", "name"), "TIME VALUE X Y X Y INTERPOLATION");
    EXPECT_EQ(TextOfID(document, id + "-InTan-array"), "-1 1 8 3.5");
    EXPECT_EQ(TextOfID(document, id + "-OutTan-array"), "2 3 11 3");
    // The cubic kind is written under the name BEZIER.
    EXPECT_EQ(AskPyCollada(document, R"(
for name in ("input", "output", "interp"):
    print(*doc.animations[0].sourceById["box_rotation_y_ANGLE-anim-" + name].data.flatten())
)"),
              "0.0 10.0\n1.0 3.0\nBEZIER BEZIER\n");
}

TEST(ChannelWriting, AllFiveKindsEvaluateAlikeAfterTwoRounds) {
    const struct {
        EFCurveInterpolationType kind;
        Numbers numbers;
        // The value at time 5. Hermite gives 2 + (0.4 + 0.2) * 10 / 8 = 2.75, from the slope that
        // leaves the first key and the one that enters the second. For Bezier, the middle of the
        // segment has the time (0 + 3 * 2 + 3 * 8 + 10) / 8 = 5 and the value (1 + 3 * 3 + 3 * 3.5
        // + 3) / 8 = 2.9375.
        float halfway;
    } cases[] = {{kConstant, kLine, 1},
                 {kLinear, kLine, 2},
                 {kHermite, {0, 1, 0.5f, 0.4f, 10, 3, -0.2f, 0}, 2.75f},
                 {kBezier, kHandles, 2.9375f},
                 {kCubic, kHandles, 2.9375f}};
    for (const auto& row : cases) {
        TestDocument built;
        Animate(*AddPlainModel(*built.Root(), "box").QELTransform(), "posx", row.kind, row.numbers);

        // A key far behind the others makes the second round write the curve anew.
        TestDocument first(built.Written());
        Numbers numbers = NumbersOf(CurveOf(first, "box", "posx"));
        // Half of the old size is one key, so the resize makes three keys, the last with time 50
        // and zeros after it. The linear row becomes {0, 1, 10, 3, 50, 0}. Time 5 lies in the
        // first segment, which stays the same.
        numbers.push_back(50);
        numbers.resize(row.numbers.size() / 2 * 3);
        SetNumbers(CurveOf(first, "box", "posx"), numbers);

        const TestDocument second(first.Written());
        CSLFCurve& curve = CurveOf(second, "box", "posx");
        curve.Evaluate(5);
        EXPECT_EQ(curve.GetKeyCount(), 3) << kInterpolationNames.ToText(row.kind);
        EXPECT_NEAR(curve.GetParameter()->GetFloatValue(), row.halfway, 1e-3) << kInterpolationNames.ToText(row.kind);
    }
}

TEST(ChannelWriting, TargetsNameTheIdsAndSidsThatAreWritten) {
    TestDocument scene;
    CSLModel& arm = AddPlainModel(AddPlainModel(*scene.Root(), "rig"), "arm");
    Animate(*AddPlainModel(arm, "hand").QELTransform(), "pposx");
    // The hand below arm is written with the id arm_hand, so the model that bears this name itself
    // moves on to arm_hand_1. The model without a name becomes node.
    Animate(*AddPlainModel(*scene.Root(), "arm_hand").QELTransform(), "posy");
    Animate(AddPlainModel(*scene.Root(), ""), "visibility");
    CSLModel& camera = *scene.Root()->AddQELCamera();
    camera.SetName("eye");
    Animate(*camera.Primitive(), "fov");

    const std::string document = StableDocumentOf(scene);
    EXPECT_EQ(TargetsOf(document), "arm_hand/pivot_t.X arm_hand_1/translation.Y node/visibility eye/fov");
    EXPECT_EQ(XPathText(document, R"(count(//*[@id="arm_hand"]/*[@sid="pivot_t"]))"), "1");
    EXPECT_EQ(XPathText(document, R"(count(//*[@id="node"]//*[@sid="visibility"]))"), "1");
    EXPECT_EQ(XPathText(document, R"(local-name(//*[@sid="fov"]/..))"), "perspective");

    const TestDocument loaded(document);
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "arm_hand", "pposx")), kLine);
    EXPECT_EQ(loaded.Model("node").GetFCurveCount(), 1);
    EXPECT_EQ(loaded.Model("eye").Primitive()->GetFCurveCount(), 1);
}

TEST(ChannelWriting, ALoadedNodeGetsTheElementsAndSidsThatNewCurvesNeed) {
    // Each node lacks something else: box has a translate without a sid, ball has a rotate whose
    // sid is reused, and cone has no scale at all.
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="box"><translate>1 2 3</translate></node>)" +
                                                PlacedNode("ball") + PlacedNode("cone"))));
    Animate(*scene.Model("box").QELTransform(), "posy");
    Animate(*scene.Model("ball").QELTransform(), "rotx");
    Animate(*scene.Model("cone").QELTransform(), "sclz");
    const std::string document = StableDocumentOf(scene);
    EXPECT_EQ(TargetsOf(document), "box/translation.Y ball/turn.ANGLE cone/scale.Z");
    // The temporary document lives until the end of this statement, and NumbersOf copies the keys
    // out of it before that.
    EXPECT_EQ(NumbersOf(CurveOf(TestDocument(document), "cone", "sclz")), kLine);
}

TEST(ChannelWriting, AChannelKeepsItsNodeAmongTheInstancesOfOneCamera) {
    TestDocument scene(DocumentOf(
        R"(<library_cameras><camera id="lens"><optics><technique_common><perspective><yfov sid="zoom">40</yfov>
           </perspective></technique_common></optics></camera></library_cameras><library_animations>)" +
        AnimationOf("a", "right/zoom") + "</library_animations>" +
        VisualSceneOf(R"(<node id="left"><instance_camera url="#lens"/></node>
                         <node id="right"><instance_camera url="#lens"/></node>)")));
    // Both nodes show the camera lens, which alone bears the sid, so only the node id in the
    // target tells which instance is driven. The write must keep that id.
    EXPECT_EQ(scene.Model("right").Primitive()->GetFCurveCount(), 1);
    EXPECT_EQ(TargetsOf(scene.Written()), "right/zoom");
}

TEST(ChannelWriting, AnEditedMatrixStaysOneChannel) {
    // The blank at the end keeps the numbers apart when two copies are joined into two keys of
    // sixteen.
    constexpr TextView kIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";
    const std::string values = Join(kIdentity, kIdentity);
    TestDocument scene(AnimatedDocument(AnimationOf("a", "box/place", {.values = values, .components = "float4x4"}),
                                        Join(R"(<node id="box"><matrix sid="place">)", kIdentity, "</matrix></node>")));
    TransformStep& matrix = *scene.Model("box").QELTransform()->GetPolymatricks()->GetTransformList()[0];
    // _13 is row 1, column 3, counted from 0. In the second key that is number 16 + 1 * 4 + 3 = 23
    // of the output, the last one of the slice below.
    matrix.FindParameterFCurve("_13")->GetLinearKeyListPtr()[1].value = 7;

    const std::string document = StableDocumentOf(scene);
    EXPECT_EQ(TargetsOf(document), "box/place");
    EXPECT_EQ(AttributesOf(document, "param", "type"), "float float4x4 Name");
    EXPECT_EQ(AskPyCollada(document, R"(print(*doc.animations[0].sourceById["a-output"].data.flatten()[16:24]))"),
              "1.0 0.0 0.0 0.0 0.0 1.0 0.0 7.0\n");
}

TEST(ChannelWriting, EditedComponentsKeepTheirOwnHandles) {
    const Keys keys{"0", "1 2", "XY", "BEZIER", "-1 3 -2 5", "1 7 2 9"};
    TestDocument scene(AnimatedDocument(AnimationOf("a", "box/move", keys)));
    // The curve keeps handles as offsets, so they move with the value: the in point (-1, 3) of X
    // is (-1, 2) away from 1, and after the edit it is as far from 11. Y shares the sampler and
    // must keep its own pairs.
    CurveOf(scene, "box", "posx").GetBezierKeyListPtr()->value = 11;

    const TestDocument loaded(scene.Written());
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "box", "posx")), (Numbers{0, 11, -1, 2, 1, 6}));
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "box", "posy")), (Numbers{0, 2, -2, 3, 2, 7}));
}

/// "many" drives three curves. "pair" has two channels on one sampler, and "other" drives nothing that the scene has.
class LoadedChannels : public testing::Test {
protected:
    std::string Written() { return StableDocumentOf(m_scene); }

    TestDocument m_scene{AnimatedDocument(
        AnimationOf("many", "box/move", {.values = "1 2 3 4 5 6", .components = "XYZ", .names = "LINEAR LINEAR"}) +
            Join("<animation>", AnimationOf("pair", "box/turn.ANGLE", {}, ChannelTo("ball/turn.ANGLE", "pair")),
                 "</animation>") +
            AnimationOf("other", "ball/glow(0)", {}, ChannelTo("nowhere", "other") + "<channel/>"),
        PlacedNode("box") + PlacedNode("ball"))};
};

TEST_F(LoadedChannels, StayAsTheyAreUnlessEdited) {
    // The reference is used again after Read, so the scene has to hold on to this element when it
    // is read anew.
    const CCOLLADATemplate& library = *m_scene.DocumentRoot()->Child("library_animations");
    CDYBCString before;
    library.ToXMLText(before);
    // Evaluating changes the driven values but no key, so it must not count as an edit.
    m_scene.Model("box").QELTransform()->EvaluateFCurves(5);
    Written();
    ASSERT_EQ(m_scene.Read(), kOk);
    Written();

    CDYBCString after;
    library.ToXMLText(after);
    EXPECT_EQ(after.View(), before.View());
    // Three curves come from many and one from pair, so a second Read does not add them twice.
    EXPECT_EQ(m_scene.Model("box").QELTransform()->GetFCurveCount(), 4);
}

TEST_F(LoadedChannels, TakeEditsAndLeaveWhatTheyShareAlone) {
    // posy now has three keys while posx and posz have two, so one list of times no longer fits
    // all three.
    CurveOf(m_scene, "box", "posy").GetLinearKeyList()->Add({20, 9});
    // The same sampler drives box, whose rotx must keep its 3 at time 10.
    CurveOf(m_scene, "ball", "rotx").GetLinearKeyListPtr()[1].value = 7;
    const std::string document = Written();
    EXPECT_EQ(document.find("many-OUTPUT"), std::string::npos);

    const TestDocument loaded(document);
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "box", "posx")), (Numbers{0, 1, 10, 4}));
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "box", "posy")), (Numbers{0, 2, 10, 5, 20, 9}));
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "box", "rotx")), kLine);
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "ball", "rotx")), (Numbers{0, 1, 10, 7}));

    // 8 takes as much room as 7, so an equal size shows that a second edit replaces what the first
    // one wrote instead of adding to it.
    CurveOf(m_scene, "ball", "rotx").GetLinearKeyListPtr()[1].value = 8;
    EXPECT_EQ(Written().size(), document.size());
    EXPECT_EQ(NumbersOf(CurveOf(TestDocument(m_scene.Written()), "ball", "rotx")), (Numbers{0, 1, 10, 8}));
}

TEST_F(LoadedChannels, FollowRenamedModels) {
    m_scene.Model("box").SetName("crate");
    // ball takes over the old name of box, so a target tied to the name rather than to the model
    // would end up on the wrong one.
    m_scene.Model("ball").SetName("box");
    // starts_with leaves room for what the channel without a target may add at the end.
    EXPECT_TRUE(TargetsOf(Written()).starts_with("crate/move crate/turn.ANGLE box/turn.ANGLE box/glow(0) nowhere"));
}

TEST_F(LoadedChannels, GoWithTheirCurvesAndModels) {
    m_scene.Model("box").QELTransform()->ClearFCurves();
    EXPECT_TRUE(TargetsOf(Written()).starts_with("ball/turn.ANGLE ball/glow(0) nowhere"));

    m_scene.Root()->DeleteChild(&m_scene.Model("ball"));
    const std::string document = Written();
    // The one left is other, held by its channel to nowhere. The count covers nameless animations
    // too, so the one around pair has gone with it.
    EXPECT_EQ(XPathText(document, R"(count(//*[local-name()="animation"]))"), "1");
    EXPECT_EQ(document.find("ball"), std::string::npos);
    EXPECT_EQ(document.find("pair"), std::string::npos);
}

TEST(ChannelWriting, AnEditThatLosesValuesWithoutACurveIsReported) {
    TestDocument scene(AnimatedDocument(AnimationOf("a", "box/move", {.values = "1 2 3 4", .components = "XW"})));
    scene.Written();
    EXPECT_EQ(scene.errors.size(), 0);
    // W has no curve to hold its values 2 and 4, so writing X anew drops them. The write before
    // the edit kept the channel whole and had nothing to report.
    SetNumbers(CurveOf(scene, "box", "posx"), {0, 5});
    EXPECT_EQ(TargetsOf(scene.Written()), "box/move.X");
    EXPECT_EQ(scene.errors.size(), 1);
}

}  // namespace
}  // namespace lanthorn::test
