/*
 * Loads small scenes from text and checks the objects that come out: which model a stored name
 * refers to, where models inside frames end up, and what happens to duplicate or missing elements.
 * References are resolved by name after loading, so they may point forward, and a qualified name
 * wins over a bare one. Several tests write the scene and load it again, because the names written
 * have to lead back to the same models.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/globals/conventions.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/model/visibility.h"
#include "scene/round_trip.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::HasSubstr;

// Copies the names, so the list stays valid when the scene passed in is a temporary.
std::vector<std::string> ModelNames(const CSLScene& scene) {
    std::vector<std::string> names;
    for (const CSLModel* model : scene.Root()->Descendants()) names.emplace_back(model->GetName());
    return names;
}

// Two models are called hand. The prefix in "MDL-right.hand" picks the second, while the bare
// "hand" of the instance takes the first in depth, below left. A deformer that doesn't exist
// leaves its envelope in place, without a target and with an empty name when written.
TEST(SceneLoad, ResolvesForwardReferencesByQualifiedThenBareName) {
    TestScene scene(6, 0, R"(
        DY_EnvelopeList { 2,
            DY_Envelope { "MDL-skin", "MDL-right.hand", 2, 0, 25, 1, 75, }
            DY_Envelope { "MDL-skin", "MDL-missing", 0, } }
        DY_Model MDL-copy { DY_Instance { "hand", } }
        DY_Model MDL-skin { }
        DY_Model MDL-body {
            DY_Model MDL-left { DY_Model MDL-hand { } }
            DY_Model MDL-right { DY_Model MDL-hand { } } })");

    const auto envelopes = scene.Model("skin").GetEnvelopeList();
    ASSERT_EQ(envelopes.size(), 2u);
    EXPECT_EQ(envelopes[0]->GetDeformer(), scene.Model("right").GetChildrenList()[0]);
    ASSERT_EQ(envelopes[0]->GetVertexWeightCount(), 2);
    EXPECT_EQ(envelopes[0]->GetVertexWeightListPtr()[1].weight, 75);
    EXPECT_EQ(envelopes[1]->GetDeformer(), nullptr);
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("copy").GetReference(), scene.Model("left").GetChildrenList()[0]);

    // Written, read and written again, it comes out the same.
    const std::string written = test::WrittenValues(scene);
    EXPECT_THAT(written, HasSubstr(R"("MDL-skin" "MDL-right.hand" 2 0 25 1 75)"));
    EXPECT_THAT(written, HasSubstr(R"("MDL-skin" "" 0)"));
}

// The x below p is read first, but its qualified name is "p.x". The top-level model's qualified
// name is plain "x", so it matches exactly and wins. No qualified name equals "y", so the bare
// name decides.
TEST(SceneLoad, PrefersAQualifiedNameToTheSameBareNameOfAModelReadBefore) {
    const TestScene scene(6, 0, R"(
        DY_Model MDL-top { DY_Model MDL-p { DY_Model MDL-x { } DY_Model MDL-y { } } }
        DY_Model MDL-x { }
        DY_Model MDL-first { DY_Instance { "x", } }
        DY_Model MDL-second { DY_Instance { "y", } })");

    const CSLModel* topLevel = scene.Root()->GetChildrenList()[1];
    ASSERT_EQ(topLevel->GetName(), "x");
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("first").GetReference(), topLevel);
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("second").GetReference(), &scene.Model("y"));
}

TEST(SceneLoad, FindsAgainTheQualifiedNamesThatItWrites) {
    TestScene scene(6, 0, R"(
        DY_EnvelopeList { 2, DY_Envelope { "MDL-top", "MDL-lamp", 0, } DY_Envelope { "MDL-top", "MDL-hand", 0, } }
        DY_Model MDL-top { DY_Model MDL-rig {
            DY_Light lamp { 0, 1 1 1, 0 0 0 }
            DY_Model MDL-arm { DY_Model MDL-hand { } DY_Null { } } } })");
    const TestScene again(scene.Written());

    const auto envelopes = again.EnvelopeList()->GetEnvelopeList();
    // arm holds a null object and is passed over as a prefix, so the hand is written as "rig.hand"
    // and not "arm.hand".
    EXPECT_EQ(envelopes[0]->StoredDeformerName(), "rig.lamp");
    EXPECT_EQ(envelopes[0]->GetDeformer(), &again.Model("lamp"));
    EXPECT_EQ(envelopes[1]->StoredDeformerName(), "rig.hand");
    EXPECT_EQ(envelopes[1]->GetDeformer(), &again.Model("hand"));
}

// The models of a frame move up to the frame's own parent, and a frame at the top level leaves
// them without a parent template. Three in a row show that none is skipped or read twice as they
// leave the frame.
TEST(SceneLoad, ReadsEachModelOfAFrameOnce) {
    TestScene scene(6, 0, R"(
        DY_Model MDL-top { Frame f { DY_Model MDL-a { } DY_Model MDL-b { } DY_Model MDL-c { } } }
        Frame g { DY_Model MDL-d { } DY_Model MDL-e { } })");

    EXPECT_THAT(ModelNames(scene), ElementsAre("top", "a", "b", "c", "d", "e"));
    EXPECT_EQ(scene.Model("b").Template()->GetParent(), scene.Model("top").Template());
    EXPECT_EQ(scene.Model("e").Template()->GetParent(), nullptr);
    EXPECT_EQ(ModelNames(TestScene(scene.Written())), ModelNames(scene));
    test::WrittenValues(scene);
}

TEST(SceneLoad, KeepsTheFirstOfDuplicatesAndMakesWhatIsMissing) {
    TestScene scene(3, 0, "DY_Angle { 1, } DY_Angle { 0, } DY_Model MDL-m { }");

    // The second DY_Angle is ignored with a warning. The visibility and the scene's frame range
    // and rate aren't in the text and get default values.
    EXPECT_THAT(scene.warnings, ElementsAre("DY_Angle already defined."));
    EXPECT_EQ(scene.Angle()->GetAngleType(), CSLAngle::EAngleType{1});
    EXPECT_TRUE(scene.Model("m").Visibility()->GetVisibility());
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("FRAMES", 1.000000, 100.000000, 29.970030,)"));
}

// The null object inside the instance takes the instance's place as the primitive of m, while the
// instance's own children are still being read. The property set behind it makes the loader go on
// from there.
TEST(SceneLoad, SurvivesAnObjectDisplacedByItsOwnChild) {
    TestScene scene(6, 0, R"(DY_Model MDL-m { DY_Instance { "m", DY_Null { } QEL_CustomPSet s { "NODE", "", 0, } } })");

    EXPECT_EQ(scene.Model("m").GetPrimitiveType(), ETemplateType::kNull);
}

}  // namespace
}  // namespace lanthorn
