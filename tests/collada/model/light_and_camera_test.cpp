/*
 * Loads or creates lights and cameras and checks that their placement and optics agree with the
 * elements of the document in both directions. Documents written by hand show how transforms and
 * lenses are read, edits are confirmed by loading the written text again, and pycollada serves as
 * a second reader for new objects. Further tests cover what remains after a deletion and how a
 * camera's roll relates to its up vector.
 */
#include "collada/test_document.h"
#include "lanthorn/collada/model/collada_camera.h"
#include "lanthorn/collada/model/collada_light.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/reference_matrix.h"
#include "support/xmllint.h"

namespace lanthorn {
namespace {

using test::DocumentOf;
using test::ExpectStableDocument;
using test::TestDocument;
using test::VectorNear;
using test::VisualSceneOf;
using test::XPathText;

// Names the model and returns its primitive as the expected type. The cast to a reference throws
// if the primitive is of another type, so a wrong factory call fails at once.
template <typename T>
T& Named(CSLModel* model, TextView name) {
    model->SetName(name);
    return dynamic_cast<T&>(*model->Primitive());
}

// Covers the ways a node can place its light: no transform at all, separate rotations, a
// translation with rotations, and a single matrix for a directional and a spot light. The
// translation under "bare" belongs to a child node and must not move the light above it.
std::string PlacedLights() {
    return DocumentOf(R"(<library_lights>
        <light id="A"><technique_common><ambient><color sid="tint">1 0.5 0</color></ambient></technique_common></light>
        <light id="D"><technique_common><directional><color>1 1 1</color></directional></technique_common></light>
        <light id="S"><technique_common><spot><color>1 1 1</color></spot></technique_common></light></library_lights>)" +
                      VisualSceneOf(R"(
        <node id="bare"><instance_light url="#A"/><node id="below"><translate>9 9 9</translate></node></node>
        <node id="sun"><rotate sid="z">0 0 1 30</rotate><rotate>0 1 0 20</rotate><rotate>1 0 0 10</rotate>
            <instance_light url="#D"/></node>
        <node id="spot"><translate sid="t">1 2 3</translate><rotate>0 0 1 0</rotate><rotate sid="y">0 1 0 90</rotate>
            <rotate>1 0 0 0</rotate><instance_light url="#S"/></node>
        <node id="sunM"><matrix>0 -1 0 4  1 0 0 5  0 0 1 6  0 0 0 1</matrix><instance_light url="#D"/></node>
        <node id="spotM"><matrix>1 0 0 4  0 0 -1 5  0 1 0 6  0 0 0 1</matrix><instance_light url="#S"/></node>)"));
}

TEST(COLLADALight, IsPlacedByTheElementsOfItsOwnNodeWhichStayAsTheyAre) {
    TestDocument scene(PlacedLights());
    const auto& bare = scene.PrimitiveOf<CSLPointLight>("bare");
    // The document gives three components, and the fourth is filled in as 1.
    EXPECT_EQ(bare.GetColor(), CDYBCVector4D(1, 0.5f, 0, 1));
    EXPECT_EQ(bare.GetPosition(), CDYBCVector3D());
    EXPECT_EQ(bare.GetLightInfo()->GetEnd(), 100);
    EXPECT_EQ(scene.FindSIDByName("bare", "tint.G")->type, EFCurveType::kColorG);
    // The node rotates about Z, Y and X by 30, 20 and 10 degrees. The direction holds these angles
    // in the order X, Y, Z.
    EXPECT_EQ(scene.PrimitiveOf<CSLDirectionalLight>("sun").GetDirection(), CDYBCVector3D(10, 20, 30));
    EXPECT_EQ(scene.FindSIDByName("sun", "z.ANGLE")->type, EFCurveType::kOrientationZ);
    EXPECT_EQ(scene.Model("sun").QELTransform()->GetPolymatricks(), nullptr);
    // A COLLADA light shines along its negative Z axis. Turned by 90 degrees about Y, that axis
    // becomes negative X, so the point one unit ahead of (1, 2, 3) is (0, 2, 3).
    EXPECT_THAT(scene.PrimitiveOf<CSLSpotLight>("spot").GetInterestPosition(), VectorNear(0, 2, 3));
    EXPECT_EQ(scene.PrimitiveOf<CSLLight>("sunM").GetPosition(), CDYBCVector3D(4, 5, 6));
    // The upper part of the matrix is a turn by 90 degrees about Z.
    EXPECT_THAT(scene.PrimitiveOf<CSLDirectionalLight>("sunM").GetDirection(), VectorNear(0, 0, 90));
    // This matrix turns negative Z into positive Y, so the target lies one unit above the position
    // (4, 5, 6) in Y.
    EXPECT_THAT(scene.PrimitiveOf<CSLSpotLight>("spotM").GetInterestPosition(), VectorNear(4, 6, 6));

    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(XPathText(written, R"(//*[@sid="y"])"), "0 1 0 90");
    // Both matrices stay as they are: none is split into rotations and none is added.
    EXPECT_EQ(XPathText(written, R"(count(//*[name()="matrix"]))"), "2");
}

TEST(COLLADALight, EditsReachTheDocumentEvenWhereItHadNoElementForThem) {
    TestDocument scene(PlacedLights());
    // The node of this light has no transform, so the position needs a new element.
    scene.PrimitiveOf<CSLLight>("bare").SetPosition({7, 8, 9});
    scene.PrimitiveOf<CSLLight>("bare").GetLightInfo()->SetShadowsActive(true);
    scene.PrimitiveOf<CSLSpotLight>("spot").SetInterestPosition({5, 5, 5});
    scene.PrimitiveOf<CSLDirectionalLight>("sunM").SetDirection({1, 2, 3});
    scene.PrimitiveOf<CSLLight>("spotM").SetPosition({0, 0, 1});

    const TestDocument loaded(ExpectStableDocument(scene));
    EXPECT_EQ(loaded.PrimitiveOf<CSLLight>("bare").GetPosition(), CDYBCVector3D(7, 8, 9));
    EXPECT_TRUE(loaded.PrimitiveOf<CSLLight>("bare").GetLightInfo()->GetShadowsActive());
    // Moving the target must leave the position alone. The same holds for "sunM" below, whose
    // matrix holds both position and direction.
    EXPECT_EQ(loaded.PrimitiveOf<CSLLight>("spot").GetPosition(), CDYBCVector3D(1, 2, 3));
    EXPECT_EQ(loaded.PrimitiveOf<CSLSpotLight>("spot").GetInterestPosition(), CDYBCVector3D(5, 5, 5));
    EXPECT_EQ(loaded.PrimitiveOf<CSLLight>("sunM").GetPosition(), CDYBCVector3D(4, 5, 6));
    EXPECT_EQ(loaded.PrimitiveOf<CSLDirectionalLight>("sunM").GetDirection(), CDYBCVector3D(1, 2, 3));
    EXPECT_EQ(loaded.PrimitiveOf<CSLLight>("spotM").GetPosition(), CDYBCVector3D(0, 0, 1));
}

TEST(COLLADALight, NewOnesAreSeenByAnotherReader) {
    TestDocument scene;
    auto& point = Named<CSLPointLight>(scene.Root()->AddPointLight(), "point");
    point.SetColor(1, 0.5f, 0.25f);
    point.SetPosition({1, 2, 3});
    // The X turn takes negative Z to positive Y, and the Z turn takes that to negative X. This
    // gives the direction -1 0 0 that pycollada reports below.
    Named<CSLDirectionalLight>(scene.Root()->AddInfiniteLight(), "sun").SetDirection({90, 0, 90});
    auto& spot = Named<CSLSpotLight>(scene.Root()->AddSpotLight(), "spot");
    spot.SetPosition({4, 5, 6});
    spot.SetInterestPosition({4, 5, 0});
    EXPECT_EQ(scene.FindSID(&spot, "lookat.Iy")->type, EFCurveType::kInterestY);
    EXPECT_NE(scene.FindSIDByName("point", "Umbra"), nullptr);

    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(test::AskPyCollada(written, R"(
point, sun, spot = doc.scene.objects('light')
print(*point.color, *point.position, *(round(float(x)) for x in sun.direction), type(spot).__name__, end=''))"),
              "1.0 0.5 0.25 1.0 2.0 3.0 -1 0 0 BoundSpotLight");
    // The element holds the position, the target and the up vector, in that order.
    EXPECT_EQ(XPathText(written, R"(//*[@id="spot"]/*[@sid="lookat"])"), "4 5 6 4 5 0 0 1 0");
}

TEST(COLLADACamera, TheOpticsGiveTheFieldOfViewAndTakeEdits) {
    TestDocument scene(DocumentOf(
        R"(<library_cameras>
        <camera id="X"><optics><technique_common><perspective><xfov>40</xfov><znear>1</znear><zfar>50</zfar>
            </perspective></technique_common></optics></camera>
        <camera id="XY"><optics><technique_common><perspective><xfov>40</xfov><yfov>30</yfov></perspective>
            </technique_common></optics></camera></library_cameras>)" +
        VisualSceneOf(
            R"(<node id="x"><instance_camera url="#X"/></node><node id="xy"><instance_camera url="#XY"/></node>)")));
    auto& x = scene.PrimitiveOf<CSLQELCamera>("x");
    auto& xy = scene.PrimitiveOf<CSLQELCamera>("xy");
    // With just a horizontal angle in the document, the camera reports that angle and type 0.
    EXPECT_EQ(std::tuple(x.GetFov(), x.GetFovType(), x.GetNearPlane(), x.GetFarPlane()), std::tuple(40, 0, 1, 50));
    EXPECT_EQ(std::tuple(x.GetStd(), x.GetProjection(), x.GetInterestDistance()), std::tuple(9, 1, 20));
    // Where both angles are given, the vertical one wins: 30 with type 1, not 40.
    EXPECT_EQ(std::tuple(xy.GetFov(), xy.GetFovType()), std::tuple(30, 1));
    // Choosing one angle for the camera must not drop the other from the text.
    EXPECT_THAT(scene.Written(), testing::HasSubstr("<xfov>40</xfov>\n\t\t\t\t\t\t<yfov>"));

    x.SetName("renamed");
    // Changing the type keeps the number and moves it to the other axis. For "xy" the 30 degrees
    // become horizontal, as the last check of this test shows.
    x.SetFovType(CSLQELCamera::kVerticalFov);
    xy.SetFovType(CSLQELCamera::kHorizontalFov);
    xy.SetFarPlane(70);
    const TestDocument loaded(ExpectStableDocument(scene));
    EXPECT_EQ(loaded.PrimitiveOf<CSLQELCamera>("x").GetFovType(), CSLQELCamera::kVerticalFov);
    const auto& edited = loaded.PrimitiveOf<CSLQELCamera>("xy");
    EXPECT_EQ(std::tuple(edited.GetFov(), edited.GetFovType(), edited.GetFarPlane()), std::tuple(30, 0, 70));
}

/// The fov, near and far of each "QEL_Camera" in the document, in document order.
std::string SettingsOptics(std::string_view document) {
    std::string optics;
    // The number of blocks is read first because the XPath positions below run from 1 to that
    // count.
    const int count = std::stoi(XPathText(document, R"(count(//*[local-name()="QEL_Camera"]))"));
    for (int i = 1; i <= count; ++i) {
        for (const char* sid : {"fov", "near", "far"}) {
            const std::string path =
                Join(R"((//*[local-name()="QEL_Camera"])[)", std::to_string(i), R"(]/*[@sid=")", sid, R"("])");
            // Ends each camera with a semicolon, so that "45 1 70;30 0.5 300;" shows both the
            // values and the number of blocks.
            optics += Join(test::Squeezed(XPathText(document, path)), sid == std::string_view("far") ? ";" : " ");
        }
    }
    return optics;
}

TEST(COLLADACamera, ItsQELCameraBlockCarriesTheOpticsOfTheCamera) {
    TestDocument scene(DocumentOf(
        R"(<library_cameras><camera id="C"><optics><technique_common><perspective>
            <yfov>45</yfov><znear>1</znear><zfar>1000</zfar></perspective></technique_common></optics></camera>
        </library_cameras>)" +
        VisualSceneOf(R"(<node id="c"><instance_camera url="#C"/></node>)")));
    EXPECT_EQ(SettingsOptics(scene.Written()), "45 1 1000;");

    // The block of the loaded camera has to follow an edit made after it was first written, or it
    // would still say 1000.
    scene.PrimitiveOf<CSLQELCamera>("c").SetFarPlane(70);
    auto& added = Named<CSLQELCamera>(scene.Root()->AddQELCamera(), "added");
    added.SetFov(30);
    added.SetNearPlane(0.5f);
    added.SetFarPlane(300);
    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(SettingsOptics(written), "45 1 70;30 0.5 300;");
    // Loading and writing once more must neither add a second block per camera nor change a value.
    EXPECT_EQ(SettingsOptics(TestDocument(written).Written()), "45 1 70;30 0.5 300;");
}

TEST(COLLADACamera, NewOnesOfBothKindsAreSeenByAnotherReader) {
    TestDocument scene;
    auto& aimed = Named<CSLCOLLADACamera>(scene.Root()->AddCamera(), "aimed");
    aimed.SetInterestPosition({0, 0, -1});
    aimed.SetUpVector({0, 1, 0});
    aimed.SetFieldOfView(35);
    aimed.SetFarPlane(80);
    auto& placed = Named<CSLQELCamera>(scene.Root()->AddQELCamera(), "placed");
    placed.SetName("lens");
    placed.SetFov(50);
    // The same sid leads to different curve types, depending on the kind of camera.
    EXPECT_EQ(scene.FindSID(&aimed, "fov")->type, EFCurveType::kFov);
    EXPECT_EQ(scene.FindSID(&placed, "fov")->type, EFCurveType::kParameter);

    const std::string written = scene.Written();
    EXPECT_EQ(test::DocumentProblems(written), "");
    EXPECT_EQ(scene.Written(), written);
    // The first camera stores its angle as vertical and the second as horizontal, so each leaves
    // the other angle empty. The far plane of the second was never set and is read as 0.
    EXPECT_EQ(test::AskPyCollada(written,
                                 "for c in doc.scene.objects('camera'): print(c.original.id, c.xfov, c.yfov, c.zfar)"),
              "cameras_0 None 35.0 80.0\ncameras_1 50.0 None 0.0\n");
}

TEST(COLLADALight, ANewOneThatIsDeletedOrTakenOffLeavesNothingBehind) {
    const struct {
        const char* element;
        // A pointer to the member function lets one loop create every kind.
        CSLModel* (CSLModel::*add)();
        // Keeps its node, and so its instances, without its primitive.
        bool hasOwnNode;
    } kKinds[] = {{"light", &CSLModel::AddPointLight, false},
                  {"camera", &CSLModel::AddCamera, false},
                  {"camera", &CSLModel::AddQELCamera, true}};
    for (const bool takesOff : {false, true}) {
        for (const auto& kind : kKinds) {
            SCOPED_TRACE(
                Join(kind.element, kind.hasOwnNode ? " with a node" : "", takesOff ? " taken off" : " deleted"));
            TestDocument scene;
            // This light must survive, so one light is expected in the end when a light goes, and
            // no camera when a camera goes.
            scene.Root()->AddSpotLight()->SetName("stays");
            CSLModel* gone = (scene.Root()->*kind.add)();
            gone->SetName("gone");
            // An instance refers to the object that goes away, so a reference left behind would
            // show up in the text.
            PrimitiveAs<CSLInstance>(scene.Root()->AddInstance())->SetReference(gone);
            // Writes once so that the elements already exist in the document and really have to be
            // removed.
            scene.Written();
            // The casts to void give both branches the same type and drop their results.
            takesOff ? (void)gone->ConnectPrimitive(nullptr) : (void)scene.Root()->DeleteChild(gone);

            const std::string written = ExpectStableDocument(scene);
            const bool isLight = TextView(kind.element) == "light";
            EXPECT_EQ(XPathText(written, Join(R"(count(//*[name()=")", kind.element, R"("]))")), isLight ? "1" : "0");
            // The instance remains in one case alone: a camera with its own node that loses just
            // its primitive. In the other cases its target is gone and it must go too.
            EXPECT_EQ(XPathText(written, R"(count(//*[name()="instance_node"]))"),
                      takesOff && kind.hasOwnNode ? "1" : "0");
        }
    }
}

TEST(COLLADACamera, TheRollIsTheAngleOfTheUpVector) {
    TestDocument scene;
    auto& camera = Named<CSLCOLLADACamera>(scene.Root()->AddCamera(), "camera");
    camera.SetInterestPosition({0, 0, -1});
    // The camera looks along negative Z. From an up vector along Y, a roll of 90 degrees tips it
    // to negative X and one of -90 to positive X, which fixes the sign of the angle.
    const std::pair<CDYBCVector3D, float> cases[] = {{{0, 1, 0}, 0}, {{1, 0, 0}, -90}, {{-1, 0, 0}, 90}};
    for (const auto& [up, roll] : cases) {
        camera.SetRoll(roll);
        EXPECT_THAT(camera.GetUpVector(), VectorNear(up.x, up.y, up.z));
        EXPECT_NEAR(camera.GetRoll(), roll, 1e-3);
    }
}

}  // namespace
}  // namespace lanthorn
