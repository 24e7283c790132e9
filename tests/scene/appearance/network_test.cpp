// Shader networks and FX trees.
#include <gmock/gmock.h>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::HasSubstr;
using testing::Not;
using enum CSLShaderConnectionPoint::EConnectionType;

// The two counts after an output type or a flag say how many values and then how many connections
// follow, each taking three entries. A shader connection reads name, target, type, while an
// operator's reads name, type, target. Targets often come later in the text: Phong names Image,
// Blur names Blur2, and "arm.hand" names a model below the library. Others can't be resolved:
// "Absent" belongs to the material other, and "nobody" names no model.
constexpr std::string_view kNetworks = R"(
    DY_MaterialLibrary { 2,
        QEL_Material other { 0, QEL_Shader Absent { "", 0, 0, 0, } }
        QEL_Material skin { 2, "surface", "Phong", "RealTime", "Absent",
            QEL_Shader Phong { "Quillmere.material-phong.1", 4, 2, 2,
                "shiny", "FLOAT", 50, "mode", "INTEGER", 3,
                "diffuse", "Image", "SHADER", "bump", "Absent", "SHADER", }
            QEL_Shader Image { "Quillmere.txt2d-image-explicit.1", 4, 1, 2,
                "tspace_id", "STRING", "",
                "tex", "wood", "IMAGE", "mask", "", "IMAGE",
                QEL_ShaderInstanceData { "arm.hand", 1, "tspace_id", "STRING", "uv2", }
                QEL_ShaderInstanceData { "nobody", 0, } }
            QEL_MaterialInfo { 0, 1, } } }
    DY_Model MDL-body {
        DY_Model MDL-arm { DY_Model MDL-hand { } }
        QEL_FxTree effects { 2,
            QEL_FxOperator Blur { "blur", 0, 1, 2, "radius", "FLOAT", 1,
                "input", "FX_OPERATOR", "Blur2", "mask", "other", "Absent", }
            QEL_FxOperator Blur2 { "blur", 0, 1, 0, "radius", "FLOAT", 2, } } })";

// Loads either the text above as version 6.0 or bytes that a scene has written, so the same
// expectations can run on the original and on its reread copy. The members are looked up once,
// right after the base class has loaded the scene. The bytes must therefore hold a QEL material
// "skin" and a model "body" with the tree "effects", since these lookups are dereferenced without
// a check.
struct Networks : TestScene {
    Networks() : TestScene(6, 0, kNetworks) {}
    explicit Networks(std::string_view bytes) : TestScene(bytes) {}

    CSLQELMaterial& material = dynamic_cast<CSLQELMaterial&>(*GetMaterialLibrary()->FindMaterial("skin"));
    // Both lookups go through the reference above, so material has to stay declared before them.
    // The pointers aren't looked up again when a test changes the network.
    CSLQELShader* phong = material.FindShader("Phong");
    CSLQELShader* image = material.FindShader("Image");
    CSLFXTree& tree = *Model("body").FindFXTree("effects");
};

// Takes any loaded copy of kNetworks. A failing ASSERT leaves only this function, so the caller
// goes on with its next check.
void ExpectShaderNetwork(const Networks& scene) {
    const auto entries = scene.material.GetConnectionPointList();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetName(), "surface");
    EXPECT_EQ(entries[0]->GetShader(), scene.phong);
    EXPECT_EQ(entries[1]->GetShader(), nullptr) << "that shader is another material's";

    EXPECT_EQ(scene.phong->GetProgID(), "Quillmere.material-phong.1");
    EXPECT_EQ(scene.phong->GetOutputType(), CSLQELShader::EOutputType{4});
    EXPECT_EQ(scene.phong->GetParameterCount(), 2);
    const auto inputs = scene.phong->GetConnectionPointList();
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0]->GetShader(), scene.image);
    // A connection whose shader can't be found keeps its type and only loses its target.
    EXPECT_EQ(inputs[1]->GetConnectionType(), kShader);
    EXPECT_EQ(inputs[1]->GetShader(), nullptr);

    const auto pictures = scene.image->GetConnectionPointList();
    EXPECT_EQ(pictures[0]->GetImage(), "wood");
    // Here the image name itself is empty, and such a connection counts as having no type at all,
    // unlike the unresolved shader above.
    EXPECT_EQ(pictures[1]->GetConnectionType(), kNone);
    EXPECT_TRUE(pictures[1]->GetImage().IsNull());

    // The text holds two instance data blocks. The one for "nobody" finds no model and is dropped,
    // which leaves the one for the hand.
    ASSERT_EQ(scene.image->GetInstanceDataCount(), 1);
    CSLVariantParameter* space = scene.image->GetInstanceDataList()[0]->GetParameterList()[0];
    EXPECT_EQ(space->ParameterReference()->GetValue().Text(), "uv2");
    // Instance values hold for exactly the model they refer to. The arm is the hand's parent and
    // still gets none.
    EXPECT_EQ(scene.image->FindInstanceParameter("tspace_id", &scene.Model("hand")), space);
    EXPECT_EQ(scene.image->FindInstanceParameter("tspace_id", &scene.Model("arm")), nullptr);
}

// Blur names Blur2 before that operator is read, so the first connection shows that operators are
// resolved after the whole tree is known. The second has the unknown type word "other": it loads
// as kNone without an operator, but stays in the list.
void ExpectFXTree(const Networks& scene) {
    const auto connections = scene.tree.FindFXOperator("Blur")->GetConnectionList();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0]->GetName(), "input");
    EXPECT_EQ(connections[0]->GetType(), CSLFXOperatorConnection::EConnectionType::kFXOperator);
    EXPECT_EQ(connections[0]->GetOperator(), scene.tree.GetFXOperatorList()[1]);
    EXPECT_EQ(connections[1]->GetType(), CSLFXOperatorConnection::EConnectionType::kNone);
    EXPECT_EQ(connections[1]->GetOperator(), nullptr);
}

TEST(Networks, LoadWithForwardReferencesAndSurviveBothEncodings) {
    Networks scene;
    ExpectShaderNetwork(scene);
    ExpectFXTree(scene);

    const std::string written = scene.Written();
    // Names that found no target are written as empty strings, while the connection and its name
    // stay. The unknown type word "other" is written back as it was read. The instance data keeps
    // the qualified name "arm.hand", which leaves out the top-level body.
    for (const char* line : {R"("RealTime","",)", R"("bump","","SHADER",)", R"("mask","","",)", R"("mask","other","",)",
                             R"("arm.hand", 1,)"}) {
        EXPECT_THAT(Squeezed(written), HasSubstr(line));
    }
    // Whichever encoding a copy was read from, writing it again in the default format has to give
    // the very same text, so neither encoding may lose or reorder anything.
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        Networks reread(scene.Written(format));
        ExpectShaderNetwork(reread);
        ExpectFXTree(reread);
        EXPECT_EQ(reread.Written(), written);
    }
}

TEST(Networks, ResolveAnimationPaths) {
    Networks scene;
    std::string endless;
    // This makes a path of 1,200,000 characters before its last two names. Image is a shader of
    // the material, so each step is valid, and resolving them must not use up the stack.
    for (int step = 0; step < 200'000; ++step) endless += "Image.";

    // In a material's path, leading names must be shaders of that material, and a later shader
    // name takes over from the one before: "Image.Phong.mode" gives Phong's 3. The wrap values 0
    // and 1 come from QEL_MaterialInfo and are found with or without a shader name in front. Names
    // are case-sensitive, so "Shiny" finds nothing, and an operator's name alone is no parameter.
    const struct {
        CSLTemplate& object;
        std::string path;
        std::optional<float> value;
    } cases[] = {
        {scene.material, "Phong.shiny", 50},
        {scene.material, "Image.Phong.mode", 3},
        {scene.material, endless + "Phong.mode", 3},
        {scene.material, "wrapu", 0},
        {scene.material, "Phong.wrapv", 1},
        {scene.material, "Phong.Shiny", std::nullopt},
        {scene.material, "Absent.Phong.shiny", std::nullopt},
        {scene.tree, "Blur.radius", 1},
        {scene.tree, "Blur2.radius", 2},
        {scene.tree, "Blur", std::nullopt},
    };
    for (const auto& [object, path, value] : cases) {
        // A missing parameter becomes nullopt, so one comparison covers both outcomes. The path is
        // cut to 40 characters in the failure message because one of them is over a million long.
        const CSLAnimatableType* parameter = object.ParameterFromName(path);
        EXPECT_EQ(parameter ? std::optional(parameter->GetFloatValue()) : std::nullopt, value) << path.substr(0, 40);
    }
    // The name is only looked at for curves of type kParameter. With kPower the same name finds
    // nothing.
    EXPECT_EQ(scene.phong->GetParameterForFCurve(EFCurveType::kParameter, "mode"), scene.phong->GetParameterList()[1]);
    EXPECT_EQ(scene.phong->GetParameterForFCurve(EFCurveType::kPower, "mode"), nullptr);
}

// Values and connections stand one after the other in the same template parameters, so adding or
// removing one kind shifts the other. Phong starts with the values shiny and mode and the
// connections diffuse and bump. With one value and two connections added it has three and four,
// and the removals below leave two and three.
TEST(Networks, KeepValuesAndConnectionsApartWhileBothChange) {
    Networks scene;
    CSLQELShader& phong = *scene.phong;
    CSLVariantParameter* added = phong.AddParameter();
    added->SetName("lit");
    added->SetValue(TinyVariant::Bool(true));
    CSLImage* picture = scene.AddImageLibrary()->AddImage();
    picture->SetName("sky");
    phong.ConnectToImage(picture, "reflection");
    phong.ConnectToShader(scene.image, "ambient");

    // Indexes count within their own kind: value 0 is shiny and connection 1 is bump, although
    // both share one template.
    EXPECT_EQ(phong.RemoveParameter(0), kOk);
    EXPECT_EQ(phong.RemoveConnectionPoint(1), kOk);
    EXPECT_EQ(scene.material.RemoveConnectionPoint(1), kOk);
    // Two values are left, so index 2 is just past the end. A parameter of another shader, a
    // negative index and a null pointer are refused in the same way.
    EXPECT_EQ(phong.RemoveParameter(2), kBadArgument);
    EXPECT_EQ(phong.RemoveParameter(scene.image->GetParameterList()[0]), kBadArgument);
    EXPECT_EQ(phong.RemoveConnectionPoint(-1), kBadArgument);
    EXPECT_EQ(phong.RemoveConnectionPoint(nullptr), kBadArgument);

    const std::string written = Squeezed(scene.Written());
    // The counts in the text follow the changes: 2 values and 3 connections, with the added value
    // written before the connections that were there first.
    EXPECT_THAT(written, HasSubstr(R"(skin { 1, "surface","Phong", QEL_Shader Phong {)"));
    EXPECT_THAT(written, HasSubstr(R"(4, 2, 3, "mode","INTEGER",3, "lit","BOOLEAN",1, "diffuse","Image","SHADER", )"
                                   R"("reflection","sky","IMAGE", "ambient","Image","SHADER", })"));

    phong.ClearParameters();
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(4, 0, 3, "diffuse","Image","SHADER",)"));
    phong.ClearConnectionPoints();
    // What stays is the program ID, the output type and the two counts.
    EXPECT_EQ(phong.Template()->Params().GetCount(), 4);
}

// Setting a target of the other kind replaces the old target and rewrites the type word in place.
// The scene has no image called "sky", and the connection keeps the name all the same. Pointing
// Image back at Phong then gives a connection from a texture to the shader that used it.
TEST(Networks, ChangeAConnectionBetweenShaderAndImage) {
    Networks scene;
    CSLShaderConnectionPoint* wasShader = scene.phong->GetConnectionPointList()[0];
    wasShader->SetImage("sky");
    EXPECT_EQ(wasShader->GetShader(), nullptr);
    EXPECT_EQ(wasShader->GetImage(), "sky");
    scene.image->GetConnectionPointList()[0]->SetShader(scene.phong);

    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr(R"("diffuse","sky","IMAGE",)"));
    EXPECT_THAT(written, HasSubstr(R"("tex","Phong","SHADER",)"));
}

// Builds a network through the interface alone, with no text to load, and checks that the counts
// and names in the output come out right.
TEST(Networks, AreBuiltInCode) {
    TestScene scene(3, 60);
    CSLModel* model = scene.Root()->AddModel();
    model->SetName("box");
    CSLQELMaterial* material = scene.GetMaterialLibrary()->AddQELMaterial();
    CSLQELShader* shader = material->AddShader();
    shader->SetName("Flat");
    shader->SetProgID("flat");
    shader->SetOutputType(CSLQELShader::EOutputType{16});
    CSLConnectionPoint* entry = material->AddConnectionPoint();
    entry->SetName("surface");
    entry->SetShader(shader);
    CSLShaderInstanceData* data = shader->AddInstanceData();
    data->SetReference(model);
    // A new parameter that is given only a name is written as an empty STRING.
    data->AddParameter()->SetName("tspace_id");

    CSLFXOperator* node = model->AddFXTree()->AddFXOperator();
    node->SetName("Echo");
    // The operator is its own input. Connections are written by name, so the loop ends up as a
    // plain "Echo".
    CSLFXOperatorConnection* loop = node->AddConnection();
    loop->SetName("input");
    loop->SetType(CSLFXOperatorConnection::EConnectionType::kFXOperator);
    loop->SetOperator(node);
    node->AddParameter()->SetName("label");

    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr(R"({ 1, "surface","Flat", QEL_Shader Flat { "flat", 16, 0, 0, )"
                                   R"(QEL_ShaderInstanceData { "box", 1, "tspace_id","STRING","", })"));
    EXPECT_THAT(written, HasSubstr(R"({ 1, QEL_FxOperator Echo { "", 0, 1, 1, "label","STRING","", )"
                                   R"("input","FX_OPERATOR","Echo", })"));
}

// Removing a target clears the references to it elsewhere, so nothing points to a removed object.
// The connections themselves stay, with an empty name and their old type word, and the result can
// be loaded again.
TEST(Networks, ForgetRemovedTargets) {
    Networks scene;
    scene.Model("arm").DeleteChild(&scene.Model("hand"));
    EXPECT_EQ(scene.image->GetInstanceDataList()[0]->GetReference(), nullptr);
    EXPECT_EQ(scene.material.RemoveShader(scene.image), kOk);
    EXPECT_EQ(scene.tree.RemoveFXOperator(1), kOk);

    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr(R"("diffuse","","SHADER",)"));
    EXPECT_THAT(written, HasSubstr(R"("input","FX_OPERATOR","",)"));
    EXPECT_THAT(written, Not(HasSubstr("tspace_id")));
    EXPECT_EQ(Networks(scene.Written()).tree.GetFXOperatorCount(), 1);
}

TEST(Networks, AnimateAValueUntilItIsRemoved) {
    TestScene scene(6, 0, R"(DY_MaterialLibrary { 1, QEL_Material m { 0,
        QEL_Shader s { "", 0, 1, 0, "shiny", "FLOAT", 0,
            DY_FCurve c { "s", "shiny", "LINEAR", 1, 1, 2, 0, 10, 4, 30, } } } })");
    CSLQELShader& shader =
        *dynamic_cast<CSLQELMaterial&>(*scene.GetMaterialLibrary()->FindMaterial("m")).FindShader("s");
    // The curve is linear with the keys 10 at time 0 and 30 at time 4, so time 1 gives 10 + 20 *
    // 1/4 = 15.
    shader.EvaluateFCurves(1);
    EXPECT_EQ(shader.GetParameterList()[0]->GetFloatValue(), 15);

    // The curve outlives the value it drives and lets go of it. Evaluating it afterwards must do
    // nothing harmful, and the scene written with the orphaned curve must still load.
    shader.ClearParameters();
    EXPECT_EQ(shader.FCurves()[0]->GetParameter(), nullptr);
    shader.EvaluateFCurves(2);
    EXPECT_NO_THROW(TestScene{scene.Written()});
}

// Elements that stand outside their usual parent are left out: the material at the top level
// doesn't reach the library, and the FX tree doesn't go to the root. A shader right after its
// material in the library is the exception and becomes that material's own.
TEST(Networks, TakeInShadersThatFollowTheirMaterialAndDropStrays) {
    TestScene scene(6, 0, R"(
        QEL_ShaderInstanceData { "m", 0, } QEL_Shader stray { "", 0, 0, 0, } QEL_Material homeless { 1, "a", "b", }
        QEL_MaterialInfo { 0, 0, } QEL_FxTree { 1, QEL_FxOperator o { "", 0, 0, 0, } }
        DY_MaterialLibrary { 1, QEL_Material skin { 1, "surface", "Beside", } QEL_Shader Beside { "", 0, 0, 0, } }
        DY_Model MDL-m { })");
    CSLMaterialLibrary& library = *scene.GetMaterialLibrary();
    ASSERT_EQ(library.GetMaterialCount(), 1);
    const auto& material = dynamic_cast<CSLQELMaterial&>(*library.GetMaterialList()[0]);

    ASSERT_EQ(material.GetShaderCount(), 1);
    EXPECT_EQ(material.GetConnectionPointList()[0]->GetShader(), material.GetShaderList()[0]);
    EXPECT_EQ(scene.Root()->GetFXTreeCount(), 0);

    // Beside's template lies next to the material's and not inside it, yet it has to leave the
    // file together with the material.
    library.RemoveMaterial(&material);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("Beside")));
}

// The stored counts can claim more than the template has. After its four leading entries Phong's
// template holds twelve, enough for four groups of three. With 3 and 2 stored, three values take
// nine entries, which leaves room for one connection. A negative count binds nothing.
TEST(Networks, BindNoMoreThanTheTemplateHolds) {
    Networks scene;
    const struct {
        int storedValues, storedConnections, values, connections;
    } cases[] = {{-1, -1, 0, 0}, {2, INT32_MAX, 2, 2}, {INT32_MAX, 2, 6, 0}, {3, 2, 3, 1}};
    for (const auto& counts : cases) {
        CdotQELTemplate* source = scene.phong->Template();
        source->Params().Find("nbParams")->GetValue().SetNumber(counts.storedValues);
        source->Params().Find("nbConnections")->GetValue().SetNumber(counts.storedConnections);

        const CSLQELShader shader(&scene, nullptr, source);
        EXPECT_EQ(shader.GetParameterCount(), counts.values) << counts.storedValues;
        EXPECT_EQ(shader.GetConnectionPointCount(), counts.connections) << counts.storedValues;
    }

    // A shader without a template can't take new values or connections and returns null for them,
    // while clearing and synchronizing it succeed.
    CSLQELShader unbound(&scene, nullptr, nullptr);
    EXPECT_EQ(unbound.AddParameter(), nullptr);
    EXPECT_EQ(unbound.ConnectToShader(scene.phong, "input"), nullptr);
    EXPECT_EQ(unbound.ClearConnectionPoints() | unbound.Synchronize(), kOk);
}

// In COLLADA the material's connection points live in the object only: they can be added, removed
// and listed, but the element gets no parameters from them.
TEST(Networks, KeepConnectionsOutOfACOLLADAMaterialElement) {
    TestScene scene(1, 41, EFileFormat::kCOLLADA);
    CCOLLADATemplate element("material");
    CSLQELMaterial material(&scene, nullptr, &element);
    material.AddConnectionPoint()->SetName("surface");
    material.AddConnectionPoint()->SetName("shadow");

    EXPECT_EQ(material.RemoveConnectionPoint(0), kOk);
    EXPECT_EQ(material.Synchronize(), kOk);
    EXPECT_EQ(material.GetConnectionPointList()[0]->GetName(), "shadow");
    EXPECT_EQ(element.Params().GetCount(), 0);

    material.AddMaterialInfo();
    // The second call adds no second element. The wrap value set through its result turns up in
    // the one QEL_MaterialInfo child of the extra technique.
    material.AddMaterialInfo()->SetVWrap(CSLQELMaterialInfo::EWrapType{1});
    ASSERT_EQ(element.GetExtraTechnique()->Children().size(), 1u);
    EXPECT_EQ(element.FindExtraChild("QEL_MaterialInfo")->Params().Value("VWrap").AsInt(), 1);
}

}  // namespace
}  // namespace lanthorn
