// What every scene object can carry: f-curves, custom parameter sets and blobs.
#include <gmock/gmock.h>

#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/legacy/transform.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::TestScene;

constexpr auto kLinear = EFCurveInterpolationType::kLinear;

// The object takes its name from the template when it is built. From then on both names change
// separately, until Synchronize writes the object's name back into the template.
TEST(Name, IsTheTemplatesInstanceNameUntilEitherChanges) {
    TestScene scene(5, 0);
    CdotQELTemplate& named = *scene.AddTemplate("DY_Fog", nullptr);
    named.SetInstanceName("haze");
    CSLFog fog(&scene, nullptr, &named);
    EXPECT_EQ(fog.GetName(), "haze");

    named.SetInstanceName("mist");
    EXPECT_EQ(fog.GetName(), "haze");
    fog.SetName("smog");
    EXPECT_EQ(named.InstanceName(), "mist");
    ASSERT_EQ(fog.Synchronize(), kOk);
    EXPECT_EQ(named.InstanceName(), "smog");
    // Changing the template's text in place must not reach the object, even just after a
    // synchronize made both equal.
    named.InstanceName().UpperCase();
    EXPECT_EQ(fog.GetName(), "smog");

    // A template without one gets the empty text, which the writer tells from none.
    CdotQELTemplate& unnamed = *scene.AddTemplate("DY_Fog", nullptr);
    ASSERT_EQ(unnamed.InstanceName().GetText(), nullptr);
    // Building the object is what turns the missing name into an empty one in the template, even
    // though the object itself is const.
    const CSLFog nameless(&scene, nullptr, &unnamed);
    EXPECT_STREQ(unnamed.InstanceName().GetText(), "");
    EXPECT_STREQ(nameless.GetName().data(), "");
}

// A member can be addressed by a dotted parameter name, by a curve name such as "COLOR-G", or by
// its curve type. All of them lead to the same single slot.
TEST(CreateFCurve, GivesEachMemberOneCurveUnderWhicheverName) {
    TestScene scene(6, 0);
    CSLAmbience& ambience = *scene.Ambience();

    const CSLFCurve* red = ambience.CreateFCurve("ambience.red", kLinear);
    const CSLFCurve* green = ambience.CreateFCurve("COLOR-G", kLinear);
    ASSERT_TRUE(red && green);
    EXPECT_EQ(red->GetFCurveType(), EFCurveType::kParameter);
    EXPECT_EQ(ambience.FindParameterFCurve("red"), red);
    EXPECT_EQ(ambience.FindFCurve(EFCurveType::kColorG), green);

    // The first three calls ask for members that already have a curve, each time by one of the
    // possible names. The last two name something that an ambience does not have. The child count
    // of 2 shows that a refused call leaves no template behind.
    EXPECT_EQ(ambience.CreateFCurve("ambience.red", kLinear), nullptr);
    EXPECT_EQ(ambience.CreateFCurve(EFCurveType::kColorR, kLinear), nullptr);
    EXPECT_EQ(ambience.CreateFCurve("ambience.green", kLinear), nullptr);
    EXPECT_EQ(ambience.CreateFCurve("nothing", kLinear), nullptr);
    EXPECT_EQ(ambience.CreateFCurve(EFCurveType::kFov, kLinear), nullptr);
    EXPECT_EQ(ambience.Template()->GetChildren().GetCount(), 2);

    EXPECT_EQ(ambience.RemoveFCurve(EFCurveType::kColorB), kNotFound);
    EXPECT_EQ(ambience.RemoveFCurve(EFCurveType::kColorG), kOk);
    EXPECT_EQ(ambience.Template()->GetChildren().GetCount(), 1);
    EXPECT_EQ(ambience.ClearFCurves(), kOk);
    EXPECT_EQ(ambience.Template()->GetChildren().GetCount(), 0);
}

// One curve is made by parameter name and one by type. Both are stored as DY_FCurve children of
// the model's template, not of a separate transform template.
TEST(CreateFCurve, IsSavedUnderANameThatLoadsAgain) {
    TestScene scene(3, 60, "DY_Model MDL-m { }");
    CSLTransform& transform = *scene.Model("m").Transform();
    transform.CreateFCurve("posx", kLinear)->GetLinearKeyList()->Add({1, 7});
    transform.CreateFCurve(EFCurveType::kScalingZ, kLinear)->GetLinearKeyList()->Add({1, 8});
    EXPECT_EQ(scene.Model("m").Template()->FindChildren("DY_FCurve").size(), 2u);

    // The scene is written, loaded, written and loaded once more, so a curve name that survives
    // just one pass would still be caught.
    TestScene again(TestScene(scene.Written()).Written());
    // Both keys lie at frame 1, so evaluating there must give their exact values, 7 and 8.
    again.Model("m").Transform()->EvaluateFCurves(1);
    EXPECT_EQ(again.FindParameter("m.kine.local.posx")->GetFloatValue(), 7);
    EXPECT_EQ(again.FindParameter("m.kine.local.sclz")->GetFloatValue(), 8);
}

// "COLOR-R" and "ambience.red" name the same member. The first curve drives it, giving 0.25, and
// the second is not connected. Its template stays, so its key of 0.75 is still written.
TEST(ConnectFCurve, RefusesASecondCurveOfOneMemberAndLeavesItInTheFile) {
    TestScene scene(6, 0, R"(DY_Ambience { 0 0 0
        DY_FCurve { "", "COLOR-R", "LINEAR", 1, 1, 1, 1 0.25 }
        DY_FCurve { "", "ambience.red", "LINEAR", 1, 1, 1, 1 0.75 } })");

    scene.Ambience()->EvaluateFCurves(1);
    EXPECT_EQ(scene.Ambience()->GetColor().x, 0.25);
    EXPECT_EQ(scene.Ambience()->GetFCurveCount(), 1);
    EXPECT_THAT(scene.Written(), testing::HasSubstr("1.000000,0.750000"));
}

TEST(CustomData, IsRemovedWithItsTemplates) {
    TestScene scene(5, 0);
    CSLAmbience& owner = *scene.Ambience();
    const std::string bare = scene.Written();
    const CSLCustomPSet* set = owner.AddCustomPSet();
    owner.AddCustomPSet();
    owner.AddUserDataBlob();
    owner.AddUserDataBlob();

    // Two sets and two blobs exist, so the valid indices are 0 and 1, and these two values lie
    // just outside.
    for (const int index : {-1, 2}) {
        EXPECT_EQ(owner.RemoveCustomPSet(index), kBadArgument);
        EXPECT_EQ(owner.RemoveUserDataBlob(index), kBadArgument);
    }
    // The root does not hold this set. The call still returns kOk, and the four templates of the
    // real owner stay untouched.
    EXPECT_EQ(scene.Root()->RemoveCustomPSet(set), kOk);
    EXPECT_EQ(owner.Template()->GetChildren().GetCount(), 4);

    EXPECT_EQ(owner.RemoveCustomPSet(set) | owner.RemoveUserDataBlob(0), kOk);
    EXPECT_EQ(owner.Template()->GetChildren().GetCount(), 2);
    EXPECT_EQ(owner.ClearCustomPSets() | owner.ClearUserDataBlobs(), kOk);
    // Once everything is removed, the text must equal the one taken before the first addition, so
    // no empty remains are left.
    EXPECT_EQ(scene.Written(), bare);
}

// Removing from a 3.60 scene is refused for the version before the index matters: the answer is
// kRefused, not the kBadArgument that a bad index gets in 5.0.
TEST(CustomData, ALegacyFileHasNoBlobs) {
    TestScene scene(3, 60);
    EXPECT_EQ(scene.Ambience()->AddUserDataBlob(), nullptr);
    EXPECT_EQ(scene.Ambience()->RemoveUserDataBlob(0), kRefused);
    EXPECT_EQ(scene.Ambience()->ClearUserDataBlobs(), kRefused);
}

}  // namespace
}  // namespace lanthorn
