/*
 * Imports small scenes written as text and checks the keyframes that come out. The builders nest
 * as text: curves go into a transform or an action, actions into a mixer, and the mixer into a
 * model. After the import, an animation is picked by name and one channel of it is reduced to
 * time, x and y, so a test can compare whole channels. Without actions, the keyframes are found
 * under "default_animation"; otherwise there is one animation for each action name.
 */
#include "pipeline/imported_scene.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using Keys = std::vector<std::pair<const char*, int>>;
/// The time and the translation along x and y.
using Pose = std::tuple<host::Ticks, float, float>;

// At ten frames a second one frame lasts 1,000,000 ticks, which keeps the expected times round.
constexpr const char* kTenFramesASecond = R"(DY_Scene { "FRAMES" 1 100 10 } )";

// Key times are passed as text so that a test can write fractions, "nan" or "1e99" into the file
// exactly as they stand.
std::string Curve(TextView target, const Keys& keys) {
    std::string text = Join(R"(DY_FCurve { "1" ")", target, R"(" "LINEAR" 1 1 )", std::to_string(keys.size()));
    for (const auto& [time, value] : keys) text += Join(" ", time, " ", std::to_string(value));
    return text + " } ";
}

std::string Moving(const Keys& keysOfX) {
    return Transform("0 0 0", "0 0 0", Curve("posx", keysOfX));
}

std::string Action(TextView name, TextView body) {
    return Join("QEL_Action ", name, " { 1 100 0 ", body, " } ");
}

std::string Mixer(TextView actions) {
    return Join("QEL_Mixer { 0 1 0 0 0 0 ", actions, " } ");
}

const host::AnimationContent& Animation(const host::NodeContent& root, std::string_view name = "default_animation") {
    return Named(*root.Animations, name);
}

// The translation is read from row 3 of the matrix. Nothing along z is compared, so a wrong z
// would go unnoticed here.
std::vector<Pose> Poses(const host::AnimationContent& animation, std::string_view node) {
    std::vector<Pose> poses;
    for (const host::AnimationKeyframe& keyframe : Named(animation.Channels, node).Keyframes()) {
        poses.emplace_back(keyframe.Time, keyframe.Transform(3, 0), keyframe.Transform(3, 1));
    }
    return poses;
}

TEST(ImportedAnimation, SamplesWholeFramesAndCountsEachChannelFromItsOwnFirstKey) {
    // The first key is cut toward zero to a whole frame, and times count from the key itself. For
    // "late", 1.5 becomes frame 1, half a frame before the key, hence -500,000 ticks and the held
    // value 0; frame 2 then gives 1, as x rises by 2 a frame. For "early", -3.5 becomes frame -3,
    // half a frame after its key.
    const std::string children = Model("late", Moving({{"1.5", 0}, {"4", 5}})) +
                                 Model("early", Moving({{"-3.5", 0}, {"-2.5", 2}})) +
                                 Model("still", Transform("7 8 0")) + Model("model", Mesh("renamed"));
    const auto root = ImportScene(kTenFramesASecond + Model("top", children) + Model("second"));

    const host::AnimationContent& animation = Animation(*root);
    EXPECT_EQ(animation.Name, "default_animation");
    // "second" has a channel although it lies outside the returned tree, while the model with a
    // mesh has none under either of its names.
    EXPECT_THAT(KeysOf(animation.Channels), ElementsAre("top", "late", "early", "still", "second"));
    EXPECT_THAT(Poses(animation, "late"),
                ElementsAre(Pose(-500'000, 0, 0), Pose(500'000, 1, 0), Pose(1'500'000, 3, 0), Pose(2'500'000, 5, 0)));
    EXPECT_THAT(Poses(animation, "early"), ElementsAre(Pose(500'000, 1, 0), Pose(1'500'000, 2, 0)));
    EXPECT_THAT(Poses(animation, "still"), ElementsAre(Pose(0, 7, 8)));
    EXPECT_EQ(animation.Duration, 2'500'000);
}

TEST(ImportedAnimation, CountsAFrameRateThatIsNoneAsTheDefault) {
    for (const char* rate : {"0", "-24", "1e99", "nan"}) {
        const auto root =
            ImportScene(Join(R"(DY_Scene { "FRAMES" 1 100 )", rate, " } ", Model("top", Moving({{"1", 0}, {"3", 2}}))));
        // Frames 1 to 3 are two frames, and 667,333 ticks for them is about 29.97 frames a second.
        EXPECT_EQ(Animation(*root).Duration, 667'333) << rate;
    }
}

TEST(ImportedAnimation, GivesEachActionTheSameKeyframesInEitherOrder) {
    const std::string slide = Action("slide", Curve("arm.kine.local.posx", {{"1", 10}, {"3", 30}}));
    const std::string lift = Action("lift", R"(QEL_StaticValues { 1 "arm.kine.local.posy" 2.5 })");
    const std::string arm = Model("arm", Transform("1 2 0", "0 0 0", Curve("posy", {{"0", 9}, {"50", 9}})));
    // Both orders must agree, so nothing that one action sets may leak into the next. "lift" has
    // to find x back at 1 from the template, and "slide" y at 2. The arm's own posy curve of 9
    // shows up in neither, whereas "outside", which no action touches, keeps its own curve.
    for (const std::string& actions : {slide + lift, lift + slide}) {
        const auto root = ImportScene(Model("top", Mixer(actions) + arm) + Model("outside", Moving({{"5", 4}})));
        EXPECT_EQ(root->Animations->size(), 2U);
        EXPECT_THAT(Poses(Animation(*root, "slide"), "arm"),
                    ElementsAre(Pose(0, 10, 2), Pose(333'666, 20, 2), Pose(667'333, 30, 2)));
        EXPECT_EQ(Animation(*root, "slide").Duration, 667'333);
        EXPECT_THAT(Poses(Animation(*root, "lift"), "arm"), ElementsAre(Pose(0, 1, 2.5F)));
        for (const char* action : {"slide", "lift"}) {
            EXPECT_THAT(Poses(Animation(*root, action), "outside"), ElementsAre(Pose(0, 4, 0)));
        }
    }
}

TEST(ImportedAnimation, AppliesWhatItCanOfAnActionAlsoToTheMixersOwnModel) {
    std::string curves = Curve(".kine.local.posx", {{"1", 3}}) + Curve("kine.local.posy", {{"1", 4}});
    // The first of these repeats a target that is already set, and the first curve wins. The
    // skipped curves run from frame 1 to 5, so if one were applied it would add keyframes as well
    // as change a value.
    for (const char* skipped : {"kine.local.posx", "lost.kine.local.posx", "arm.kine.local.nothing",
                                "arm.kine.global.posx", "arm.visibility.viewvis", ""}) {
        curves += Curve(skipped, {{"1", 9}, {"5", 9}});
    }
    // Each key is a time, a value and two tangents. Halfway between them, the outgoing tangent 4
    // is scaled by the gap of 2 frames: 0.5 * 2 + 0.125 * (4 * 2) = 2.
    curves += R"(DY_FCurve { "1" "arm.kine.local.posx" "HERMITE" 1 3 2  0 0 0 4  2 2 0 0 })";
    const auto root =
        ImportScene(kTenFramesASecond + Null("top", Model("rig", Mixer(Action("a", curves)) + Model("arm"))));
    EXPECT_THAT(Poses(Animation(*root, "a"), "rig"), ElementsAre(Pose(0, 3, 4)));
    EXPECT_THAT(Poses(Animation(*root, "a"), "arm"),
                ElementsAre(Pose(0, 0, 0), Pose(1'000'000, 2, 0), Pose(2'000'000, 2, 0)));
}

TEST(ImportedAnimation, FindsTheMixersModelByItsNameAndWarnsOfAModelOutsideItsTree) {
    const std::string curves = Curve("rig.kine.local.posx", {{"1", 3}}) + Curve("aside.kine.local.posx", {{"1", 5}}) +
                               R"(QEL_StaticValues { 1 "aside.kine.local.posy" 6 })";
    const std::string body = kTenFramesASecond + Null("top", Model("rig", Mixer(Action("a", curves))) + Model("aside"));
    host::BuildContext context;
    // The importer is called directly because the helper fails the test on a reported problem, and
    // here the problems are what is checked.
    const auto root = LT4XNA::Importer().Import(ScratchFolder().Write("scene.qel", Join(kSceneHeader, body)), context);

    ASSERT_TRUE(root);
    EXPECT_THAT(Poses(Animation(*root, "a"), "rig"), ElementsAre(Pose(0, 3, 0)));
    EXPECT_THAT(Poses(Animation(*root, "a"), "aside"), ElementsAre(Pose(0, 0, 0)));
    const auto skipped = [](const char* path) {
        return Join(R"(action "a": the curve of ")", path,
                    R"(" is skipped, because "aside" lies outside the tree of the mixer's model "rig")");
    };
    EXPECT_THAT(context.GetProblems(), ElementsAre(skipped("aside.kine.local.posx"), skipped("aside.kine.local.posy")));
}

TEST(ImportedAnimation, AsksOnlyTheMixerOfTheFirstModelWithoutAPrimitive) {
    // "top" has a null as its primitive, so "first" is the one asked. Its mixer is empty, and the
    // search does not go on to "second".
    const auto root = ImportScene(
        Null("top", Mixer(Action("a", "")) + Model("first", Mixer("")) + Model("second", Mixer(Action("b", "")))));
    EXPECT_THAT(KeysOf(*root->Animations), ElementsAre("default_animation"));
}

TEST(ImportedAnimation, FailsOnKeysThatCannotBeSampledAndOnTwoActionsOfOneName) {
    // Frames 0 to 1,000,000 are 1,000,001 samples, one over the limit. The ends of the fourth case
    // are finite as floats, but their distance is not. At 1e-20 frames a second a single frame
    // exceeds any 64-bit count of ticks. The second action of one name fails when it adds "top" to
    // the same animation again.
    const std::pair<std::string, const char*> cases[] = {
        {Model("top", Moving({{"1", 0}, {"nan", 0}, {"3", 0}})), "node \"top\": the time of a key is not a finite"},
        {Model("top", Moving({{"1e99", 0}})), "not a finite number"},
        {Model("top", Moving({{"0", 0}, {"1000000", 0}})), "more than 1000000 frames"},
        {Model("top", Moving({{"-3e38", 0}, {"3e38", 0}})), "more than 1000000 frames"},
        {R"(DY_Scene { "FRAMES" 1 100 1e-20 })" + Model("top", Moving({{"0", 0}, {"1", 0}})), "lasts too long"},
        {Model("top", Mixer(Action("a", "") + Action("a", ""))), "channel is named \"top\""},
    };
    for (const auto& row : cases) EXPECT_THAT([&] { ImportScene(row.first); }, ThrowsContentError(row.second));
}

TEST(ImportedAnimation, RefusesActionsThatWouldMultiplyALongNameOrManyModels) {
    std::string actions, controls;
    for (int i = 0; i < 2000; ++i) {
        actions += Action("a" + std::to_string(i), "");
        controls += Model("m");
    }
    // With one keyframe for each channel, even the 2000 small models give only about 2000 * 2002,
    // or four million. The limit must therefore weigh more than the plain number of keyframes,
    // such as the length of the names.
    for (const std::string& models : {Model(std::string(400'000, 'x')), Model("RigControls", controls)}) {
        EXPECT_THAT([&] { ImportScene(Model("top", Mixer(actions) + models)); },
                    ThrowsContentError("more than 10000000 keyframes"));
    }
}

}  // namespace
}  // namespace lanthorn::test
