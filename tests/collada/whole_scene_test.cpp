// Scenes in which nodes, meshes, materials, controllers and animation meet.
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "collada/animation/test_animations.h"
#include "collada/controllers/controller_fixtures.h"
#include "collada/effects/test_materials.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/files.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

// The cast to a reference throws std::bad_cast when the primitive is of another kind, so a test
// stops there instead of going on with a null pointer.
CSLQELMesh& MeshOf(const CSLModel& model) {
    return dynamic_cast<CSLQELMesh&>(RequiredPrimitive(model));
}

/// The distinct positions that assimp finds in the world, in order.
std::string WorldPositions(std::string_view document) {
    std::istringstream lines(ConvertedByAssimp(document, "in.dae", "out.obj"));
    std::set<std::string> positions;
    for (std::string line; std::getline(lines, line);) {
        // The space after the "v" leaves out normals and texture coordinates, whose lines begin
        // with "vn" and "vt". The set drops repeated positions and sorts them as text, so "10 0 1"
        // comes before "4 0 0".
        if (line.starts_with("v ")) positions.insert(Squeezed(line.substr(2)));
    }
    std::string all;
    for (const std::string& position : positions) all += Join("(", position, ")");
    return all;
}

/// "body" is painted, and skinned to "hip" and "foot", of which the first is animated.
void AddCharacter(TestDocument& scene) {
    CSLModel& hip = AddBone(*scene.Root(), "hip");
    CSLModel& foot = AddBone(hip, "foot");
    // The foot stands 2 along x from the hip, so the inverse bind matrix that readers find for it
    // moves by -2. The hip stays at the origin, and its curve takes it from y 0 to y 3.
    foot.QELTransform()->SetTranslation({2, 0, 0});
    Animate(hip, "posy", 0, 3);

    CSLModel& body = AddTriangle(*scene.Root(), "body");
    AddPaint(scene, "Quillmere.material-phong.1");
    // The material has to exist before the triangles can refer to it, so the paint is added first.
    MeshOf(body).QELTriangleLists()[0]->SetMaterial(&MaterialOf(scene));
    // Weights are percentages, listed by vertex. Vertex 0 follows the hip alone and vertex 2 the
    // foot alone, while vertex 1 is shared, 25 and 75, which other readers see as 0.25 and 0.75.
    Bind(body, hip, {{0, 100}, {1, 25}});
    Bind(body, foot, {{1, 75}, {2, 100}});
}

/// Its one key shape lifts vertex 1 by 2.
void AddMorph(const CSLModel& model) {
    CSLQELShape& key = *MeshOf(model).AddShapeAnimation(EFCurveInterpolationType::kLinear)->AppendShape();
    // The numbers are the index of a vertex and then its offset, not its new position. Vertex 1 of
    // the triangle is at (0, 1, 0), so the finished target has it at (0, 3, 0).
    SetFloats(*key.AddVertexPositionList(), {1, 0, 2, 0});
}

// Here the body is both skinned and morphed. The result is text rather than a scene, so that each
// case of a test can load its own copy and damage or edit it freely.
std::string CharacterDocument() {
    TestDocument scene;
    AddCharacter(scene);
    AddMorph(scene.Model("body"));
    return scene.Written();
}

TEST(WholeScene, EveryAddOperationGivesASoundDocument) {
    TestDocument scene;
    AddCharacter(scene);
    AddImage(scene, "wood").SetSourceFile("wood.png");
    scene.AddFog();

    CSLModel& group = AddBone(*scene.Root(), "group");
    // Every object gets the same name, so the document is sound only if the writer still gives
    // each element an id of its own; DocumentProblems reports any repeat. An operation that
    // returns null adds nothing to name.
    for (const auto add : {&CSLModel::AddModel, &CSLModel::AddNull, &CSLModel::AddMesh, &CSLModel::AddCurveList,
                           &CSLModel::AddSurfaceMesh, &CSLModel::AddCamera, &CSLModel::AddQELCamera,
                           &CSLModel::AddPointLight, &CSLModel::AddInfiniteLight, &CSLModel::AddDirectionalLight,
                           &CSLModel::AddSpotLight, &CSLModel::AddIKRoot, &CSLModel::AddIKEffector}) {
        if (CSLModel* child = (group.*add)()) child->SetName("twin");
    }
    group.AddIKChain(2);
    CSLModel& prop = AddTriangle(*scene.Root(), "prop");
    prop.QELTransform()->SetTranslation({0, 0, 5});
    // The instance is a model of its own under "group" that shows "prop" a second time. With an
    // identity transform it lands where "prop" does, so the script below has to print the same
    // triangle twice.
    CSLModel& copy = *group.AddInstance();
    copy.QELTransform()->SetIdentity();
    PrimitiveAs<CSLInstance>(&copy)->SetReference(&prop);

    // The global material must be added before it can be fetched and set. The same paint is also
    // set on the triangles, and it is the material that the script prints for both copies.
    prop.AddGlobalMaterial();
    prop.GlobalMaterial()->SetMaterial(&MaterialOf(scene));
    MeshOf(prop).QELTriangleLists()[0]->SetMaterial(&MaterialOf(scene));
    prop.AddQELBasePose();
    prop.AddConstraint(CSLConstraint::EConstraintType::kPosition);
    prop.AddCluster();
    prop.AddFXTree();
    prop.AddCustomPSet()->SetName("settings");
    prop.AddUserDataBlob()->SetName("notes");
    // The mixer must be added first, because the next line fetches it from the model to add a
    // track.
    group.AddMixer()->AddAction()->SetName("idle");
    group.Mixer()->AddTrack();

    const std::string document = scene.Written();
    EXPECT_EQ(DocumentProblems(document), "");
    // The braces would come from the nested blocks of the other text format, which must not leak
    // into the XML. In the expected answer the infinite light counts as a second directional
    // light, and the two cameras are the plain and the QEL one. The triangle (1, 0, 0), (0, 1, 0),
    // (0, 0, 1) appears moved by the 5 along z of "prop". The skinned body gives no line, since a
    // bound controller is not among the geometry objects.
    EXPECT_EQ(document.find('{'), std::string::npos) << "dotQEL text in\n" << document;
    EXPECT_EQ(scene.Written(), document);
    // A warning about the look-at elements, which are all zeros, comes first.
    EXPECT_THAT(AskPyCollada(document, R"(
print(*[type(x.original).__name__ for x in doc.scene.objects('light')], len(list(doc.scene.objects('camera'))))
for geometry in doc.scene.objects('geometry'):
    for faces in geometry.primitives():
        print(faces.material.id, *[int(x) for x in faces[0].vertices.flat]))"),
                testing::EndsWith("PointLight DirectionalLight DirectionalLight SpotLight 2\n"
                                  "paint 1 0 5 0 1 5 0 0 6\npaint 1 0 5 0 1 5 0 0 6\n"));

    // What the writer gives, the reader must take without a single message. The custom set is
    // looked up by name because the checks on the text alone would not notice its loss.
    TestDocument loaded(document);
    EXPECT_THAT(loaded.errors, testing::IsEmpty());
    EXPECT_THAT(loaded.warnings, testing::IsEmpty());
    EXPECT_NE(loaded.Model("prop").FindCustomPSet("settings"), nullptr);
    ExpectStableDocument(loaded);
}

TEST(WholeScene, IndependentReadersSeeTheJointsWeightsTargetsAndKeysOfACharacter) {
    TestDocument scene;
    AddCharacter(scene);
    // assimp 5.2 refuses a document that holds this morph; python3-collada follows no skin to a morph.
    const std::string dump = ConvertedByAssimp(scene.Written(), "in.dae", "out.assxml");
    // The morph goes on a mesh of its own, after the text for assimp has been taken, so the body
    // keeps a plain skin that both readers can follow.
    AddMorph(AddTriangle(*scene.Root(), "face"));
    const std::string document = ExpectStableDocument(scene);
    // Unpacking into one name with a comma makes the script fail unless there is exactly one skin
    // and one morph. Adding 0 turns a negative zero into a plain one, so the printed text is the
    // same either way. The last line reads vertex 1 of the morph target: 1 from the mesh plus the
    // offset of 2 gives 3.
    EXPECT_EQ(AskPyCollada(document, R"(
skin, = [c for c in doc.controllers if isinstance(c, collada.controller.Skin)]
morph, = [c for c in doc.controllers if isinstance(c, collada.controller.Morph)]
print(*[(str(name), float(matrix[0, 3]) + 0) for name, matrix in skin.joint_matrices.items()])
print([[float(skin.weights[w][0]) for w in vertex] for vertex in skin.weight_index])
target = morph.target_list[0][0]
print(target.sourceById[target.id + '-Pos'].data[1].tolist()))"),
              "('hip', 0.0) ('foot', -2.0)\n[[1.0, 0.0], [0.25, 0.75], [0.0, 1.0]]\n[0.0, 3.0, 0.0]\n");

    // XPath counts from one, so the second position key is the end of the hip's curve, while the
    // index of a weight is the vertex number and counts from zero.
    const std::pair<const char*, const char*> kSeenByAssimp[] = {
        {R"(//Bone[@name="hip"]//Weight[@index="1"])", "0.250000"},
        {R"(//Bone[@name="foot"]//Weight[@index="1"])", "0.750000"},
        {R"(//NodeAnim[@node="hip"]//PositionKey[2])", "0.000000 3.000000 0.000000"},
    };
    for (const auto& [path, text] : kSeenByAssimp) EXPECT_EQ(Squeezed(XPathText(dump, path)), text) << path;
}

/// An unrotated, unscaled matrix as assimp's XML shows it.
std::string Matrix4(const char* x, const char* y, const char* z) {
    // The matrix is given row by row, so the translation stands in the fourth column, as the last
    // number of each of the first three rows. The numbers are passed as text because they are
    // compared as text.
    return Join("1.000000 0.000000 0.000000 ", x, " 0.000000 1.000000 0.000000 ", y, " 0.000000 0.000000 1.000000 ", z,
                " 0.000000 0.000000 0.000000 1.000000");
}

/// The character with a textured paint, a mesh that a morph lifts, a box with a curve of every other key kind, and
/// lights and cameras of every kind.
std::unique_ptr<TestDocument> EveryKindOfObject(bool withMorph) {
    using enum EFCurveInterpolationType;
    // The scene is held by pointer because its message callbacks keep the address of the
    // TestDocument, which therefore has to stay in one place.
    auto scene = std::make_unique<TestDocument>();
    AddCharacter(*scene);
    CSLImage& wood = AddImage(*scene, "wood");
    wood.SetSourceFile("wood.png");
    CSLQELShader& texture = *MaterialOf(*scene).AddShader();
    AddNamedValue(texture, "tspace_id", TinyVariant::String(""));
    // The image reaches the paint in two steps: the texture shader takes it as "tex", and the
    // paint's own shader then takes the texture as its diffuse colour. The script follows the same
    // chain back to wood.png.
    texture.ConnectToImage(&wood, "tex");
    ShaderOf(*scene).ConnectToShader(&texture, "diffuse");

    CSLModel& box = AddBone(*scene->Root(), "box");
    box.QELTransform()->SetTranslation({0, 0, 5});
    // Two keys of six numbers, each beginning with its time and value: 1 at time 0 and 3 at time
    // 10. The Bezier and the cubic curve share them, and both are expected as BEZIER in the
    // document.
    const std::vector<float> handles = {0, 1, -1, 0, 2, 2, 10, 3, -2, 0.5f, 1, 0};
    // The size of a key depends on its kind: two numbers for a constant curve, four for a Hermite
    // curve and six for the others. Each curve goes from 1 to 3, so in the answers only the
    // interpolation tells them apart. The linear kind is already there, on the hip.
    const std::tuple<const char*, EFCurveInterpolationType, std::vector<float>> kCurves[] = {
        {"posx", kConstant, {0, 1, 10, 3}},
        {"posz", kHermite, {0, 1, 0.5f, 0.4f, 10, 3, -0.2f, 0}},
        {"rotx", kBezier, handles},
        {"roty", kCubic, handles},
    };
    for (const auto& [member, kind, numbers] : kCurves)
        SetNumbers(*box.QELTransform()->CreateFCurve(member, kind), numbers);

    if (withMorph) {
        CSLModel& face = AddTriangle(*scene->Root(), "face");
        // The distance of 10 along y sets this mesh apart from the body, which has the same three
        // vertices.
        face.QELTransform()->SetTranslation({0, 10, 0});
        AddMorph(face);
    }
    for (const auto add : {&CSLModel::AddPointLight, &CSLModel::AddDirectionalLight, &CSLModel::AddSpotLight,
                           &CSLModel::AddCamera, &CSLModel::AddQELCamera}) {
        (scene->Root()->*add)();
    }
    return scene;
}

TEST(WholeScene, ANewSceneOfEveryKindIsValidAndOtherReadersSeeWhatItHolds) {
    // The script prints each object in a form that can be checked by hand. The face has no
    // material and so shows "default". The world matrices are multiplied down the tree, so the
    // foot gets its x of 2 from the hip's 0 and its own 2. The lights are sorted by type name,
    // which makes their order in the scene irrelevant.
    const std::string document = EveryKindOfObject(true)->Written();
    EXPECT_EQ(DocumentProblems(document), "");
    EXPECT_EQ(SchemaProblems(document), "");
    // The cameras' look-at elements are all zeros, which gives warnings first.
    EXPECT_THAT(AskPyCollada(document, R"(
import numpy, warnings
warnings.simplefilter('ignore')
for geometry in doc.geometries:
    for faces in geometry.primitives:
        print(geometry.id, faces.material, *[float(x) for x in faces.vertex[faces.vertex_index].flat])
skin, = [c for c in doc.controllers if isinstance(c, collada.controller.Skin)]
print(skin.geometry.id, *[(str(name), float(matrix[0, 3]) + 0) for name, matrix in skin.joint_matrices.items()])
print([[float(skin.weights[w][0]) for w in vertex] for vertex in skin.weight_index])
morph, = [c for c in doc.controllers if isinstance(c, collada.controller.Morph)]
target = morph.target_list[0][0]
print(morph.source_geometry.id, target.sourceById[target.id + '-Pos'].data[1].tolist())
for animation in doc.animations:
    keys = {name.split('-')[-1]: source.data.flatten().tolist() for name, source in animation.sourceById.items()}
    print(animation.id, *keys['input'], *keys['output'], *keys['interp'])
print(doc.materials['paint'].effect.diffuse.sampler.surface.image.path)
print(*sorted(type(x.original).__name__ for x in doc.scene.objects('light')), len(list(doc.scene.objects('camera'))))
def show(node, above):
    if type(node) is not collada.scene.Node: return
    world = above @ node.matrix
    if node.id in ('hip', 'foot', 'body', 'box', 'face'): print(node.id, *(world.flatten() + 0).tolist())
    for child in node.children: show(child, world)
for top in doc.scene.nodes: show(top, numpy.identity(4)))"),
                testing::EndsWith("geometries_0 paint 1.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 1.0\n"
                                  "geometries_1 default 1.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 1.0\n"
                                  "geometries_0 ('hip', 0.0) ('foot', -2.0)\n"
                                  "[[1.0, 0.0], [0.25, 0.75], [0.0, 1.0]]\n"
                                  "geometries_1 [0.0, 3.0, 0.0]\n"
                                  "hip_translation_Y-anim 0.0 10.0 0.0 3.0 LINEAR LINEAR\n"
                                  "box_translation_X-anim 0.0 10.0 1.0 3.0 STEP STEP\n"
                                  "box_translation_Z-anim 0.0 10.0 1.0 3.0 HERMITE HERMITE\n"
                                  "box_rotation_x_ANGLE-anim 0.0 10.0 1.0 3.0 BEZIER BEZIER\n"
                                  "box_rotation_y_ANGLE-anim 0.0 10.0 1.0 3.0 BEZIER BEZIER\n"
                                  "wood.png\n"
                                  "DirectionalLight PointLight SpotLight 2\n"
                                  "hip 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0\n"
                                  "foot 1.0 0.0 0.0 2.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0\n"
                                  "body 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0\n"
                                  "box 1.0 0.0 0.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0 5.0 0.0 0.0 0.0 1.0\n"
                                  "face 1.0 0.0 0.0 0.0 0.0 1.0 0.0 10.0 0.0 0.0 1.0 0.0 0.0 0.0 0.0 1.0\n"));

    // assimp 5.2 refuses a document that holds a morph.
    const std::string dump = ConvertedByAssimp(EveryKindOfObject(false)->Written(), "in.dae", "out.assxml");
    // Without the morph the body is the only mesh, since the box has none. The box's node keeps
    // its resting z of 5, but its position keys hold the values of the curves: x and z are 1 at
    // the first key and 3 at the second, and y, which has no curve, stays 0.
    const std::pair<const char*, std::string> kSeenByAssimp[] = {
        {R"(count(//Mesh))", "1"},
        {R"(//Mesh/Positions)", "1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000"},
        {R"(//Node[@name="foot"]/Matrix4)", Matrix4("2.000000", "0.000000", "0.000000")},
        {R"(//Node[@name="box"]/Matrix4)", Matrix4("0.000000", "0.000000", "5.000000")},
        {R"(//Bone[@name="hip"]//Weight[@index="0"])", "1.000000"},
        {R"(//Bone[@name="hip"]//Weight[@index="1"])", "0.250000"},
        {R"(//Bone[@name="foot"]//Weight[@index="1"])", "0.750000"},
        {R"(//Bone[@name="foot"]//Weight[@index="2"])", "1.000000"},
        {R"(//NodeAnim[@node="hip"]//PositionKey[2])", "0.000000 3.000000 0.000000"},
        {R"(//NodeAnim[@node="box"]//PositionKey[1])", "1.000000 0.000000 1.000000"},
        {R"(//NodeAnim[@node="box"]//PositionKey[2])", "3.000000 0.000000 3.000000"},
    };
    for (const auto& [path, text] : kSeenByAssimp) EXPECT_EQ(Squeezed(XPathText(dump, path)), text) << path;
}

TEST(WholeScene, EditsAndANewMeshSurviveInADocumentOfAnotherWriter) {
    // The document comes from assimp, so its ids and layout are not those that this library would
    // choose, and the edits have to work with them.
    TestDocument scene(ConvertedByAssimp("o old\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n", "in.obj", "out.dae"));
    EXPECT_THAT(scene.warnings, testing::IsEmpty());
    CSLModel& old = scene.Model("old");
    old.SetName("renamed");
    // Changes the x of the first vertex from 1 to 4. With the node's move by 10 it ends at (14, 0,
    // 0), while the other two end at (10, 1, 0) and (10, 0, 1).
    MeshOf(old).QELShape()->GetVertexPositionList()->GetAttributeArray()[0] = 4;
    old.QELTransform()->SetTranslation({10, 0, 0});
    // The new mesh hangs below the renamed node, so both moves add up: its first vertex (1, 0, 0)
    // ends at (11, 20, 0).
    CSLModel& added = AddTriangle(old, "added");
    added.QELTransform()->SetTranslation({0, 20, 0});
    AddPaint(scene, "Quillmere.material-phong.1");
    MeshOf(added).QELTriangleLists()[0]->SetMaterial(&MaterialOf(scene));

    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(WorldPositions(document), "(10 0 1)(10 1 0)(10 20 1)(10 21 0)(11 20 0)(14 0 0)");
    const TestDocument loaded(document);
    // Compares addresses, so the parent and the material must be the very objects of the loaded
    // scene and not equal copies.
    EXPECT_EQ(loaded.Model("added").Parent(), &loaded.Model("renamed"));
    EXPECT_EQ(MeshOf(loaded.Model("added")).QELTriangleLists()[0]->GetMaterial(), &MaterialOf(loaded));
}

TEST(WholeScene, EveryReferenceFollowsRenamingAndRemoval) {
    const std::string document = CharacterDocument();
    for (const char* name : {"hip", "foot", "body"}) {
        SCOPED_TRACE(name);
        // Each round loads its own scene, because it ends by deleting the model that it is about.
        TestDocument scene(document);
        EXPECT_THAT(scene.warnings, testing::IsEmpty());
        // This mesh belongs to no round's model, so something is left in the scene after every
        // deletion.
        AddTriangle(*scene.Root(), "bystander");
        CSLModel& model = scene.Model(name);
        // The instance adds a reference to the model from outside its own tree. It must follow the
        // new name first, and must not point at a missing id once the model is gone.
        PrimitiveAs<CSLInstance>(scene.Root()->AddInstance())->SetReference(&model);
        model.SetName("other");
        MaterialOf(scene).SetName("varnish");
        const std::string renamed = scene.Written();
        EXPECT_EQ(DocumentProblems(renamed), "");
        TestDocument loaded(renamed);
        // One envelope for each bone must survive the renaming, whichever of the three models was
        // renamed.
        EXPECT_EQ(loaded.EnvelopeList()->GetEnvelopeCount(), 2);

        // The deletion is tried on the edited scene, which has been written before, and on the one
        // loaded from its text. It goes through the model's own parent, because "foot" is a child
        // of "hip" and not of the root. Deleting "hip" takes "foot" along, and with it both bones
        // of the skin.
        for (TestDocument* each : {&scene, &loaded}) {
            ASSERT_EQ(each->Model("other").Parent()->DeleteChild(&each->Model("other")), kOk);
            ExpectStableDocument(*each);
        }
    }
}

/// Renames every node, moves the first, repaints and adds a mesh and an instance.
void EditEverything(TestDocument& scene) {
    // The list is taken before anything is added, so the new mesh and the instance keep their own
    // names. The scene needs at least one model, since the first and the last are used without a
    // check.
    const std::vector<CSLModel*> models = scene.Root()->Descendants();
    for (std::size_t i = 0; i < models.size(); ++i) models[i]->SetName(Join("edited", std::to_string(i)));
    models[0]->QELTransform()->SetTranslation({1, 2, 3});
    MaterialOf(scene).SetName("varnish");
    CSLModel& added = AddTriangle(*models.back(), "added");
    // The material is looked up by its new name, which it got two lines earlier.
    MeshOf(added).QELTriangleLists()[0]->SetMaterial(&MaterialOf(scene, "varnish"));
    PrimitiveAs<CSLInstance>(scene.Root()->AddInstance())->SetReference(models[0]);
}

/// A character, an image, a spot light and a camera.
std::unique_ptr<TestDocument> BuiltScene() {
    auto scene = std::make_unique<TestDocument>();
    AddCharacter(*scene);
    AddImage(*scene, "wood").SetSourceFile("wood.png");
    scene->Root()->AddSpotLight()->SetName("spot");
    scene->Root()->AddQELCamera()->SetName("lens");
    return scene;
}

TEST(WholeScene, AnEmptiedSceneStillGivesADocumentThatTheSchemaAccepts) {
    const std::string built = BuiltScene()->Written();
    for (const bool isLoaded : {false, true}) {
        SCOPED_TRACE(isLoaded ? "loaded" : "new");
        // Both origins are tried because a loaded scene may hold on to parts of its document,
        // while a new one has only what was built. The first child is then deleted until none is
        // left, which also removes the skin's bones from under the animation.
        const std::unique_ptr<TestDocument> scene = isLoaded ? std::make_unique<TestDocument>(built) : BuiltScene();
        while (scene->Root()->GetChildrenCount() > 0) ASSERT_EQ(scene->Root()->DeleteChildAt(0), kOk);
        // The schema wants at least one node in a visual scene, so a scene without models is a
        // special case for the writer.
        const std::string emptied = ExpectStableDocument(*scene);
        EXPECT_EQ(SchemaProblems(emptied), "") << emptied;

        AddTriangle(*scene->Root(), "again");
        const std::string refilled = ExpectStableDocument(*scene);
        EXPECT_EQ(SchemaProblems(refilled), "") << refilled;
        // Only the new mesh may stand at the top, so nothing that the empty document needed may
        // stay behind. The names are matched with local-name because the elements are in the
        // COLLADA namespace.
        EXPECT_EQ(XPathText(refilled, R"(count(//*[local-name()="visual_scene"]/*[local-name()="node"]))"), "1");
    }
}

TEST(WholeScene, AnEarlierWriteChangesNothingThatLaterEditsGive) {
    const std::string built = BuiltScene()->Written();
    const struct {
        const char* name;
        // A function and not a scene, since each case needs two equal scenes: one is edited
        // straight away, the other only after a first write.
        std::function<std::unique_ptr<TestDocument>()> make;
        // The first write of a new scene gives its effects and animations their ids, which then stay.
        bool keepsFirstIDs;
    } kCases[] = {
        {"new", BuiltScene, true},
        {"loaded", [&] { return std::make_unique<TestDocument>(built); }, false},
        {"character", [] { return std::make_unique<TestDocument>(CharacterDocument()); }, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TestDocument> fresh = c.make();
        EditEverything(*fresh);
        const std::string expected = fresh->Written();
        EXPECT_EQ(DocumentProblems(expected), "");

        const std::unique_ptr<TestDocument> written = c.make();
        written->Written();
        EditEverything(*written);
        const std::string again = ExpectStableDocument(*written);
        // For a new scene the two texts may differ in the ids, so only the soundness and stability
        // checked above count there. A loaded scene has to give exactly the same text.
        if (!c.keepsFirstIDs) {
            EXPECT_EQ(again, expected);
        }
    }
}

TEST(WholeScene, OneSceneTakesHostileDocumentsInTurnAndStaysTrue) {
    const std::string sound = CharacterDocument();
    // Each pair is a text in the sound document and what replaces it. Digits put in front of a
    // number make it too large: a count of 9 becomes 2147483649, more than a 32-bit int holds.
    // Reversed attribute names take away an attribute but leave well-formed XML, and the "same" id
    // makes elements share one. Others send a reference to the wrong kind of element, put an
    // instance of "hip" inside nodes, or move content into a library where it does not belong.
    const std::pair<const char*, const char*> kDamage[] = {
        {"count=\"", "count=\"-"},
        {"count=\"", "count=\"214748364"},
        {"stride=\"", "stride=\"-"},
        {"stride=\"", "stride=\"21474836"},
        {"offset=\"", "offset=\"214748364"},
        {"<p>", "<p>-7 2147483647 "},
        {"<v>", "<v>-7 2147483647 "},
        {"<vcount>", "<vcount>2147483647 -1 "},
        {"<scale sid=\"scale\">1", "<scale sid=\"scale\">NaN"},
        {" id=", " di="},
        {" id=\"", " id=\"same\" was=\""},
        {" sid=", " dis="},
        {" url=", " lru="},
        {" source=", " ecruos="},
        {" target=", " tegrat="},
        {" semantic=", " citnames="},
        {"source=\"#geometries_0\"", "source=\"#controllers_0\""},
        {"</node>", "<instance_node url=\"#hip\"/></node>"},
        {"<scene>", "<scene><node/><rotate/><image/><phong/><channel/><instance_controller url=\"#controllers_0\"/>"},
        {"float_array", "Name_array"},
        {"technique_common", "extra"},
        {"library_geometries", "library_effects"},
        {"library_effects", "library_materials"},
        {"library_controllers", "library_nodes"},
        {"library_visual_scenes", "library_visual_scenes2"},
        {"COLLADA", "other"},
        {"</COLLADA>", ""},
    };
    const ScratchFolder folder;
    // One scene serves all rounds, so whatever a damaged document leaves behind would show in the
    // next load.
    TestDocument scene(sound);
    const std::string expected = scene.Written();
    for (const auto& [from, to] : kDamage) {
        SCOPED_TRACE(Join(from, " as ", to));
        scene.Close();
        // Closing does not empty this list, which belongs to the test class, so an old message
        // could otherwise pass for one from this round.
        scene.errors.clear();
        // Three outcomes are allowed. A refusal to open must come with a message, and a failed
        // read needs nothing more. A scene that was read must still take a new mesh and write the
        // same text twice.
        if (scene.Open(folder.Write("bad.dae", Replaced(sound, from, to))) != kOk) {
            EXPECT_FALSE(scene.errors.empty());
        } else if (scene.Read() == kOk) {
            AddTriangle(*scene.Root(), "added");
            const std::string written = scene.Written();
            // Only well-formed XML is asked for here, because ids and references that were damaged
            // on the way in may still be wrong on the way out.
            EXPECT_EQ(XMLProblems(written), "");
            EXPECT_EQ(scene.Written(), written);
        }

        // After every damaged document the same scene must load the sound one and write the same
        // text as at the start. The loads are asserted, since a scene that cannot recover would
        // make all later rounds fail too.
        scene.Close();
        ASSERT_EQ(scene.Open(folder.Write("sound.dae", sound)), kOk);
        ASSERT_EQ(scene.Read(), kOk);
        EXPECT_EQ(scene.Written(), expected);
    }
}

}  // namespace
}  // namespace lanthorn::test
