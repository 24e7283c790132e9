/*
 * Checks lights and cameras, which the file stores as objects in their own right but the scene
 * holds as models with a primitive. kStage supplies the objects for the tests on loading, name
 * lookup and constraints; other tests parse or build a smaller scene, and some write it and load
 * the result to see what survives. SelfPlacedPrimitive is the common type through which
 * constraints, custom sets and curves of both lights and cameras are reached. The last test leaves
 * the native format and works on a COLLADA element tree.
 */
#include <gmock/gmock.h>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/appearance/camera.h"
#include "lanthorn/scene/appearance/light.h"
#include "lanthorn/scene/appearance/qel_camera.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using Constraint = CSLConstraint::EConstraintType;

/// No two numbers of one object are equal, so a value tells which parameter was reached.
constexpr std::string_view kStage = R"(
    DY_Light bulb { 0, 1 2 3, 4 5 6, DY_LightInfo { 1, 0, 22, 23, 0, 25, 0, 27, 28 } }
    DY_Light sky { 1, 1 2 3, 4 5 6 }
    DY_Light spot { 2, 1 2 3, 4 5 6, 7 8 9, 10, 11, DY_LightInfo { 0, 1, 22, 23, 1, 25, 0, 27, 28 } }
    DY_Light sun { 3, 1 2 3, 4 5 6, 7 8 9 }
    DY_Light unknown { 4, 1 2 3, 4 5 6 }
    DY_Camera cam { 1 2 3, 4 5 6, 7, 8, 9, 10 }
    DY_Model MDL-lens { QEL_Camera { 20, 21, 22, 23, 24, 25, 26, 27, 28, 1, 30, 31, 32, 33 } })";

TEST(LightsAndCameras, LoadAsModelsOfTheirOwn) {
    TestScene scene(6, 0, kStage);

    std::vector<int> types;
    for (const CSLModel* model : scene.Root()->GetChildrenList()) {
        types.push_back(static_cast<int>(model->GetPrimitiveType()));
    }
    // The stage has seven objects but only six models come out, because a light whose first number
    // is 4 has no known kind and is left out. The others keep their file order, so 31 is bulb and
    // 94 is lens.
    EXPECT_THAT(types, ElementsAre(31, 21, 37, 11, 4, 94));

    const auto& spot = scene.PrimitiveOf<CSLSpotLight>("spot");
    // The model was made for the light and has no DY_Model block behind it; the DY_Light block
    // belongs to the primitive.
    EXPECT_EQ(scene.Model("spot").Template(), nullptr);
    // The file gives a light three color numbers, so the fourth component is filled in as 1.
    EXPECT_THAT(spot.GetColor(), FieldsAre(1, 2, 3, 1));
    EXPECT_THAT(spot.GetPosition(), FieldsAre(4, 5, 6));
    EXPECT_THAT(spot.GetInterestPosition(), FieldsAre(7, 8, 9));
    EXPECT_THAT(scene.PrimitiveOf<CSLDirectionalLight>("sun").GetDirection(), FieldsAre(7, 8, 9));
    EXPECT_THAT(scene.PrimitiveOf<CSLCamera>("cam").GetInterestPosition(), FieldsAre(4, 5, 6));
}

TEST(LightsAndCameras, NamesReachTheirParameters) {
    TestScene scene(6, 0, kStage);
    // Stands for a name that finds nothing. It works because no number in kStage is negative, so a
    // found parameter cannot be mistaken for a missing one.
    constexpr float kNone = -1;
    using Names = std::vector<std::pair<const char*, float>>;
    // clang-format off
    const std::pair<const char*, Names> cases[] = {
        {"bulb", {{"soft_light.color.green", 2}, {"COLOR-B", 3}, {"posx", 4}, {"POSITION-Z", 6},
                  {"soft_light.atten", 1}, {"soft_light.shadow", 0}, {"soft_light.use_color", 0},
                  {"soft_light.start", 22}, {"soft_light.stop", 23}, {"soft_light.factor", 25},
                  {"soft_light.energy_factor", 27}, {"INTENSITY", 28}, {"start", kNone}, {"CONE", kNone}}},
        {"sky", {{"soft_light.start", kNone}, {"INTENSITY", kNone}, {"rotx", kNone}}},
        {"spot", {{"Interest.posy", 8}, {"INTEREST-Z", 9}, {"LightCone", 10}, {"CONE", 10}, {"soft_light.spread", 11},
                  {"soft_light.mode", 1}, {"SHADOWS_ENABLED", 1}, {"LIGHT_AS_ENERGY", 0}, {"UMBRA", 25}}},
        {"sun", {{"rotx", 7}, {"ORIENTATION-Z", 9}, {"posy", 5}, {"Interest.posx", kNone}}},
        {"cam", {{"posz", 3}, {"Interest.posy", 5}, {"roll", 7}, {"dircns.roll", 7}, {"FOV", 8}, {"fov", 8},
                 {"near", 9}, {"FAR", 10}, {"Fov", kNone}}},
        {"lens", {{"std", 20}, {"aspect", 21}, {"fov", 22}, {"fovtype", 23}, {"proj", 24}, {"orthoheight", 25},
                  {"interestdist", 26}, {"near", 27}, {"far", 28}, {"projplane", 1}, {"projplanewidth", 30},
                  {"projplaneheight", 31}, {"projplaneoffx", 32}, {"projplaneoffy", 33}, {"FOV", kNone}}},
    };
    // clang-format on
    for (const auto& [model, names] : cases) {
        for (const auto& [name, value] : names) {
            const CSLAnimatableType* found = scene.Model(model).Primitive()->ParameterFromName(name);
            // Names are matched by exact case: cam answers to FOV and fov but not to Fov. The
            // soft_light names need a DY_LightInfo block, which sky lacks, and also their prefix,
            // which is why a bare start fails on bulb. One parameter may have several names, such
            // as LightCone and CONE, which both give 10 on spot.
            EXPECT_EQ(found ? found->GetFloatValue() : kNone, value) << model << " " << name;
        }
    }

    auto& lens = scene.PrimitiveOf<CSLQELCamera>("lens");
    // This camera finds fov by name alone, but not when the same name comes with the curve type
    // kFov.
    EXPECT_EQ(lens.GetParameterForFCurve(EFCurveType::kFov, "fov"), nullptr);
    // The reverse direction: the model is asked, and it finds the name from the address of a proxy
    // inside its primitive.
    EXPECT_EQ(scene.Model("lens").ParameterNameFromProxy(&lens.GetNearPlaneProxy()), "near");
}

TEST(LightsAndCameras, CurvesDriveThemAndTheirInformation) {
    TestScene scene(3, 60, R"(DY_Light spot { 2, 1 2 3, 4 5 6, 7 8 9, 10, 11,
        DY_LightInfo { 0, 0, 0, 0, 0, 0, 0, 0, 0, DY_FCurve { "spot", "UMBRA", "LINEAR", 1, 1, 2, 0 0, 4 2 } }
        DY_FCurve { "spot", "CONE", "LINEAR", 1, 1, 2, 0 20, 4 40 }
        DY_FCurve { "spot", "soft_light.stop", "LINEAR", 1, 1, 2, 0 0, 4 100 } })");
    // The curves are written and loaded once more before use, so the test also covers that they
    // are stored with the right owner and connected again.
    TestScene again(scene.Written());
    auto& spot = again.PrimitiveOf<CSLSpotLight>("spot");

    // The stop curve sits in the light although it drives a value of the light's information,
    // while the UMBRA curve sits in the information itself, so both objects are asked to evaluate.
    spot.EvaluateFCurves(1);
    spot.GetLightInfo()->EvaluateFCurves(1);
    // Time 1 is a quarter of the way between the keys at 0 and 4. The cone goes from 20 to 40 and
    // gives 25, stop goes from 0 to 100 and gives 25, and umbra goes from 0 to 2 and gives 0.5.
    EXPECT_EQ(spot.GetConeAngle(), 25);
    EXPECT_EQ(spot.GetLightInfo()->GetEnd(), 25);
    EXPECT_EQ(spot.GetLightInfo()->GetUmbra(), 0.5);
}

TEST(LightsAndCameras, TakeOnlyTheConstraintsOfTheirKind) {
    TestScene scene(6, 0, kStage);
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"bulb", {3}}, {"sky", {3}}, {"spot", {3, 4}}, {"sun", {1, 2, 3}}, {"cam", {3, 4, 5}}};
    for (const auto& [name, expected] : cases) {
        auto& primitive = scene.PrimitiveOf<SelfPlacedPrimitive>(name);
        std::vector<int> taken;
        for (int type = 0; type <= 6; ++type) {
            // A type that does not fit the object is answered with null, so trying the numbers 0
            // to 6 in turn collects exactly those it accepts.
            if (primitive.AddConstraint(static_cast<Constraint>(type))) taken.push_back(type);
        }
        EXPECT_EQ(taken, expected) << name;
        // A refused constraint must not leave an empty block in the template, where it would be
        // written to the file.
        EXPECT_EQ(primitive.Template()->FindChildren("DY_Constraint").size(), expected.size()) << name;
    }
}

TEST(LightsAndCameras, AreWrittenInPlaceOfTheirModelAndKeepWhatIsOnEither) {
    for (const auto add : {&CSLModel::AddSpotLight, &CSLModel::AddCamera}) {
        TestScene scene(6, 0);
        CSLModel& model = *(scene.Root()->*add)();
        model.SetName("Lamp");
        scene.Root()->AddNull()->SetName("target");
        model.AddCustomPSet()->SetName("Props");
        // Casting to a reference throws if the primitive is of another type, so the test stops
        // here instead of going on with a null pointer.
        auto& placed = dynamic_cast<SelfPlacedPrimitive&>(*model.Primitive());
        placed.AddConstraint(Constraint::kInterest)->AddConstrainingObject(&scene.Model("target"));
        // The template has one place for the sets of both, which go to the model; the light's curve still drives its.
        CSLCustomPSet& own = *placed.AddCustomPSet();
        own.SetName("Own");
        CSLVariantParameter& size = *own.AddParameter();
        size.SetName("size");
        size.SetValue(TinyVariant::Float(3));
        placed.CreateFCurve("Own.size", EFCurveInterpolationType::kLinear)->GetLinearKeyList()->Add({1, 7});

        const std::string written = scene.Written();
        // Writing must not change the scene: a second write gives the same text, with no set,
        // constraint or curve added twice.
        EXPECT_EQ(scene.Written(), written);
        for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
            const TestScene copy(scene.Written(format));
            const CSLModel& lamp = copy.Model("Lamp");
            const auto& read = copy.PrimitiveOf<SelfPlacedPrimitive>("Lamp");
            EXPECT_NE(lamp.FindCustomPSet("Props"), nullptr);
            // The constraint was put on the light or camera, so after loading it has to be found
            // there and not on the model that shares its block.
            EXPECT_EQ(lamp.GetConstraintCount(), 0);
            ASSERT_EQ(read.GetConstraintCount(), 1);
            EXPECT_EQ(read.GetConstraintList()[0]->GetConstraintType(), Constraint::kInterest);
            EXPECT_THAT(read.GetConstraintList()[0]->GetConstrainingObjects(), ElementsAre(&copy.Model("target")));
            ASSERT_EQ(read.GetFCurveCount(), 1);
            ASSERT_NE(lamp.FindCustomPSet("Own"), nullptr);
            // The curve belongs to the primitive but its parameter now lives in a set of the
            // model. Comparing addresses proves that loading connected the two, which an equal
            // name would not.
            EXPECT_EQ(read.FCurves()[0]->GetParameter(), lamp.FindCustomPSet("Own")->ParameterFromName("size"));
        }
    }
}

TEST(Light, IsCreatedWithItsKindAndTheParametersOfThatKind) {
    TestScene scene(3, 0);
    CSLModel& root = *scene.Root();
    std::vector<std::pair<int, int>> kindsAndCounts;
    for (const CSLModel* light :
         {root.AddPointLight(), root.AddInfiniteLight(), root.AddSpotLight(), root.AddDirectionalLight()}) {
        const CdotQELParams& parameters = light->Primitive()->Template()->Params();
        kindsAndCounts.emplace_back(parameters.Value(0).AsInt(), parameters.GetCount());
    }
    // The counts follow from the layout: a kind, three color numbers and three position numbers
    // make 7. A directional light adds three for its direction, giving 10, and a spot light adds
    // three for its interest and two angles, giving 12.
    EXPECT_THAT(kindsAndCounts, ElementsAre(FieldsAre(0, 7), FieldsAre(1, 7), FieldsAre(2, 12), FieldsAre(3, 10)));
}

TEST(Light, HasOneInformationFromVersion360On) {
    TestScene old(3, 50);
    EXPECT_EQ(dynamic_cast<CSLLight&>(*old.Root()->AddPointLight()->Primitive()).AddLightInfo(), nullptr);

    TestScene scene(3, 60, "DY_Light bulb { 0, 1 2 3, 4 5 6 }");
    auto& light = scene.PrimitiveOf<CSLLight>("bulb");
    CSLLightInfo& info = *light.AddLightInfo();
    EXPECT_EQ(light.AddLightInfo(), nullptr);
    info.SetFalloffMode(CSLLightInfo::EFallofMode{1});
    info.SetLightAsEnergy(true);
    info.GetProxy(CSLLightInfo::kFactor).SetFloatValue(2);
    // The values land by position: the mode is second, the energy flag seventh and the factor
    // eighth. What was not set is written as zero.
    EXPECT_THAT(Squeezed(scene.Written()),
                HasSubstr("DY_LightInfo { 0, 1, 0.000000, 0.000000, 0, 0.000000, 1, 2.000000, 0.000000, } }"));
}

TEST(QELCamera, NamesTheFieldOfViewElementByItsType) {
    TestScene scene(6, 0);
    CCOLLADATemplate element("camera");
    const CCOLLADATemplate& fov =
        *element.AddChild("optics")->AddChild("technique_common")->AddChild("perspective")->AddChild("yfov");
    CSLQELCamera camera(&scene, nullptr, &element);
    // The type is kept in a QEL_Camera template, separate from the COLLADA element that the camera
    // synchronizes.
    camera.GetFovTypeProxy().Connect(scene.AddTemplate("QEL_Camera", nullptr), CSLQELCamera::kFovType);

    // The order of the cases matters. Type 0 names the element xfov and type 1 names it yfov, but
    // type 2 leaves the name as it is, so it must be tried once after each starting name.
    for (const auto& [type, name] : {std::pair(2, "yfov"), {0, "xfov"}, {2, "xfov"}, {1, "yfov"}}) {
        camera.SetFovType(type);
        EXPECT_EQ(camera.Synchronize(), kOk);
        EXPECT_EQ(fov.TypeName(), name) << type;
    }
}

}  // namespace
}  // namespace lanthorn
