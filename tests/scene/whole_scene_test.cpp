// Scenes that hold objects of every area at once.
#include <gmock/gmock.h>

#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/light.h"
#include "lanthorn/scene/appearance/material.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/geometry/nurbs_surface.h"
#include "lanthorn/scene/geometry/qel_mesh.h"
#include "lanthorn/scene/kinematics/ik.h"
#include "lanthorn/scene/legacy/mesh.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "scene/round_trip.h"
#include "support/files.h"

namespace lanthorn {
namespace {

using test::TestScene;
using test::WrittenValues;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr auto kLinear = EFCurveInterpolationType::kLinear;

// A null pointer here means that the call which should have made the object gave nothing, and the
// thrown message then says which one. The same object comes back as a reference, so that further
// calls can be chained to the naming.
template <typename T>
T& Named(TextView name, T* object) {
    if (!object) throw std::runtime_error(Join(name, " was not made"));
    object->SetName(name);
    return *object;
}

// The name goes to the model and not to its primitive, so later lookups of "arm", "spot" or "copy"
// use the name of the model. If the primitive is not a T, the cast to a reference throws
// std::bad_cast.
template <typename T>
T& NamedPrimitive(TextView name, CSLModel* model) {
    return dynamic_cast<T&>(test::RequiredPrimitive(Named(name, model)));
}

// ASSERT_NE needs a function that returns void, and on failure it ends just this one: the caller
// goes on, though the test counts as failed.
void AddKeys(CSLBaseFCurve* curve) {
    ASSERT_NE(curve, nullptr);
    curve->GetLinearKeyList()->Add({1, 0});
    curve->GetLinearKeyList()->Add({5, 1});
}

void AddMaterials(TestScene& scene) {
    CSLImage& image = Named("wood", scene.AddImageLibrary()->AddImage());
    image.SetSourceFile("wood.pic");
    image.AddImageFX();
    image.AddTimeControl();
    Named("pixels", scene.GetImageLibrary()->AddImage()).AddImageData();

    // This has to stay the first material of the library, since a test removes it as index 0.
    // "plain" is added after it for that reason.
    CSLQELMaterial& paint = Named("paint", scene.GetMaterialLibrary()->AddQELMaterial());
    CSLQELShader& phong = Named("phong", paint.AddShader());
    CSLQELShader& texture = Named("texture", paint.AddShader());
    // The links form one path: the point "surface" leads to phong, phong's "diffuse" to texture,
    // and texture's "map" to the image from above. Each end has to exist before it is linked.
    Named("surface", paint.AddConnectionPoint()).SetShader(&phong);
    phong.ConnectToShader(&texture, "diffuse");
    Named("shine", phong.AddParameter()).SetValue(TinyVariant::Float(0.5f));
    texture.ConnectToImage(&image, "map");
    paint.AddMaterialInfo();
    Named("plain", scene.GetMaterialLibrary()->AddMaterial()).AddTexture2D();
}

// Takes the same parameters as AddQELMesh, so that the constructor of BuiltScene can pick either
// function at run time. Both call their model "skin", which lets Bind and Targets find it in both
// versions.
void AddLegacyMesh(CSLModel& parent, CSLBaseMaterial* material) {
    auto& mesh = NamedPrimitive<CSLMesh>("skin", parent.AddMesh());
    // Three positions cover the indices 0, 1 and 2 of the triangle below.
    mesh.Shape()->GetVertexPositionList()->Resize(3);
    mesh.AddTriangleList()->GetVertexIndices().Add({0, 1, 2});
    mesh.TriangleLists()[0]->SetMaterial(material);
    mesh.AddPolygonList();
    mesh.AddTriangleStripList()->AddTriangleStrip();
    mesh.AddShapeAnimation(kLinear)->AppendShape();
    AddKeys(mesh.ShapeAnimation()->CreateFCurve());

    mesh.ParentModel()->AddBasePose();
    AddKeys(mesh.ParentModel()->Transform()->CreateFCurve("posx", kLinear));
}

void AddQELMesh(CSLModel& parent, CSLBaseMaterial* material) {
    auto& mesh = NamedPrimitive<CSLQELMesh>("skin", parent.AddQELMesh());
    // Nine values are three positions of x, y and z, in step with the vertex count of 3 below. The
    // vertex list refers to these positions by name, so "positions" must be spelled the same in
    // both places.
    Named("positions", mesh.QELShape()->AddVertexPositionList()).GetAttributeArray().Resize(9);
    mesh.QELVertexList()->AddAttribute("positions");
    mesh.QELVertexList()->SetCount(3);
    mesh.AddTriangleList()->SetCount(3);
    mesh.QELTriangleLists()[0]->SetMaterial(material);
    mesh.AddPolygonList();
    mesh.AddShapeAnimation(kLinear)->AppendShape()->AddVertexPositionList();
    AddKeys(mesh.ShapeAnimation()->CreateFCurve());

    CSLModel& model = *mesh.ParentModel();
    model.AddQELBasePose();
    model.AddUserDataBlob()->GetDataProxy().Add(7);
    CSLQELTransform& transform = *model.QELTransform();
    AddKeys(transform.CreateFCurve("posx", kLinear));
    transform.AddLimit(transform.ParameterFromName("rotx"));
    transform.AddPolymatricks()->AddRotate();
    Named("lens", parent.AddQELCamera());
}

// The curve and the surface are added to the primitives that NamedPrimitive returns, while "path"
// and "sheet" are the names of the models around them.
void AddNurbs(CSLModel& parent) {
    NamedPrimitive<CSLCurveList>("path", parent.AddCurveList()).AddNurbsCurve()->GetControlPoints().Add({1, 2, 3, 1});
    CSLNurbsSurface& surface = *NamedPrimitive<CSLSurfaceMesh>("sheet", parent.AddSurfaceMesh()).AddNurbsSurface();
    surface.AddNurbsTrim()->GetCurveList()->AddNurbsCurve();
    surface.AddNurbsProjection();
}

// The spot light must be a direct child of the parent, because a test deletes it through "rig".
// Its interest constraint points at the target, for which the constructor passes "bone". Targets
// does not report that link, so the first test checks it separately.
void AddLights(CSLModel& parent, CSLModel& target) {
    auto& spot = NamedPrimitive<CSLSpotLight>("spot", parent.AddSpotLight());
    spot.AddConstraint(CSLConstraint::EConstraintType::kInterest)->AddConstrainingObject(&target);
    AddKeys(spot.AddLightInfo()->CreateFCurve(EFCurveType::kIntensity, kLinear));
    // The set on "rig" is called "Props" too, so the scene holds two sets of the same name on
    // different models.
    Named("Props", spot.ParentModel()->AddCustomPSet());
    Named("bulb", parent.AddPointLight());
    Named("sky", parent.AddInfiniteLight());
    Named("sun", parent.AddDirectionalLight());
    AddKeys(NamedPrimitive<CSLPrimitive>("cam", parent.AddCamera()).CreateFCurve("fov", kLinear));
}

void AddMixer(CSLModel& model) {
    CSLAction& action = Named("walk", model.AddMixer()->AddAction());
    AddKeys(action.AddFCurve(kLinear));
    // The path is given before any model is called "bone", because the constructor calls AddMixer
    // ahead of making the chain.
    action.GetAnimationList()[0]->SetParameterQELPath("bone.kine.local.rotx");
    action.AddStaticValue();
    CSLActionClip& clip = *model.Mixer()->AddTrack()->AddActionClip();
    clip.ConnectAction(&action);
    clip.AddTimeControl()->AddExtrapolation(true, CSLExtrapolation::EExtrapolationType::kCycles);
}

/// Everything of the skin that refers to the bone, the spot light or the paint.
void Bind(TestScene& scene) {
    // Objects are looked up by name, so "skin", "bone", "spot" and "paint" must have been made and
    // named before this runs.
    CSLModel& skin = scene.Model("skin");
    CSLEnvelope& envelope = *scene.AddEnvelopeList()->AddEnvelope();
    envelope.SetEnvelopedModel(&skin);
    envelope.SetDeformer(&scene.Model("bone"));
    envelope.GetVertexWeightList().Add({2, 100});

    CSLCluster& cluster = Named("tip", skin.AddCluster());
    cluster.SetClusterCenter(&scene.Model("bone"));
    cluster.AddUserDataList()->AddUserData()->GetDataProxy().Add(7);
    // Targets reads the first constraint, envelope and cluster of the skin, so another one added
    // ahead of these would change what the tests compare.
    skin.AddConstraint(CSLConstraint::EConstraintType::kPosition)->AddConstrainingObject(&scene.Model("spot"));

    skin.AddGlobalMaterial();
    skin.GlobalMaterial()->SetMaterial(scene.GetMaterialLibrary()->FindMaterial("paint"));
    NamedPrimitive<CSLInstance>("copy", scene.Root()->AddInstance()).SetReference(&scene.Model("bone"));
}

/// The parameter is the version: 360 or 600.
class BuiltScene : public testing::TestWithParam<int> {
protected:
    // The order follows the links: the materials come first because the mesh is given "paint", the
    // chain comes before the lights because the spot light points at "bone", and Bind comes after
    // all of these. The parameter 360 is below 500 and gets the legacy mesh, 600 gets the QEL
    // mesh.
    BuiltScene() {
        m_scene.AddFog();
        AddMaterials(m_scene);
        CSLModel& top = Named("top", m_scene.Root()->AddNull());
        CSLModel& rig = Named("rig", top.AddModel());
        (GetParam() < 500 ? AddLegacyMesh : AddQELMesh)(rig, m_scene.GetMaterialLibrary()->FindMaterial("paint"));
        AddNurbs(top);
        AddMixer(top);

        // The second joint hangs below the first, so the test that removes "bone" deletes it as a
        // child of "upper". "bone" is also the last joint, which is the one that Targets reads.
        const auto& chain = NamedPrimitive<CSLIKRoot>("arm", rig.AddIKChain(2));
        Named("upper", chain.GetJointList()[0]);
        Named("hand", chain.GetEffector());
        AddLights(rig, Named("bone", chain.GetJointList()[1]));
        Bind(m_scene);

        CSLCustomPSet& set = Named("Props", rig.AddCustomPSet());
        Named("size", set.AddParameter()).SetValue(TinyVariant::Int(3));
        set.CreateCustomParamInfo(0);
        // The curve is asked for by the parameter's name, so the parameter "size" has to be there
        // already.
        AddKeys(set.CreateFCurve("size", kLinear));
        Named("blur", Named("fx", rig.AddFXTree()).AddFXOperator());
    }

    /// What the references of `Bind`, the light, the chain and the faces lead to; "-" for nothing.
    static std::vector<std::string> Targets(const TestScene& scene) {
        const CSLModel& skin = scene.Model("skin");
        // The list is empty once the spot light is deleted, and front() must not be called on an
        // empty vector. The null pointer chosen below in that case turns into "-".
        const std::vector<CSLModel*> constraining = skin.GetConstraintList()[0]->GetConstrainingObjects();
        // This is null for version 600, whose skin is a CSLQELMesh, and the face material is then
        // taken from the QEL triangle list.
        const auto* legacyMesh = dynamic_cast<const CSLMesh*>(skin.Primitive());
        const CSLTemplate* const targets[] = {
            skin.GetEnvelopeList()[0]->GetDeformer(),
            skin.GetClusterList()[0]->GetClusterCenter(),
            scene.PrimitiveOf<CSLInstance>("copy").GetReference(),
            scene.PrimitiveOf<CSLIKRoot>("arm").GetJointList().back(),
            constraining.empty() ? nullptr : constraining.front(),
            skin.GlobalMaterial()->GetMaterial(),
            legacyMesh ? legacyMesh->TriangleLists()[0]->GetMaterial()
                       : scene.PrimitiveOf<CSLQELMesh>("skin").QELTriangleLists()[0]->GetMaterial(),
        };
        std::vector<std::string> names;
        for (const CSLTemplate* target : targets) names.emplace_back(target ? target->GetName() : "-");
        return names;
    }

    // The division splits the version into major and minor: 360 gives 3 and 60, 600 gives 6 and 0.
    // As a member, the scene is ready before the constructor's body fills it.
    TestScene m_scene{GetParam() / 100, GetParam() % 100};
};

TEST_P(BuiltScene, ReadsBackWithItsLinksAndWritesTheSameBytes) {
    WrittenValues(m_scene);

    // The second scene is made from the text of the first alone, so a link can match below only if
    // it was written and resolved again.
    const TestScene again(m_scene.Written());
    EXPECT_THAT(again.warnings, IsEmpty());
    EXPECT_THAT(Targets(again), ElementsAre("bone", "bone", "bone", "bone", "spot", "paint", "paint"));
    const PointerRange<CSLConstraint> spotConstraints = again.PrimitiveOf<CSLSpotLight>("spot").GetConstraintList();
    ASSERT_EQ(spotConstraints.size(), 1u);
    // This compares addresses within the scene that was read, so a different object that is merely
    // called "bone" would not pass.
    EXPECT_THAT(spotConstraints[0]->GetConstrainingObjects(), ElementsAre(&again.Model("bone")));
}

TEST_P(BuiltScene, SurvivesTheLossOfABoneALightAndAMaterial) {
    // The copy is taken before anything is deleted. The same deletions then run on links that were
    // set by calls and on links that were resolved from a file.
    TestScene loaded(m_scene.Written());
    for (TestScene* scene : {&m_scene, &loaded}) {
        // Each object is deleted through its direct parent, and index 0 is "paint". Deleting
        // "bone" clears the deformer, the cluster center and the instance's reference, while the
        // joint list just gets shorter and so ends at "upper".
        ASSERT_EQ(scene->Model("upper").DeleteChild(&scene->Model("bone")), kOk);
        ASSERT_EQ(scene->Model("rig").DeleteChild(&scene->Model("spot")), kOk);
        ASSERT_EQ(scene->GetMaterialLibrary()->RemoveMaterialAt(0), kOk);
        // The chain ends at "upper" now.
        EXPECT_THAT(Targets(*scene), ElementsAre("-", "-", "-", "upper", "-", "-", "-"));

        EXPECT_THAT(WrittenValues(*scene), Not(testing::ContainsRegex("MDL-bone|DY_Light spot|QEL_Material paint")));
        // Reading the result once more shows that the file holds the links in their broken state
        // too and that no name in it brings one back.
        EXPECT_THAT(Targets(TestScene(scene->Written())), ElementsAre("-", "-", "-", "upper", "-", "-", "-"));
    }
}

// Two versions and two TEST_P bodies make four tests.
INSTANTIATE_TEST_SUITE_P(Versions, BuiltScene, testing::Values(360, 600));

TEST(WholeScene, TheFuzzersSeedsLoadWithoutComplaintAndKeepTheirBytes) {
    for (const char* name : {"mesh-3.0", "mesh-3.60", "nurbs", "shaders", "skin-and-actions", "transforms"}) {
        SCOPED_TRACE(name);
        // ReadFile gives an empty text for a file that it cannot read, so these names must match
        // the files in the corpus folder.
        TestScene scene(test::ReadFile(test::SourcePath(Join("fuzz/corpus/scene/", name, ".qel"))));
        EXPECT_THAT(scene.warnings, IsEmpty());
        WrittenValues(scene);
    }
}

TEST(WholeScene, DuplicatesAreRefusedAndStayInTheFile) {
    TestScene scene(6, 0, R"(
        DY_FileInfo { "a" "" "" "" } DY_FileInfo { "b" "" "" "" }
        DY_Scene { "FRAMES" 1 2 3 } DY_Scene { "FRAMES" 4 5 6 }
        DY_MaterialLibrary { 1 QEL_Material paint { 0 } } DY_MaterialLibrary { 0 }
        DY_Model MDL-m {
            DY_Visibility { 0 } DY_Visibility { 1 }
            DY_GlobalMaterial { "paint" "NODE" } DY_GlobalMaterial { "other" "NODE" }
            DY_Null { } QEL_Mesh { } })");

    // The list is exact and in order. The second material library, the second visibility and the
    // second primitive add no warning to it.
    EXPECT_THAT(scene.warnings, ElementsAre("DY_FileInfo already defined.", "DY_Scene already defined.",
                                            "DY_GlobalMaterial already defined for the current DY_Model."));
    // The first block, with 0, decides; the second one would have made this true.
    EXPECT_FALSE(scene.Model("m").Visibility()->GetVisibility());
    // Between two primitives the outcome is the other way round: QEL_Mesh comes after DY_Null and
    // is the one reported.
    EXPECT_EQ(scene.Model("m").GetPrimitiveType(), ETemplateType::kQELMesh);
    const std::string written = WrittenValues(scene);
    // These pieces include the ones that the scene did not take, such as the second DY_Scene and
    // the DY_Null, so a rewrite must not drop them.
    for (const char* kept : {R"("FRAMES" 4 5 6)", "DY_Visibility { 0 } DY_Visibility { 1 }", R"("other")", "DY_Null"}) {
        EXPECT_THAT(written, HasSubstr(kept));
    }
}

TEST(WholeScene, AnyTemplateMayStandInsideAnyOther) {
    for (const int version : {300, 360, 600}) {
        TestScene scene(version / 100, version % 100);
        std::vector<TextView> types;
        for (const CdotQELTemplate* definition : *scene.Parser()->GetTemplateSchema()) {
            types.push_back(definition->TypeName());
        }
        // With n types this makes n models at the top, a host of one type in each, and n templates
        // in each host. Ten types would give 10 + 10 + 100 = 120 templates.
        for (const TextView outer : types) {
            CdotQELTemplate* host = scene.AddTemplate(outer, scene.AddTemplate("DY_Model", nullptr));
            for (const TextView inner : types) scene.AddTemplate(inner, host);
        }

        ASSERT_EQ(scene.Read(), kOk) << version;
        EXPECT_EQ(scene.Synchronize(), kOk) << version;
        // Each of the outer models holds a model, a light and a camera; as the outer type, each counts once more.
        EXPECT_EQ(scene.Root()->Descendants().size(), 4 * types.size() + 3) << version;
        // Emptying the scene and synchronizing again must also succeed, with the mixed templates
        // gone from below the root.
        EXPECT_EQ(scene.Root()->ClearChildren(), kOk);
        EXPECT_EQ(scene.Synchronize(), kOk) << version;
    }
}

TEST(WholeScene, ASmallFileCannotAskForPaddingWithoutEnd) {
    std::string surfaces;
    // Fewer than fifty characters declare 1024 * 1024 = 1048576 control points and supply none of
    // them, so loading would have to pad each surface in full.
    for (int i = 0; i < 9; ++i) surfaces += "DY_NurbsSurface { 1 1 0 0 0 0 0, 0 1024 1024 } ";
    TestScene scene(3, 60, Join("DY_Model MDL-sheet { QEL_SurfaceMesh { ", surfaces, R"(} }
        DY_Model MDL-box { DY_Mesh { DY_ShapeAnimation { "LINEAR" 1 DY_Shape SHP-box-65535 { 0 "INDEXED" } } } })"));

    const auto loaded = scene.PrimitiveOf<CSLSurfaceMesh>("sheet").GetNurbsSurfaceList();
    EXPECT_EQ(loaded[0]->GetControlPointCount(), 1024 * 1024);
    // The first surface is padded and the ninth gets nothing, so the limit is shared by the
    // surfaces of a file and does not start anew for each one.
    EXPECT_EQ(loaded[8]->GetControlPointCount(), 0);
    EXPECT_EQ(scene.PrimitiveOf<CSLMesh>("box").ShapeAnimation()->GetShapeList()[65534], nullptr);
    // An explicit Fix still pads the ninth surface to its declared size; the limit met above
    // belongs to loading.
    loaded[8]->Fix();
    EXPECT_EQ(loaded[8]->GetControlPointCount(), 1024 * 1024);
}

TEST(WholeScene, PaddingPaysForTheIndentationAndTheNamesThatItIsWrittenWith) {
    std::string deep = "DY_Model MDL-sheet { QEL_SurfaceMesh { DY_NurbsSurface { 1 1 0 0 0 0 0, 0 1024 1024 } } }";
    // The same surface was padded at the top of a file in the test above. Inside 150 more models
    // each line of it would be indented so deeply that loading leaves it at 0 points.
    for (int level = 0; level < 150; ++level) deep = Join("DY_Model { ", deep, " }");
    // The name has 1048576 characters, which makes even the gap before a key numbered 200
    // expensive.
    const std::string name(1 << 20, 'n');
    TestScene scene(3, 60,
                    Join(deep, " DY_Model MDL-", name,
                         R"( { DY_Mesh { DY_ShapeAnimation { "LINEAR" 1 DY_Shape SHP-box-200 { 0 "INDEXED" } } } })"));

    EXPECT_EQ(scene.PrimitiveOf<CSLSurfaceMesh>("sheet").GetNurbsSurfaceList()[0]->GetControlPointCount(), 0);
    const auto keys = scene.PrimitiveOf<CSLMesh>(name).ShapeAnimation()->GetShapeList();
    // The one key of the file is kept and found at index 0, while index 199 gives null.
    EXPECT_NE(keys[0], nullptr);
    EXPECT_EQ(keys[199], nullptr);
}

TEST(WholeScene, RawTemplatesGetNoObjectsAndAreWrittenBack) {
    TestScene scene(6, 0, R"(
        DY_Model MDL-m { DY_Mesh old { DY_Model MDL-hidden { } } }
        Mystery { DY_Light lamp { "not a light" } })");

    // The one object is MDL-m. The model inside "DY_Mesh old" and the light inside Mystery are not
    // counted, and the mesh does not become the primitive of MDL-m either.
    EXPECT_EQ(scene.Root()->Descendants().size(), 1u);
    EXPECT_EQ(scene.Model("m").Primitive(), nullptr);
    // The text is written, read and written again, so the raw templates have to survive a second
    // pass as well.
    const std::string written = test::Squeezed(TestScene(scene.Written()).Written());
    EXPECT_THAT(written, HasSubstr("DY_Mesh old { DY_Model MDL-hidden { } }"));
    EXPECT_THAT(written, HasSubstr(R"(Mystery { DY_Light lamp { "not a light" } })"));
}

}  // namespace
}  // namespace lanthorn
