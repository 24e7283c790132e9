// A scene in which shaders, images, FX operators, key shapes, actions and clips all refer to one another.
#include <gmock/gmock.h>

#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/geometry/qel_mesh.h"
#include "lanthorn/scene/geometry/qel_shape_animation.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::HasSubstr;
using testing::Not;

/// Every reference points forward: the material's entry, the shader connection, the FX connection, the clips and
/// the shape reference all name what the file holds further down.
constexpr std::string_view kLook = R"(
    DY_MaterialLibrary { 1,
        QEL_Material paint { 1, "RealTime", "effect",
            QEL_Shader effect { "Quillmere.DXFx2.1", 0, 1, 2, "file", "STRING", "paint.fx",
                "tex", "wood", "IMAGE", "base", "phong", "SHADER", }
            QEL_Shader phong { "Quillmere.material-phong.1", 0, 1, 0, "shiny", "FLOAT", 20, } } }
    DY_Model MDL-rig {
        QEL_Mixer { 0, 1, 0, 0, 0, 0,
            QEL_Track { 0, 0, 0,
                QEL_ActionClipContainer outer { 0, 10, "grin", 1, 1, 0, 0,
                    QEL_Track { 0, 0, 0,
                        QEL_ActionClip inner { 2, 5, "grin", 1, 0.5, 0, 0,
                            QEL_TimeControl { 0, 5, 0, 1, QEL_Extrapolation After { "CYCLES", 0, } } } } } }
            QEL_Action grin { 0, 10, 0,
                DY_FCurve { "1", "effects.blur.radius", "LINEAR", 1, 1, 2, 0, 1, 10, 3, }
                QEL_ShapeReference { "rig.face.polymsh.cls.Shape.smile", } }
            QEL_Action idle { 0, 10, 0, } }
        QEL_FxTree effects { 2,
            QEL_FxOperator blur { "blur", 0, 1, 1, "radius", "FLOAT", 1, "input", "FX_OPERATOR", "source", }
            QEL_FxOperator source { "image", 0, 0, 0, } }
        DY_Model MDL-face { QEL_Mesh { QEL_ShapeAnimation { "LINEAR", 2,
            QEL_Shape SHP-rest-0 { "INDEXED", QEL_SubComponentAttributeList rest { "POSITION", "FLOAT4", 0, } }
            QEL_Shape SHP-smile-1 { "INDEXED", QEL_SubComponentAttributeList smile { "POSITION", "FLOAT4", 0, } } } } } }
    QEL_ImageLibrary { 1, QEL_Image wood { "maps\\wood.pic", 4, 2, 3, 24, 0, 1, 0, 1, 24, 1, 1, 1,
        QEL_ImageFX { 0, 1, 1, 0, 2, 1, 0, 0, 1, 1, 0, 1, 0, 0, }
        QEL_TimeControl { 1, 1, 0, 1, } } })";

// Gathers the objects of a loaded kLook scene that the checks start from. The constructor
// dereferences its lookups unchecked, so it fits only scenes that still have the material, mixer,
// tree and face mesh. The references are into the scene, which must outlive the Look.
struct Look {
    explicit Look(TestScene& loaded)
        : scene(loaded),
          material(dynamic_cast<CSLQELMaterial&>(*scene.GetMaterialLibrary()->FindMaterial("paint"))),
          mixer(*scene.Model("rig").Mixer()),
          tree(*scene.Model("rig").FindFXTree("effects")),
          keys(*scene.PrimitiveOf<CSLQELMesh>("face").ShapeAnimation()) {}

    // Looks the shader up anew on each call, so after a removal it does not hand out an old
    // pointer.
    CSLQELShader* Shader(TextView name) const { return material.FindShader(name); }
    // The index follows the order of the connections in the shader: 0 is the image, 1 the phong
    // shader, and 2 the one that a test adds later.
    CSLShaderConnectionPoint& Input(int index) const { return *Shader("effect")->GetConnectionPointList()[index]; }
    CSLActionClip& Outer() const { return *mixer.GetTrackList()[0]->GetActionClipList()[0]; }
    CSLActionClip& Inner() const {
        // The cast throws if the outer clip was loaded as a plain clip and not as a container.
        return *dynamic_cast<CSLActionClipContainer&>(Outer()).GetTrackList()[0]->GetActionClipList()[0];
    }
    CSLFXOperatorConnection& FXInput() const { return *tree.FindFXOperator("blur")->GetConnectionList()[0]; }

    // The scene is declared first because the initializers of the other members read it.
    TestScene& scene;
    CSLQELMaterial& material;
    CSLMixer& mixer;
    CSLFXTree& tree;
    CSLQELShapeAnimation& keys;
};

// Follows each link of kLook from the referring object to its target. It is used on the first
// scene and on reread ones alike, so it compares objects within one scene and never across two. It
// also evaluates a curve, which changes the scene.
void ExpectLinked(TestScene& scene) {
    const Look look(scene);
    EXPECT_EQ(look.material.GetConnectionPointList()[0]->GetShader(), look.Shader("effect"));
    EXPECT_EQ(look.Input(0).GetImage(), "wood");
    EXPECT_EQ(look.Input(1).GetShader(), look.Shader("phong"));
    EXPECT_EQ(look.material.ParameterFromName("effect.phong.shiny")->GetFloatValue(), 20);

    // An image connection gives a name where a shader connection gives a pointer, so the image has
    // to be found through the library.
    const CSLImage& wood = *scene.GetImageLibrary()->FindImage(look.Input(0).GetImage());
    // The scene text is a raw string, so its two backslashes reach the parser as they stand and
    // are read as one.
    EXPECT_EQ(wood.GetSourceFile(), R"(maps\wood.pic)");
    EXPECT_EQ(wood.GetImageFX()->GetRadius(), 2);
    EXPECT_EQ(wood.GetTimeControl()->GetIn(), 1);

    EXPECT_EQ(look.FXInput().GetOperator(), look.tree.FindFXOperator("source"));

    CSLAction* grin = look.mixer.FindAction("grin");
    EXPECT_EQ(look.Outer().GetAction(), grin);
    EXPECT_EQ(look.Inner().GetAction(), grin);
    EXPECT_EQ(look.Inner().GetWeight(), 0.5f);
    // The argument true asks for the extrapolation after the clip, which the text gives as After.
    EXPECT_EQ(look.Inner().GetTimeControlList()[0]->GetExtrapolation(true)->GetExtrapolationType(),
              CSLExtrapolation::EExtrapolationType::kCycles);
    // Shape 1 is the one whose position list is called smile, the last part of the reference's
    // path.
    EXPECT_EQ(grin->GetShapeReference()->GetShape(), look.keys.GetShapeList()[1]);
    // Both clips play grin; the nested one is expected here, not the container around it.
    EXPECT_EQ(CSLQELShapeAnimation::FindActionClip(look.keys.GetShapeList()[1]), &look.Inner());

    // The action's curve reaches the operator's value through the tree.
    CSLActionFCurve& curve = *grin->GetAnimationList()[0];
    // The curve carries only a path, so the parameter is looked up from the model and attached by
    // hand before evaluating.
    curve.SetParameter(scene.Model("rig").ParameterFromName(curve.GetParameterQELPath()));
    ASSERT_NE(curve.GetParameter(), nullptr);
    curve.Evaluate(5);
    // The file stores a radius of 1. Time 5 is halfway between the keys (0, 1) and (10, 3), so a
    // value of 2 shows that the curve wrote to the operator.
    EXPECT_EQ(look.tree.FindFXOperator("blur")->GetParameterList()[0]->GetFloatValue(), 2);
}

TEST(AnimatedLook, LoadsWithForwardReferencesAndSurvivesBothEncodings) {
    TestScene scene(6, 0, kLook);
    EXPECT_THAT(scene.warnings, testing::IsEmpty());
    // Both encodings are taken before ExpectLinked, whose curve evaluation changes the radius from
    // 1 to 2 and would show up in the output.
    const std::string written = scene.Written();
    const std::string binary = scene.Written(EFileFormat::kBinary);
    ExpectLinked(scene);
    for (const std::string& bytes : {written, binary}) {
        TestScene reread(bytes);
        // The comparison comes before ExpectLinked for the same reason. The scene read from binary
        // must also give the same text as the original.
        EXPECT_EQ(reread.Written(), written);
        ExpectLinked(reread);
    }
}

TEST(AnimatedLook, LosesWhatIsRemovedAndKeepsWhatIsAdded) {
    TestScene scene(6, 0, kLook);
    Look look(scene);

    // New parts, each connected to an existing one.
    CSLQELShader& toon = *look.material.AddShader();
    toon.SetName("toon");
    // The new connection is appended, so it becomes input 2 and leaves the indices of the first
    // two alone.
    look.Shader("effect")->ConnectToShader(&toon, "outline");
    CSLAction& blink = *look.mixer.AddAction();
    blink.SetName("blink");
    // The track already holds the container, so the new clip is number 1 on it.
    look.mixer.GetTrackList()[0]->AddActionClip()->ConnectAction(&blink);
    CSLQELShape& wink = *look.keys.AppendShape();
    wink.SetName("wink");
    // The position list needs the name as well, since a reference is matched to a shape by it when
    // the scene is read again.
    wink.AddVertexPositionList()->SetName("wink");
    blink.AddShapeReference()->SetReference("rig.face.polymsh.cls.Shape.wink");
    blink.GetShapeReference()->ConnectShape(&wink);

    // Removed parts, each referred to by another.
    ASSERT_EQ(look.material.RemoveShader(look.Shader("phong")), kOk);
    ASSERT_EQ(look.tree.RemoveFXOperator(look.tree.FindFXOperator("source")), kOk);
    // Index 1 is smile. Removing it moves wink from 2 to 1, which is the number expected in the
    // written name and after rereading.
    ASSERT_EQ(look.keys.RemoveShape(1), kOk);
    CSLAction* grin = look.mixer.FindAction("grin");
    // The shape link is checked while grin is still in the mixer; the pointer is not used once the
    // action has been removed.
    EXPECT_EQ(grin->GetShapeReference()->GetShape(), nullptr);
    ASSERT_EQ(look.mixer.RemoveAction(grin), kOk);
    // The connections themselves stay in place and only lose their targets, so input 1 can still
    // be asked for.
    EXPECT_EQ(look.Input(1).GetShader(), nullptr);
    EXPECT_EQ(look.FXInput().GetOperator(), nullptr);
    EXPECT_EQ(look.Outer().GetAction(), nullptr);
    EXPECT_EQ(look.Inner().GetAction(), nullptr);

    const std::string written = Squeezed(scene.Written());
    // A connection to a removed shader or operator is written with an empty name but keeps its own
    // name and its kind.
    EXPECT_THAT(written, HasSubstr(R"("base","","SHADER", "outline","toon","SHADER",)"));
    EXPECT_THAT(written, HasSubstr(R"("input","FX_OPERATOR","",)"));
    // A clip behaves differently: it goes on writing the name of the action it has lost. Hence the
    // check below looks for the action's template and not for the bare word grin.
    EXPECT_THAT(written, HasSubstr(R"(outer { 0.000000, 10.000000, "grin",)"));
    EXPECT_THAT(written, HasSubstr(R"(QEL_Shape SHP-wink-1 {)"));
    EXPECT_THAT(written, Not(HasSubstr("phong")));
    EXPECT_THAT(written, Not(HasSubstr("QEL_Action grin")));

    TestScene reread(scene.Written());
    const Look again(reread);
    EXPECT_EQ(again.Input(2).GetShader(), again.Shader("toon"));
    // The empty name does not connect to anything on reading, and neither does the clip's name,
    // for which there is no longer an action.
    EXPECT_EQ(again.Input(1).GetShader(), nullptr);
    EXPECT_EQ(again.Outer().GetAction(), nullptr);
    CSLAction& reloaded = *again.mixer.FindAction("blink");
    EXPECT_EQ(again.mixer.GetTrackList()[0]->GetActionClipList()[1]->GetAction(), &reloaded);
    EXPECT_EQ(reloaded.GetShapeReference()->GetShape(), again.keys.GetShapeList()[1]);
    EXPECT_EQ(reread.Written(), scene.Written());
}

}  // namespace
}  // namespace lanthorn
