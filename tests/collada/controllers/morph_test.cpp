/*
 * Checks how morph controllers become key shapes on a mesh and how key shapes become morph targets
 * again. Most scenarios load or build a scene, change its shape animation, write it, and inspect
 * the result by XPath, by pycollada or by loading it anew. In memory a key shape holds offsets
 * from the mesh's own shape, while a target in the document holds whole positions unless the morph
 * is relative. Much of what is tested is the conversion between the two, and what happens to
 * controllers and geometries that several nodes share.
 */
#include <gmock/gmock.h>

#include "collada/controllers/controller_fixtures.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr auto kLinear = EFCurveInterpolationType::kLinear;

// Throws when there is none, so a test fails with the model's name instead of going through a null
// pointer.
CSLQELShapeAnimation& AnimationOf(const TestDocument& scene, TextView model) {
    CSLQELShapeAnimation* animation = scene.PrimitiveOf<CSLQELMesh>(model).ShapeAnimation();
    if (!animation) throw std::runtime_error(Join("no shape animation on ", model));
    return *animation;
}

// The span looks into the shape's own array: tests assign through it to edit a shape in place. It
// must not be kept across a resize or the removal of the list.
std::span<float> PositionsOf(const CSLQELShape* shape) {
    return shape->GetVertexPositionList()->GetAttributeArray().Records();
}

/// The positions of each key shape, one after the other.
std::vector<float> Keys(const TestDocument& scene, TextView model) {
    std::vector<float> floats;
    for (const CSLQELShape* key : AnimationOf(scene, model).GetShapeList()) {
        std::ranges::copy(PositionsOf(key), std::back_inserter(floats));
    }
    return floats;
}

// Takes four floats per moved vertex, its index and then the offset, so {1, 0, 7, 0} lifts vertex
// 1 by 7 along Y. The list's name ends up as the name of the target geometry.
void AddKey(CSLQELShapeAnimation& animation, TextView name, const std::vector<float>& indexedOffsets) {
    CSLQELShape::AttributeList& list = *animation.AppendShape()->AddVertexPositionList();
    list.SetName(name);
    SetFloats(list, indexedOffsets);
}

// Target minus base: (1, 2, 3) - (1, 0, 0) = (0, 2, 3) for corner 0 of the first, and (0, 0, -4) -
// (0, 0, 1) = (0, 0, -5) for corner 2 of the second.
const std::vector<float> kSmileAndFrown = {0, 2, 3, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, -5};

TEST(Morph, TargetsAreReadAsOffsetsAndStayAsTheyAre) {
    // One target names no geometry and another is written with a "#". The first gives no key shape
    // but has to stay in the list, or the weights behind it would shift.
    TestDocument scene(ControllerDocument(MorphText("smile missing #frown"), NodeText("face", "morph")));
    EXPECT_EQ(scene.Model("face").Fix(), kOk);
    EXPECT_EQ(Keys(scene, "face"), kSmileAndFrown);
    EXPECT_EQ(AnimationOf(scene, "face").GetShapeList()[0]->GetVertexPositionList()->GetName(), "Smile");

    const std::string document = ExpectStableDocument(scene);
    // The answer starts with 3 geometries and 1 name, so writing has added neither a copy of a
    // target nor a name.
    EXPECT_EQ(Ask(document, R"(concat(count(//geometry), count(//@name[parent::geometry]), //IDREF_array))"),
              "31smile missing #frown");
    EXPECT_EQ(Keys(scene, "face"), kSmileAndFrown);
    ASSERT_EQ(scene.Read(), kOk);
    EXPECT_EQ(Keys(scene, "face"), kSmileAndFrown);
}

TEST(Morph, BuiltKeyShapesBecomeWholeTargetsOnce) {
    TestDocument scene;
    for (const char* name : {"face", "mask"}) {
        CSLQELMesh& mesh = *PrimitiveAs<CSLQELMesh>(&AddTriangle(*scene.Root(), name));
        // Only the first group counts: it takes corner 2 from (0, 0, 1) to (0.5, 0, 1). The
        // indexes 3 and -1 lie outside the triangle and must leave no trace.
        AddKey(*mesh.AddShapeAnimation(kLinear), "wide", {2, 0.5f, 0, 0, /**/ 3, 9, 9, 9, /**/ -1, 9, 9, 9});
        // A key without a position list moves nothing, so its target is a nameless copy of the
        // base.
        mesh.ShapeAnimation()->AppendShape();
        // A mesh has one shape animation at most; a second request gives null and leaves the first
        // in place.
        EXPECT_EQ(mesh.AddShapeAnimation(kLinear), nullptr);
    }
    auto& key = dynamic_cast<CSLCOLLADAShape&>(*AnimationOf(scene, "face").GetShapeList()[1]);
    EXPECT_EQ(key.GetName(), "geometries_2");
    EXPECT_EQ(key.GetMesh()->QELShape(), &key);
    // Unlike AppendShape, this adds no target: the document below still has two for each mesh,
    // which with the two bases makes six geometries.
    AnimationOf(scene, "face").AddShape();

    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(
        AskPyCollada(document, R"(
print(len(doc.geometries))
for morph in doc.controllers:
    print(morph.id, morph.source_geometry.id)
    for target, weight in morph.target_list:
        print(target.id, repr(target.name), weight, target.sourceById[target.id + '-Pos'].data[2].tolist())
)"),
        "6\ncontrollers_0 geometries_0\ngeometries_1 'wide' 0.0 [0.5, 0.0, 1.0]\ngeometries_2 '' 0.0 [0.0, 0.0, 1.0]\n"
        "controllers_1 geometries_3\ngeometries_4 'wide' 0.0 [0.5, 0.0, 1.0]\ngeometries_5 '' 0.0 [0.0, 0.0, 1.0]\n");
    EXPECT_EQ(Ask(document, "concat(//morph/@method, //instance_controller/@url)"), "NORMALIZED#controllers_0");
}

TEST(Morph, EditsOfLoadedKeyShapesReachTheDocument) {
    TestDocument scene(ControllerDocument(MorphText(), NodeText("face", "morph")));
    CSLQELShapeAnimation& animation = AnimationOf(scene, "face");
    // The keys behind the removed one move up, so "frown" is at index 0 from here on.
    animation.RemoveShape(0);
    PositionsOf(animation.GetShapeList()[0])[3] = 6;
    animation.GetShapeList()[0]->GetVertexPositionList()->SetName("Frown");
    AddKey(animation, "new", {1, 0, 7, 0});
    // Moving the base must carry the whole targets along. The offsets read back below are the same
    // as without this line.
    PositionsOf(scene.PrimitiveOf<CSLQELMesh>("face").QELShape())[0] = 100;

    const std::string document = ExpectStableDocument(scene);
    EXPECT_THAT(Keys(TestDocument(document), "face"),
                ElementsAre(0, 0, 0, 6, 0, 0, 0, 0, -5, 0, 0, 0, 0, 7, 0, 0, 0, 0));
    // The weight 0.25 stays with "frown" although it is now the first target, and the key made
    // here starts at 0.
    EXPECT_EQ(Ask(document,
                  R"(concat(//IDREF_array, //source[@id="morph-weights"]/float_array, //geometry[@id="frown"]/@name))"),
              "frown geometries_00.25 0 Frown");
    EXPECT_THAT(document, Not(HasSubstr("smile")));

    CSLQELShape& frown = *animation.GetShapeList()[0];
    frown.RemoveVertexPositionList();
    // A loaded key takes three floats for each corner in order, without the indexes that AddKey
    // writes.
    SetFloats(*frown.AddVertexPositionList(), {1, 1, 1, 2, 2, 2, 3, 3, 3});
    animation.RemoveShape(1);
    EXPECT_THAT(Keys(TestDocument(ExpectStableDocument(scene)), "face"), ElementsAre(1, 1, 1, 2, 2, 2, 3, 3, 3));
}

TEST(Morph, ASharedSkinOverAMorphComesApartLinkByLink) {
    const std::string shownTarget = R"(<node id="shown"><instance_geometry url="#smile"/></node>)";
    TestDocument scene(ControllerDocument(SkinText{.source = "#morph"}.Text() + MorphText(),
                                          NodeText("a", "skin") + NodeText("b", "skin") + shownTarget));
    // Both nodes share one skin, which lies over one morph. An unedited scene keeps that chain.
    EXPECT_EQ(Ask(ExpectStableDocument(scene), "count(//controller)"), "2");

    // Index 1 is "frown" only as long as "smile" is still in the list, so this edit comes before
    // the removal.
    PositionsOf(AnimationOf(scene, "a").GetShapeList()[1])[0] = 4;
    AnimationOf(scene, "a").RemoveShape(0);
    TestDocument loaded(ExpectStableDocument(scene));
    EXPECT_THAT(Keys(loaded, "a"), ElementsAre(4, 0, 0, 0, 0, 0, 0, 0, -5));
    EXPECT_EQ(AnimationOf(loaded, "b").GetShapeCount(), 2);
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(Envelopes(loaded.Model(name)), "hip 100 25 0; foot 0 75 100") << name;
        // Taken from the first scene, not from the loaded one, to see what is left of the chain
        // without its morphs.
        EXPECT_EQ(scene.PrimitiveOf<CSLQELMesh>(name).RemoveShapeAnimation(), kOk);
    }

    const std::string document = ExpectStableDocument(scene);
    // No morph is left and both skins point straight at "tri". There are two of them because the
    // edit of "a" gave it a skin of its own.
    EXPECT_EQ(Ask(document, R"(concat(count(//morph), count(//skin[@source="#tri"]), count(//controller)))"), "022");
    EXPECT_THAT(document, AllOf(HasSubstr(R"(<geometry id="smile")"), Not(HasSubstr("frown"))));
}

TEST(Morph, RemovingAListTakesNoSourceFromThoseThatShareTheTarget) {
    const std::string document =
        ControllerDocument(MorphText(), NodeText("a", "morph") + NodeText("b", "morph") +
                                            R"(<node id="shown"><instance_geometry url="#smile"/></node>)");
    // The target is reached from both sides, as a key shape of the morph and as the geometry that
    // "shown" displays.
    for (const bool throughKey : {true, false}) {
        SCOPED_TRACE(throughKey);
        TestDocument scene(document);
        CSLQELShape* key = AnimationOf(scene, "a").GetShapeList()[0];
        CSLQELShape* shown = scene.PrimitiveOf<CSLQELMesh>("shown").QELShape();
        CSLQELShape& edited = throughKey ? *key : *shown;
        ASSERT_EQ(edited.RemoveVertexPositionList(), kOk);
        if (throughKey) {
            EXPECT_THAT(PositionsOf(shown), ElementsAre(1, 2, 3, 0, 1, 0, 0, 0, 1));
        }
        EXPECT_EQ(Keys(TestDocument(ExpectStableDocument(scene)), "b"), kSmileAndFrown);

        SetFloats(*edited.AddVertexPositionList(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
        const TestDocument again(scene.Written());
        // Through the key the new floats are offsets, so corner 0 gets x = 1 + 1 = 2. Through the
        // geometry they are positions and x stays 1.
        EXPECT_EQ(PositionsOf(again.PrimitiveOf<CSLQELMesh>("shown").QELShape())[0], throughKey ? 2 : 1);
    }
}

TEST(Morph, RelativeTargetsAreOffsetsAlready) {
    TestDocument scene(Replaced(ControllerDocument(MorphText("smile"), NodeText("face", "morph")), "<morph ",
                                R"(<morph method="RELATIVE" )"));
    // In a relative morph the targets do not depend on the base, so this move must not show in any
    // of the keys below.
    PositionsOf(scene.PrimitiveOf<CSLQELMesh>("face").QELShape())[0] = 100;
    AddKey(AnimationOf(scene, "face"), "new", {1, 0, 7, 0});
    EXPECT_THAT(Keys(TestDocument(ExpectStableDocument(scene)), "face"),
                ElementsAre(1, 2, 3, 0, 1, 0, 0, 0, 1, /**/ 0, 0, 0, 0, 7, 0, 0, 0, 0));
}

TEST(Morph, ChannelsOfItsWeightsFollowTheirTargetsAndGoWithIt) {
    // The raw string has a delimiter of its own because the text holds a parenthesis followed by a
    // quote, which would end a plain one. It closes with the tag it replaces, so the geometries
    // stay where they were.
    const std::string animations = R"x(<library_animations><animation><sampler id="sampler"/>
        <channel source="#sampler" target="morph-weights(0)"/><channel source="#sampler" target="morph-weights(1)">
        <extra id="frowning"/></channel></animation></library_animations><library_geometries>)x";
    TestDocument scene(
        Replaced(ControllerDocument(MorphText(), NodeText("face", "morph")), "<library_geometries>", animations));
    EXPECT_THAT(scene.Written(), HasSubstr("morph-weights(1)"));
    // The channel of weight 0 goes with its target. That of weight 1 is renumbered to 0 and keeps
    // its extra element.
    AnimationOf(scene, "face").RemoveShape(0);
    EXPECT_EQ(Ask(ExpectStableDocument(scene), "concat(count(//channel), //channel/@target, //channel/extra/@id)"),
              "1morph-weights(0)frowning");
    scene.PrimitiveOf<CSLQELMesh>("face").RemoveShapeAnimation();
    EXPECT_THAT(ExpectStableDocument(scene), AllOf(Not(HasSubstr("animation")), Not(HasSubstr("controller"))));
}

TEST(Morph, OverASkinTakesThatOnesGeometry) {
    TestDocument scene(
        ControllerDocument(SkinText().Text() + MorphText("smile frown", "#skin"), NodeText("face", "morph")));
    // The morph's source is a skin, so the base for the offsets is the geometry behind that skin.
    EXPECT_EQ(Keys(scene, "face"), kSmileAndFrown);
    EXPECT_EQ(Ask(ExpectStableDocument(scene), "//morph/@source"), "#skin");

    // A morph that is its own source leads to no geometry. Following it has to end, and the node
    // is left without a mesh.
    TestDocument looped(ControllerDocument(MorphText("smile", "#morph"), NodeText("face", "morph")));
    EXPECT_EQ(PrimitiveAs<CSLQELMesh>(&looped.Model("face")), nullptr);
}

TEST(Morph, ASkinnedMorphedAnimatedSceneLoadsBackEqual) {
    TestDocument scene;
    CSLModel& hip = AddBone(*scene.Root(), "hip");
    CSLModel& body = AddTriangle(*scene.Root(), "body");
    Animate(hip, "posy", 1, 3);
    Bind(body, hip, {{0, 100}, {1, 100}, {2, 100}});
    scene.Written();
    // The morph goes in below a skin that is written already.
    AddKey(*PrimitiveAs<CSLQELMesh>(&body)->AddShapeAnimation(kLinear), "tall", {1, 0, 2, 0});

    const std::string document = ExpectStableDocument(scene);
    // The chain runs from the node to the skin, on to the morph and then to the geometry, so the
    // skin's source had to change from the geometry to the morph.
    EXPECT_EQ(Ask(document, "concat(//instance_controller/@url, //skin/@source, //morph/@source)"),
              "#controllers_0#controllers_1#geometries_0");
    TestDocument loaded(document);
    EXPECT_EQ(Envelopes(loaded.Model("body")), "hip 100 100 100");
    EXPECT_THAT(Keys(loaded, "body"), ElementsAre(0, 0, 0, 0, 2, 0, 0, 0, 0));
    // Frame 5 is halfway along the curve from 1 to 3, so y is 2.
    loaded.Model("hip").QELTransform()->EvaluateFCurves(5);
    EXPECT_NEAR(loaded.Model("hip").QELTransform()->GetTranslation().y, 2, 1e-4);
}

TEST(Morph, ASmallDocumentCannotAskForHugeKeyShapes) {
    std::string corners, targets;
    // Some 160 KB of text would ask for 10,000 keys of 20,000 corners, or 600 million floats, if
    // each mention of the target were expanded. Opening the file still succeeds; it is the read
    // that has to refuse.
    for (int i = 0; i < 20'000; ++i) corners += "0 0 0 ";
    for (int i = 0; i < 10'000; ++i) targets += "big ";
    const std::string document =
        Replaced(ControllerDocument(MorphText(targets), NodeText("face", "morph")), "</library_geometries>",
                 TriangleGeometry("big", corners) + "</library_geometries>");
    CSLCOLLADAScene scene;
    const ScratchFolder folder;
    ASSERT_EQ(scene.Open(folder.Write("scene.dae", document)), kOk);
    EXPECT_EQ(scene.Read(), kFailed);
}

}  // namespace
}  // namespace lanthorn::test
