// Finding models by name and parameters by path.
#include <gmock/gmock.h>

#include "lanthorn/scene/appearance/material_library.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::TestScene;
using testing::ElementsAre;

// The twin below a comes before the one at the top level. The "MDL-" prefix isn't part of a name,
// and an empty or null name finds nothing, although one model here has an empty name.
TEST(FindModel, TakesTheFirstInDepthWithOrWithoutAnIndex) {
    TestScene scene(6, 0, "DY_Model MDL-a { DY_Model MDL-twin { } DY_Model MDL- { } } DY_Model MDL-twin { }");
    const auto check = [&] {
        EXPECT_EQ(scene.FindModel("twin"), scene.Model("a").GetChildrenList()[0]);
        for (const char* name : {"Twin", "MDL-a", "", static_cast<const char*>(nullptr)}) {
            EXPECT_EQ(scene.FindModel(name), nullptr) << TextView(name);
        }
    };
    check();
    {
        // FindModel is called the same way with the index in place and must give the same answers.
        const ModelIndex index(scene);
        check();
    }
    // The index is gone by now, so the new name has to be found from the models themselves.
    scene.Model("a").SetName("renamed");
    EXPECT_NE(scene.FindModel("renamed"), nullptr);
}

// A top-level model never serves as a prefix, so outer stays bare. arm holds a null object and
// isn't bare, so hand takes its prefix from inner. In version 3.60 names aren't qualified at all.
TEST(QualifiedName, HasTheNearestBareModelBelowTheTopLevelAsPrefix) {
    constexpr std::string_view kTree = R"(DY_Model MDL-top {
        DY_Model MDL-outer { DY_Model MDL-inner { DY_Model MDL-arm { DY_Null { } DY_Model MDL-hand { } } } } })";
    std::vector<std::string> names;
    // The scene is declared in the loop's own initializer, which keeps it alive while its models
    // are visited.
    for (const TestScene scene(5, 0, kTree); const CSLModel* model : scene.Root()->Descendants()) {
        names.push_back(model->GetQualifiedName());
    }
    EXPECT_THAT(names, ElementsAre("top", "outer", "outer.inner", "inner.arm", "inner.hand"));
    EXPECT_EQ(TestScene(3, 60, kTree).Model("hand").GetQualifiedName(), "hand");
}

// Most numbers in the scene are different, so the value found tells which parameter a path has
// reached. Paths may start at a model and go on to its parts, its property sets, or models further
// down: spot is found through cube although mid lies between them. The set "cube.Props" is reached
// as "cube.Props.size", without naming cube twice.
TEST(FindParameter, FollowsEachKindOfPath) {
    TestScene scene(3, 60, R"(
        DY_Scene { "FRAMES", 1, 2, 3 }
        DY_Ambience { 4, 5, 6 }
        QEL_ImageLibrary { 1, QEL_Image wood { "", 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0 } }
        DY_MaterialLibrary { 1, DY_Material paint { 0 0 0 0, 8, 0 0 0, 0 0 0, 0, 0 0 0 } }
        DY_Model MDL-Clips { }
        DY_Model MDL-cube {
            DY_Transform SRT-cube { 1 1 1, 0 0 0, 10 11 12 }
            DY_Visibility { 0 }
            DY_GlobalMaterial { "paint", "NODE" }
            QEL_CustomPSet Prop { "NODE", 1, "size", "Integer", 13 }
            QEL_CustomPSet cube.Props { "NODE", 1, "size", "Integer", 14 }
            QEL_FxTree fx { 1, QEL_FxOperator blur { "", 0, 1, 0, "radius", "FLOAT", 15 } }
            DY_Model MDL-cube.lid { DY_Transform SRT-lid { 1 1 1, 0 0 0, 16 0 0 } }
            DY_Model MDL-mid { DY_Light spot { 2, 20 21 22, 23 24 25, 26 27 28, 29, 30 } }
            DY_Camera cam { 31 32 33, 34 35 36, 37, 38, 39, 40 } })");
    // Stands for a path that leads nowhere. No parameter here has this value, and a failed lookup
    // must leave the caller's variable as it was.
    constexpr float kNone = -1;
    constexpr std::pair<const char*, float> kPaths[] = {
        {"PlayControl.In", 1},
        {"PlayControl.Out", 2},
        {"PlayControl.Rate", 3},
        {"PlayControlX.Rate", kNone},
        {"cube.AmbientLighting.ambience.green", 5},
        {"Clips.wood.Xmin", 7},
        {"cube.wood.Xmin", kNone},
        {"cube.material.POWER", 8},
        {"cube.kine.local.posy", 11},
        {"cube.kine.posy", kNone},
        {"cube.posy", kNone},
        {"cube.visibility.viewvis", 0},
        {"cube.Prop.size", 13},
        {"cube.Props.size", 14},
        {"cube.fx.blur.radius", 15},
        {"cube.lid.kine.local.posx", 16},
        {"cube.spot.light.LightCone", 29},
        {"spot.kine.local.posx", 23},
        {"spot.Interest.posz", 28},
        {"spot.camera.posx", kNone},
        {"cube.cam_Interest.posx", 34},
        {"cam.kine.dircns.roll", 37},
        {"cam.camera.fov", 38},
        {"", kNone},
    };
    for (const auto& [path, expected] : kPaths) {
        float value = kNone;
        EXPECT_EQ(scene.GetParameterValue(path, &value), expected == kNone ? kNotFound : kOk) << path;
        EXPECT_EQ(value, expected) << path;
    }

    EXPECT_EQ(scene.SetParameterValue("cube.nothing.here", 1), kNotFound);
    EXPECT_EQ(scene.SetParameterValue("cube.lid.kine.local.posx", 99), kOk);
    // The same parameter is reached from cube with the path that remains after its name.
    EXPECT_EQ(scene.Model("cube").ParameterFromName("lid.kine.local.posx")->GetFloatValue(), 99);
}

TEST(FindParameter, GivesUpOnAPathOfEndlessInterests) {
    TestScene scene(6, 0, "DY_Model MDL-m { }");
    std::string path = "m.";
    // The path grows to ten million characters, and m has no interest to follow. The search has to
    // end with null and must not run out of stack.
    for (int i = 0; i < 1'000'000; ++i) path += "_Interest.";
    EXPECT_EQ(scene.FindParameter(path), nullptr);
}

// The model's name has 4,194,304 characters and is the prefix of 4,000 children. Storing each
// qualified name in full would take almost 16.8 billion characters, so the lookup has to manage
// without that and still find the last child by its bare name.
TEST(ModelNames, StayResolvableWhenAHugeOneQualifiesManyChildren) {
    std::string body = Join("DY_Model MDL-top { DY_Model MDL-", std::string(4 << 20, 'x'), " {");
    for (int i = 0; i < 4000; ++i) body += Join(" DY_Model MDL-c", std::to_string(i), " { }");
    TestScene scene(6, 0, body + R"( } } DY_Model MDL-copy { DY_Instance { "c3999" } })");
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("copy").GetReference(), &scene.Model("c3999"));
}

// The models are named "a" and "a.a" in turn, so a step of the path can be read in more than one
// way at each level. Trying every combination over 100 levels would practically never end, yet the
// search has to come back with null.
TEST(FindParameter, GivesUpOnAPathThatBranchesAtEveryStep) {
    TestScene scene(6, 0);
    CSLModel* model = scene.Root();
    std::string path;
    for (int depth = 0; depth < 100; ++depth) {
        model = model->AddModel();
        model->SetName(depth % 2 == 0 ? "a" : "a.a");
        path += "a.";
    }
    EXPECT_EQ(scene.FindParameter(path + "nothing"), nullptr);
}

TEST(CountReferences, AddsTheUsesOfMaterialsAndModels) {
    const TestScene scene(3, 60, R"(
        DY_MaterialLibrary { 2, QEL_Material used { 0 } QEL_Material spare { 0 } }
        DY_Model MDL-a { DY_GlobalMaterial { "used", "NODE" }
            DY_Model MDL-b { DY_Mesh { DY_TriangleList { 0, "", "used" } DY_PolygonList { 0, "", "used", 0 }
                                       DY_TriStripList { 0, "", "used" } } } })");
    const auto materials = scene.GetMaterialLibrary()->GetMaterialList();
    const CSLTemplate* const objects[] = {materials[0], materials[1], &scene.Model("b"), scene.Root()};
    // Counts are added to what the caller passes in, so the 10 has to survive. The used material
    // gains 4, one from the global material and three from the lists in b's mesh, which makes 14.
    int counts[] = {10, 0, 0, 0};

    for (const auto type : {ETemplateType::kMaterial, ETemplateType::kModel, ETemplateType::kMesh}) {
        EXPECT_EQ(scene.CountReferences(objects, counts, type), kOk);
    }
    EXPECT_THAT(counts, ElementsAre(14, 0, 1, 0));
}

}  // namespace
}  // namespace lanthorn
