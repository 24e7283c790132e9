/*
 * Loads small animated documents and checks the curves that their channels give: interpolation
 * kind, key numbers, driven member, warnings and refusals. Most tests build text with AnimationOf
 * and AnimatedDocument, load it through TestDocument and compare the flat key array that NumbersOf
 * returns. That array has two numbers per key for constant and linear curves, four for Hermite
 * ones and six for Bezier and cubic ones. Some tests also write the scene and load it again, to
 * show that a binding survives the trip. The last two open a file on disk and expect Read itself
 * to fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "collada/animation/test_animations.h"
#include "lanthorn/collada/animation/collada_fcurve.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using enum EFCurveInterpolationType;
using Numbers = std::vector<float>;

// A curve has one kind for all its keys: STEP with LINEAR becomes linear, LINEAR with BEZIER
// becomes Bezier, and missing or unknown names count as linear.
TEST(ChannelReading, NamesAndTangentsGiveTheKeys) {
    const struct {
        const char* what;
        Keys keys;
        EFCurveInterpolationType kind;
        // Handles are points in the document but offsets from their key in the curve: the in point
        // (8, 4) of the key (10, 3) becomes (-2, 1). An in slope changes its sign, so 2 is kept as
        // -2. When a Bezier handle has one number, its time offset is a third of the segment: the
        // key at 3 gets -1 and 2 from its neighbours at 0 and 9, and an end without a neighbour
        // gets a third of 1.
        Numbers numbers;
    } cases[] = {
        {"no names", {}, kLinear, {0, 1, 10, 3}},
        {"unknown names", {.names = "SMOOTH SMOOTH"}, kLinear, {0, 1, 10, 3}},
        {"step", {.names = "STEP STEP"}, kConstant, {0, 1, 10, 3}},
        {"constant, as written before", {.names = "CONSTANT CONSTANT"}, kConstant, {0, 1, 10, 3}},
        {"step among lines", {.names = "STEP LINEAR"}, kLinear, {0, 1, 10, 3}},
        {"mixed names", {.names = "LINEAR BEZIER"}, kBezier, {0, 1, 0, 0, 0, 0, 10, 3, 0, 0, 0, 0}},
        {"slopes", {.names = "HERMITE", .in = "2 4", .out = "5 6"}, kHermite, {0, 1, -2, 5, 10, 3, -4, 6}},
        {"no slopes", {.names = "HERMITE"}, kHermite, {0, 1, 0, 0, 10, 3, 0, 0}},
        {"points",
         {.names = "BEZIER", .in = "-1 1 8 4", .out = "2 3 11 2"},
         kBezier,
         {0, 1, -1, 0, 2, 2, 10, 3, -2, 1, 1, -1}},
        {"cubic points",
         {.names = "CUBIC", .in = "-1 1 8 4", .out = "2 3 11 2"},
         kCubic,
         {0, 1, -1, 0, 2, 2, 10, 3, -2, 1, 1, -1}},
        {"cubic slopes", {.names = "CUBIC", .in = "2 4", .out = "5 6"}, kCubic, {0, 1, 0, 0, 0, 0, 10, 3, 0, 0, 0, 0}},
        {"one value for a handle",
         {.times = "0 3 9", .values = "1 2 3", .names = "BEZIER", .in = "4 5 6", .out = "7 8 9"},
         kBezier,
         {0, 1, -1 / 3.0f, -4, 1, 7, 3, 2, -1, -5, 2, 8, 9, 3, -2, -6, 1 / 3.0f, 9}},
    };
    for (const auto& row : cases) {
        const TestDocument scene(AnimatedDocument(AnimationOf("a", "box/move.X", row.keys)));
        EXPECT_EQ(CurveOf(scene, "box", "posx").GetInterpolationType(), row.kind) << row.what;
        EXPECT_EQ(NumbersOf(CurveOf(scene, "box", "posx")), row.numbers) << row.what;
        EXPECT_THAT(scene.warnings, IsEmpty()) << row.what;
    }
}

TEST(ChannelReading, AStepHoldsEachValueUntilTheNextKeyBeforeAndAfterAWrite) {
    TestDocument scene(AnimatedDocument(AnimationOf("a", "box/move.X", {.names = "STEP STEP"})));
    // Evaluate puts its result into the driven parameter, so the value is read from there. A
    // linear curve would give 2 at this time, not 1.
    const auto halfway = [](const TestDocument& document) {
        CSLFCurve& curve = CurveOf(document, "box", "posx");
        curve.Evaluate(5);
        return curve.GetParameter()->GetFloatValue();
    };
    EXPECT_EQ(halfway(scene), 1);

    // A new key has the curve written anew.
    CurveOf(scene, "box", "posx").GetConstantKeyList()->Add({20, 9});
    const std::string written = scene.Written();
    // CONSTANT is accepted on load, but the curve is written as STEP, with one name for each of
    // the three keys.
    EXPECT_THAT(written, Not(HasSubstr("CONSTANT")));
    EXPECT_EQ(AskPyCollada(written, R"(
for animation in doc.animations:
    for source in animation.sourceById.values():
        if isinstance(source, collada.source.NameSource):
            print(*source.data.flatten())
)"),
              "STEP STEP STEP\n");
    const TestDocument loaded(written);
    EXPECT_EQ(halfway(loaded), 1);
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "box", "posx")), (Numbers{0, 1, 10, 3, 20, 9}));
}

TEST(ChannelReading, ASelectionDrivesTheMemberAtItsPlaceAndStaysThroughWrites) {
    const std::string nodes =
        PlacedNode("box") + R"(<node id="cell"><matrix sid="place">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node>)";
    // An index in parentheses counts from 0: move(1) is y, and turn(3) is the angle after the
    // three numbers of the axis. Of two indexes on a matrix the first is the row, so (1)(2) is
    // number 1 * 4 + 2 = 6 of the element.
    TestDocument scene(AnimatedDocument(AnimationOf("a", "box/move(1)") +
                                            AnimationOf("b", "box/turn(3)", {.values = "0 180"}) +
                                            AnimationOf("c", "cell/place(1)(2)", {.values = "5 7"}),
                                        nodes));
    EXPECT_EQ(NumbersOf(CurveOf(scene, "box", "posy")), (Numbers{0, 1, 10, 3}));
    EXPECT_EQ(NumbersOf(CurveOf(scene, "box", "rotx")), (Numbers{0, 0, 10, 180}));
    const auto cell = [](const TestDocument& document) {
        TransformStep& matrix = *document.Model("cell").QELTransform()->GetPolymatricks()->GetTransformList()[0];
        matrix.EvaluateFCurves(10);
        return ElementOf(&matrix)->Floats();
    };
    EXPECT_EQ(cell(scene), (Numbers{1, 0, 0, 0, 0, 1, 7, 0, 0, 0, 1, 0, 0, 0, 0, 1})) << "row 1, column 2";
    EXPECT_THAT(scene.warnings, IsEmpty());

    scene.Model("box").SetName("crate");
    const std::string written = scene.Written();
    // The id follows the new name, while the selections stay as they were and do not turn into .Y
    // or .ANGLE.
    EXPECT_EQ(TargetsOf(written), "crate/move(1) crate/turn(3) cell/place(1)(2)");
    const TestDocument loaded(written);
    EXPECT_EQ(NumbersOf(CurveOf(loaded, "crate", "posy")), (Numbers{0, 1, 10, 3}));
    EXPECT_EQ(cell(loaded)[6], 7);
}

TEST(ChannelReading, AChannelThatDrivesNothingIsWarnedOfByItsTarget) {
    const struct {
        const char* target;
        Keys keys;
        // move has three numbers, so 3 and -1 lie outside, and a second index has nothing to
        // select. In the last row X binds in silence and only W is reported, as if it had a
        // channel of its own.
        const char* unbound;
    } cases[] = {
        {"box/move(3)", {}, "box/move(3)"},
        {"box/move(0)(1)", {}, "box/move(0)(1)"},
        {"box/move(-1)", {}, "box/move(-1)"},
        {"box/move()", {}, "box/move()"},
        {"box/glow", {}, "box/glow"},
        {"nobody/move.X", {}, "nobody/move.X"},
        {"box", {}, "box"},
        {"box/move", {.values = "1 2 3 4", .components = "XW"}, "box/move.W"},
    };
    for (const auto& row : cases) {
        const TestDocument scene(AnimatedDocument(AnimationOf("a", row.target, row.keys)));
        EXPECT_THAT(scene.warnings,
                    ElementsAre(Join("The animation channel \"", row.unbound, "\" drives nothing that the scene has.")))
            << row.target;
    }
}

TEST(ChannelReading, EachComponentDrivesItsOwnMemberAndWidensTheScene) {
    // Tangents hold an X Y pair for each component of each key. For Y of the first key, (-5, 2),
    // the second in pair (-6, 4) becomes the offset (-1, 2) and the second out pair (-2, 1)
    // becomes (3, -1).
    const Keys keys{.times = "-5 120",
                    .values = "1 2 3 4 5 6",
                    .components = "XYZ",
                    .names = "BEZIER",
                    .in = "0 0 -6 4 0 0 0 0 118 6 0 0",
                    .out = "0 0 -2 1 0 0 0 0 124 5 0 0"};
    const TestDocument scene(AnimatedDocument(AnimationOf("a", "box/move", keys)));
    EXPECT_EQ(scene.Model("box").QELTransform()->GetFCurveCount(), 3);
    EXPECT_EQ(NumbersOf(CurveOf(scene, "box", "posy")), (Numbers{-5, 2, -1, 2, 3, -1, 120, 5, -2, 1, 4, 0}));
    EXPECT_EQ(scene.SceneInfo()->GetStart(), -5);
    EXPECT_EQ(scene.SceneInfo()->GetEnd(), 120);
}

TEST(ChannelReading, AnAnimatedRotateDrivesRotx) {
    const TestDocument scene(
        AnimatedDocument(AnimationOf("a", "MDL-box/turn.ANGLE", {.values = "0 180"}), PlacedNode("MDL-box")));
    // The channel names the id in the document, MDL-box, while the model goes by box. The rotate
    // turns about x, so its angle lands in rotx, and time 5 is halfway from 0 to 180 degrees.
    CSLQELTransform& transform = *scene.Model("box").QELTransform();
    transform.EvaluateFCurves(5);
    EXPECT_EQ(transform.GetRotation(), CDYBCVector3D(90, 0, 0));
    EXPECT_EQ(CurveOf(scene, "box", "rotx").GetParameterName(), "rotx");
}

TEST(ChannelReading, AnAnimatedMatrixDrivesTheCellsThatTheElementFills) {
    // One key carries all sixteen numbers. Each equals its own place, so a swap of rows and
    // columns would show.
    const Keys keys{.times = "0", .values = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", .components = "float4x4"};
    const TestDocument scene(
        AnimatedDocument(AnimationOf("a", "box/place", keys),
                         R"(<node id="box"><matrix sid="place">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node>)"));
    TransformStep& matrix = *scene.Model("box").QELTransform()->GetPolymatricks()->GetTransformList()[0];
    matrix.EvaluateFCurves(0);
    EXPECT_EQ(ElementOf(&matrix)->Floats(), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(ChannelReading, EveryLibraryAndNestedAnimationIsReadWithItsOwnNames) {
    // All of this lies inside animation a: a second sampler b beside its own, and the nested
    // animations c and d. d aims at move.X again with 8 and 9, which the curve must not take.
    const std::string second = Keys{.names = "HERMITE"}.Elements("b") + ChannelTo("box/move.Y", "b");
    const std::string nested = AnimationOf("c", "box/move.Z") + AnimationOf("d", "box/move.X", {.values = "8 9"});
    // The closing and opening tags in the middle split the text into two libraries, with e alone
    // in the second.
    const TestDocument scene(
        AnimatedDocument(Join(AnimationOf("a", "box/move.X", {.names = "CONSTANT"}, second + nested),
                              "</library_animations><library_animations>", AnimationOf("e", "box/turn.ANGLE"))));
    EXPECT_EQ(CurveOf(scene, "box", "posx").GetInterpolationType(), kConstant);
    EXPECT_EQ(NumbersOf(CurveOf(scene, "box", "posx")), (Numbers{0, 1, 10, 3})) << "the first channel wins";
    EXPECT_EQ(CurveOf(scene, "box", "posy").GetInterpolationType(), kHermite);
    EXPECT_EQ(CurveOf(scene, "box", "posz").GetInterpolationType(), kLinear);
    EXPECT_EQ(CurveOf(scene, "box", "rotx").GetKeyCount(), 2);
}

TEST(ChannelReading, AChannelWithShortOrMissingArraysIsRefused) {
    const auto replaced = [](std::string text, TextView from, TextView to) {
        // rfind picks the last match: for the stride that is the accessor of OUTPUT, and for the
        // id it is the input of the sampler, which then names the sampler instead of a source.
        // replace throws when nothing matches, so a changed helper cannot leave a case intact
        // unnoticed.
        return text.replace(text.rfind(from), from.size(), to);
    };
    const std::string sound = AnimationOf("a", "box/move.X");
    // A null list leaves the input out, while an empty one writes a source without numbers. The
    // tangent rows give sides of unequal length, one side only, or one number for two keys.
    const std::string cases[] = {
        AnimationOf("a", "box/move.X", {.times = nullptr}),
        AnimationOf("a", "box/move.X", {.times = ""}),
        AnimationOf("a", "box/move.X", {.values = "1"}),
        AnimationOf("a", "box/move.X", {.names = "BEZIER", .in = "1 2 3 4", .out = "1 2"}),
        AnimationOf("a", "box/move.X", {.names = "BEZIER", .in = "1 2 3 4"}),
        AnimationOf("a", "box/move.X", {.names = "HERMITE", .in = "1", .out = "1"}),
        replaced(sound, R"(stride="1")", R"(stride="0")"),
        replaced(sound, R"(stride="1")", R"(stride="-1")"),
        replaced(sound, R"(stride="1")", R"(stride="2147483647")"),
        replaced(sound, "#a-INPUT\"", "#a-sampler\""),
    };
    for (const std::string& animation : cases) {
        const TestDocument scene(AnimatedDocument(animation));
        // The load still binds a curve to posx, or CurveOf would throw, but it has no keys.
        // Reading the channel once more shows the refusal as a result and that no part of the keys
        // is added.
        auto& curve = dynamic_cast<CSLCOLLADAFCurve&>(CurveOf(scene, "box", "posx"));
        EXPECT_EQ(curve.ReadChannel(*scene.DocumentRoot()->FindDescendant("channel"), 0), kRefused) << animation;
        EXPECT_EQ(curve.GetKeyCount(), 0) << animation;
    }

    const TestDocument scene(AnimatedDocument(sound));
    auto& curve = dynamic_cast<CSLCOLLADAFCurve&>(CurveOf(scene, "box", "posx"));
    const CCOLLADATemplate& channel = *scene.DocumentRoot()->FindDescendant("channel");
    // The sampler has one component, so component 1 is refused. Component 0 is read onto the keys
    // from the load rather than in their place, so both keys appear twice.
    EXPECT_EQ(curve.ReadChannel(channel, 1), kRefused);
    EXPECT_EQ(curve.ReadChannel(channel, 0), kOk);
    EXPECT_EQ(NumbersOf(curve), (Numbers{0, 1, 10, 3, 0, 1, 10, 3}));
}

TEST(ChannelReading, ALongIdCannotMultiplyASmallDocument) {
    // A curve in a clip is named after the id of its animation. A thousand channels under an id of
    // 200,000 characters would thus ask for 200 million characters, from a document of less than
    // half a megabyte.
    const std::string id(200'000, 'a');
    std::string animation = Join("<animation id='", id, "'>", Keys().Elements("a"));
    for (int channel = 0; channel < 1000; ++channel) animation += ChannelTo("box/move.X", "a");
    const std::string clip = Join("<animation_clip><instance_animation url='#", id, "'/></animation_clip>");
    const ScratchFolder folder;
    CSLCOLLADAScene scene;
    ASSERT_EQ(scene.Open(folder.Write("long.dae", AnimatedDocument(animation + "</animation>", nullptr, clip))), kOk);
    EXPECT_EQ(scene.Read(), kFailed);
}

TEST(ChannelReading, ASharedSamplerCannotMultiplyASmallDocument) {
    std::string numbers;
    // The channels all use one sampler: 20,000 keys for each of 20,000 channels make 400 million
    // keys, while the text grows only with the sum of the two.
    for (int key = 0; key < 20'000; ++key) numbers += "1 ";
    std::string channels;
    for (int channel = 0; channel < 20'000; ++channel) channels += ChannelTo("box/move.X", "a");
    const ScratchFolder folder;
    const std::string path = folder.Write(
        "shared.dae", AnimatedDocument(AnimationOf("a", "box/move.X", {numbers, numbers}, channels), nullptr,
                                       R"(<animation_clip id="all"><instance_animation url="#a"/></animation_clip>)"));

    CSLCOLLADAScene scene;
    std::string message;
    scene.MessageHandler()->SetCallback(EMessageLevel::kError, [&](auto&, EMessageLevel, const char* text) {
        message = text;
        return true;
    });
    ASSERT_EQ(scene.Open(path), kOk);
    EXPECT_EQ(scene.Read(), kFailed);
    EXPECT_EQ(message, "The animation channels ask for far more keys than the document holds.");
    // A failed Read leaves a scene that can still be written.
    EXPECT_EQ(scene.Write(folder.Path("partial.dae")), kOk);
}

}  // namespace
}  // namespace lanthorn::test
