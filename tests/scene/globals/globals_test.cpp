/*
 * Checks the objects a scene has one of, such as file info, timing, ambience, fog and the
 * coordinate system. Their values are read by position from short texts, looked up by parameter
 * name or curve type, changed through setters, and compared with the written text. Words that are
 * misspelt or unknown are expected to load with a warning and not to stop the scene.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/globals/conventions.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/globals/file_info.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

// The numbers differ within each block, so a value read from a neighbouring place would show.
TEST(Globals, ReadEachValueFromItsPlace) {
    TestScene scene(3, 0, R"(
        DY_FileInfo { "project", "user", "date", "tool" }
        DY_Scene { "SECONDS", 0.5, 2, 24 }
        DY_Ambience { 1, 2, 3 }
        DY_Fog { 16, 1, 4, 5, 6, 7, 8 })");

    const CSLFileInfo& file = *scene.FileInfo();
    EXPECT_THAT((std::tuple(file.GetProjectName(), file.GetUserName(), file.GetSavedDateTime(), file.GetOriginator())),
                FieldsAre("project", "user", "date", "tool"));
    const CSLSceneInfo& info = *scene.SceneInfo();
    EXPECT_THAT((std::tuple(info.GetTimingType(), info.GetStart(), info.GetEnd(), info.GetFrameRate())),
                FieldsAre(CSLSceneInfo::ETimingType::kSeconds, 0.5, 2, 24));
    // The file gives three components; the fourth is filled in as 1.
    EXPECT_THAT(scene.Ambience()->GetColor(), FieldsAre(1, 2, 3, 1));

    CSLFog& fog = *scene.Fog();
    EXPECT_EQ(fog.GetFogType(), CSLFog::EFogType{16});
    EXPECT_EQ(fog.GetInterpolationType(), CSLFog::EFogInterpolationType{1});
    for (const auto& [name, value] : {std::pair("COLOR-R", 4), {"COLOR-B", 6}, {"NEAR", 7}, {"FAR", 8}}) {
        EXPECT_EQ(fog.ParameterFromName(name)->GetFloatValue(), value) << name;
    }
    // Parameter names are matched by exact case.
    EXPECT_EQ(fog.ParameterFromName("near"), nullptr);
}

TEST(Globals, AnswerToTheirExactNamesAndCurveTypesOnly) {
    TestScene scene(6, 0, "DY_Scene { \"FRAMES\", 1, 2, 3 } DY_Ambience { 4, 5, 6 } DY_Fog { 0, 0, 7, 8, 9, 10, 11 }");
    // No value in the scene is negative, so -1 can stand for a missing parameter.
    constexpr float kNone = -1;
    const auto value = [](const CSLAnimatableType* proxy) { return proxy ? proxy->GetFloatValue() : kNone; };
    struct Case {
        CSLTemplate* object;
        const char* name;
        float byName;
    };
    const Case kCases[] = {
        {scene.SceneInfo(), "In", 1},      {scene.SceneInfo(), "Out", 2},    {scene.SceneInfo(), "Rate", 3},
        {scene.SceneInfo(), "out", kNone}, {scene.Ambience(), "COLOR-G", 5}, {scene.Ambience(), "ambience.blue", 6},
        {scene.Ambience(), "blue", kNone}, {scene.Fog(), "NEAR", 10},        {scene.Fog(), "far", kNone},
    };
    for (const auto& [object, name, byName] : kCases) {
        EXPECT_EQ(value(object->ParameterFromName(name)), byName) << name;
        // With kParameter the name picks the parameter, just as ParameterFromName does. The timing
        // values are the exception: they can be found by name but not driven by a curve.
        EXPECT_EQ(value(object->GetParameterForFCurve(EFCurveType::kParameter, name)),
                  object == scene.SceneInfo() ? kNone : byName)
            << name;
    }
    // A curve type that names a component needs no parameter name, so null is accepted here.
    EXPECT_EQ(value(scene.Ambience()->GetParameterForFCurve(EFCurveType::kColorB, nullptr)), 6);
    EXPECT_EQ(value(scene.Fog()->GetParameterForFCurve(EFCurveType::kNear, nullptr)), 10);
    EXPECT_EQ(scene.SceneInfo()->GetParameterForFCurve(EFCurveType::kColorR, nullptr), nullptr);
}

TEST(Globals, AWriteStampsTheDate) {
    TestScene scene(6, 0);
    scene.Written();
    // The pattern has a fixed length of 24 characters, and a day below 10 may be padded with a
    // space, hence the blank in its first class.
    EXPECT_THAT(std::string(scene.FileInfo()->GetSavedDateTime()),
                testing::MatchesRegex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}"));
}

TEST(Globals, ATimingWordIsReadInAnyCaseWithAWarning) {
    TestScene scene(6, 0, R"(DY_Scene { "seconds", 1.5, 4, 24 })");
    const CSLSceneInfo& info = *scene.SceneInfo();
    EXPECT_THAT((std::tuple(info.GetTimingType(), info.GetStart(), info.GetEnd(), info.GetFrameRate())),
                FieldsAre(CSLSceneInfo::ETimingType::kSeconds, 1.5, 4, 24));
    // The value is accepted despite its case, but not silently, and the next write puts the exact
    // word in its place.
    EXPECT_THAT(scene.warnings, ElementsAre("DY_Scene timing seconds read as SECONDS."));
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("SECONDS", 1.500000, 4.000000, 24.000000, })"));

    const TestScene exact(6, 0, R"(DY_Scene { "FRAMES", 1, 4, 24 })");
    EXPECT_THAT(exact.warnings, testing::IsEmpty());
}

// With an unknown timing word the block holds just a rate, 25, directly after the word.
TEST(Globals, AnUnknownTimingGetsARangeWhenItIsSet) {
    TestScene scene(6, 0, R"(DY_Scene { "TICKS", 25 })");
    EXPECT_EQ(static_cast<int>(scene.SceneInfo()->GetTimingType()), 2);
    EXPECT_THAT(scene.warnings, ElementsAre("DY_Scene timing TICKS is neither SECONDS nor FRAMES."));

    // Choosing a known timing makes room for start and end, and the rate moves from second to
    // fourth place. The end is set afterwards, when there is a place for it; the start stays at 0.
    scene.SceneInfo()->SetTimingType(CSLSceneInfo::ETimingType::kFrames);
    scene.SceneInfo()->SetEnd(9);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("FRAMES", 0.000000, 9.000000, 25.000000,)"));
}

// All codes start as 9, so any that a preset leaves alone can be seen. Presets 0 to 3 replace all
// six, while -1 and 4, on either side of that range, set just the second and fourth to 0.
TEST(CoordinateSystem, PresetsSetAllSixCodesAndOthersOnlyTwo) {
    constexpr std::pair<int, const char*> kCases[] = {{0, "1, 0, 1, 0, 2, 5,"},  {1, "0, 0, 0, 0, 2, 4,"},
                                                      {2, "0, 0, 0, 0, 3, 4,"},  {3, "1, 0, 0, 0, 2, 5,"},
                                                      {-1, "9, 0, 9, 0, 9, 9,"}, {4, "9, 0, 9, 0, 9, 9,"}};
    for (const auto& [preset, codes] : kCases) {
        TestScene scene(6, 0, "DY_CoordinateSystem { 9 9 9 9 9 9 }");
        scene.CoordinateSystem()->SetPreset(preset);
        EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(Join("DY_CoordinateSystem { ", codes))) << preset;
    }
}

TEST(CoordinateSystem, CanBeBoundToAnotherTemplate) {
    TestScene scene(6, 0);
    const TestScene other(6, 0, "DY_CoordinateSystem { 1 0 2 3 4 5 }");

    // After this call the getters read the other scene's block: 2 is its third code and 5 its
    // sixth.
    EXPECT_EQ(scene.CoordinateSystem()->ConnectProxies(other.CoordinateSystem()->Template()), kOk);
    EXPECT_EQ(scene.CoordinateSystem()->GetVAxis(), CSLCoordinateSystem::EVOrientation{2});
    EXPECT_EQ(scene.CoordinateSystem()->GetZAxis(), CSLCoordinateSystem::EAxisOrientation{5});
    // The angle object refuses the same kind of call, so rebinding is not common to all the
    // globals.
    EXPECT_EQ(scene.Angle()->ConnectProxies(other.Angle()->Template()), kBadArgument);
}

}  // namespace
}  // namespace lanthorn
