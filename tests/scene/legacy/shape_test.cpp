/*
 * Reads the shapes and shape animations of version 3 meshes, changes their arrays and compares the
 * text written afterwards. A shape is a counted series of groups, each opened by its size and a
 * semantic such as "POSITION", and its mode decides whether every value carries an index. The
 * shape class depends on the minor version, so the cases ask for the one that fits the scene they
 * load. Keys of an animation take their order from the number at the end of their names, not from
 * their place in the file.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/legacy/mesh.h"
#include "scene/round_trip.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::TestScene;
using test::WrittenValues;
using testing::ElementsAre;
using testing::HasSubstr;

/// A scene whose model "m" has a mesh with these children.
struct MeshScene : TestScene {
    // Wraps the children in a mesh that has no name of its own, so names that are missing in the
    // text are taken from model "m" when it is written.
    MeshScene(int minor, TextView children)
        : TestScene(3, minor, Join("DY_Model MDL-m { DY_Mesh { ", children, " } }")) {}

    CSLMesh& Mesh() const { return PrimitiveOf<CSLMesh>("m"); }
    template <typename T>
    T& Shape() const {
        // A cast to a reference throws when the shape is of another class, so a case cannot go on
        // with the wrong version's shape.
        return dynamic_cast<T&>(*Mesh().Shape());
    }
};

TEST(LegacyShape, ReadsTheArraysOfVersion30InAnyOrder) {
    // The groups come in an unusual order, and the position group holds two vectors where the
    // others hold one, so neither order nor size may be assumed.
    MeshScene scene(0, R"(DY_Shape SHP-box-ORG { 4 "ORDERED"
        1 "TEX_COORD_UV" 7 8  2 "POSITION" 1 2 3 4 5 6  1 "COLOR" 1 0 0 0.5  1 "NORMAL" 0 0 1 })");
    auto& shape = scene.Shape<CSLShape>();

    EXPECT_EQ(shape.GetName(), "box");
    ASSERT_EQ(shape.GetVertexPositionCount(), 2);
    EXPECT_EQ(shape.GetVertexPositionListPtr()[1], CDYBCVector3D(4, 5, 6));
    EXPECT_THAT(shape.GetNormalList()->Records(), ElementsAre(CDYBCVector3D(0, 0, 1)));
    EXPECT_THAT(shape.GetColorList()->Records(), ElementsAre(CDYBCVector4D(1, 0, 0, 0.5f)));
    EXPECT_THAT(shape.GetUVCoordList()->Records(), ElementsAre(CDYBCVector2D(7, 8)));
    // An ordered shape has no indexed lists. The two additions after this are refused because
    // colours and texture coordinates already exist.
    EXPECT_EQ(shape.GetIndexedVertexPositionList(), nullptr);
    EXPECT_EQ(shape.AddColorList(), nullptr);
    EXPECT_EQ(shape.AddUVCoordList(), nullptr);

    EXPECT_EQ(shape.RemoveColorList(), kOk);
    EXPECT_EQ(shape.RemoveColorList(), kNotFound);
    EXPECT_EQ(shape.RemoveUVCoordList(), kOk);
    // The list is live: a vector added here appears in the output, where the group's size has gone
    // from 1 to 2.
    shape.GetNormalList()->Add({0, 1, 0});
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"(DY_Mesh MSH-m { DY_Shape SHP-box-ORG { 2 "ORDERED" )"
                                                R"(2 "POSITION" 1 2 3 4 5 6 2 "NORMAL" 0 0 1 0 1 0 })"));
}

TEST(LegacyShape, AddsArraysOfItsOwnModeInTheUsualOrder) {
    MeshScene scene(0, R"(DY_Shape { 2 "INDEXED" 1 "POSITION" 9 1 2 3  1 "NORMAL" 9 0 1 0 })");
    auto& shape = scene.Shape<CSLShape>();

    // In an indexed shape each value follows its index, so "9 1 2 3" is index 9 with the vector 1
    // 2 3. The ordered getters and adders do not apply and return null.
    EXPECT_EQ(shape.GetIndexedVertexPositionListPtr()->index, 9);
    EXPECT_EQ(shape.GetIndexedVertexPositionListPtr()->value, CDYBCVector3D(1, 2, 3));
    EXPECT_EQ(shape.GetVertexPositionListPtr(), nullptr);
    EXPECT_EQ(shape.AddColorList(), nullptr);
    EXPECT_EQ(shape.AddUVCoordList(), nullptr);

    // Texture coordinates are added before the colours but written after them.
    shape.AddIndexedUVCoordList()->Add({4, {5, 6}});
    shape.AddIndexedColorList()->Add({7, {1, 0, 0, 1}});
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"(SHP-m-ORG { 4 "INDEXED" 1 "POSITION" 9 1 2 3 1 "NORMAL" 9 0 1 0 )"
                                                R"(1 "COLOR" 7 1 0 0 1 1 "TEX_COORD_UV" 4 5 6 })"));
}

TEST(LegacyShape, KeepsUnknownGroupsAndTakesNoSetNameForASemantic) {
    // From minor version 50 a texture group also names its texture space. Those names are chosen
    // to look like semantics, so a search that matched any text would take "COLOR" for a colour
    // group.
    MeshScene scene(50, R"(DY_Shape { 4 "ORDERED"  1 "TEX_COORD_UV0" "COLOR" 1 2  1 "POSITION" 3 4 5
        1 "TEX_COORD_UV2" "TEX_COORD_UV1" 6 7  2 "WEIGHT" 8 9 })");
    auto& shape = scene.Shape<CSLShape_35>();

    EXPECT_EQ(shape.GetColorList(), nullptr);
    // Sets are counted from 0 without gaps. Set 1 is missing, so the group for set 2 is not
    // counted, though it is kept and written.
    ASSERT_EQ(shape.GetUVCoordArrayCount(), 1);
    EXPECT_EQ(shape.GetUVCoordArrays()[0]->GetTextureSpace(), "COLOR");
    EXPECT_EQ(*shape.GetUVCoordArrays()[0]->GetUVCoordListPtr(), CDYBCVector2D(1, 2));

    shape.AddColorList()->Add({1, 1, 1, 1});
    // The new set takes the first free number, 1, although its group is written after set 2 and
    // "WEIGHT". Four groups and two new ones make the 6 in the text.
    CSLUVCoordArray* set = shape.AddUVCoordArray();
    set->SetTextureSpace("decal");
    set->GetUVCoordList()->Add({10, 11});
    EXPECT_THAT(WrittenValues(scene),
                HasSubstr(R"({ 6 "ORDERED" 1 "TEX_COORD_UV0" "COLOR" 1 2 1 "COLOR" 1 1 1 1 1 "POSITION" 3 4 5 )"
                          R"(1 "TEX_COORD_UV2" "TEX_COORD_UV1" 6 7 2 "WEIGHT" 8 9 1 "TEX_COORD_UV1" "decal" 10 11 })"));

    EXPECT_EQ(shape.RemoveColorList(), kOk);
    EXPECT_EQ(shape.ClearUVCoordArrays(), kOk);
    EXPECT_EQ(shape.RemoveUVCoordArray(), kNotFound);
    // Clearing an empty shape succeeds, whereas removing a single set reports kNotFound.
    EXPECT_EQ(shape.ClearUVCoordArrays(), kOk);
    // Colours and sets 0 and 1 are gone, which leaves three groups, among them the uncounted set 2
    // and the unknown "WEIGHT".
    EXPECT_THAT(
        WrittenValues(scene),
        HasSubstr(R"({ 3 "ORDERED" 1 "POSITION" 3 4 5 1 "TEX_COORD_UV2" "TEX_COORD_UV1" 6 7 2 "WEIGHT" 8 9 })"));
}

TEST(LegacyShape, FailsToRemoveAGroupThatLostItsSemantic) {
    MeshScene scene(50, R"(DY_Shape { 2 "ORDERED" 0 "COLOR" 0 "TEX_COORD_UV0" "space" })");
    auto& shape = scene.Shape<CSLShape_35>();
    // Overwrites the semantics in the template behind the shape's back, so the shape still holds
    // arrays whose groups can no longer be found by name.
    shape.Template()->Params().Find("COLOR")->GetValue().SetText("other");
    shape.Template()->Params().Find("TEX_COORD_UV0")->GetValue().SetText("other");
    const test::TraceCapture trace;

    EXPECT_EQ(shape.RemoveColorList(), kFailed);
    // The array is given up even though its group could not be removed.
    EXPECT_EQ(shape.GetColorList(), nullptr);
    EXPECT_EQ(shape.ClearUVCoordArrays(), kFailed);
    // The comparison is exact: the failed removal of the colours adds no line of its own.
    EXPECT_EQ(trace.Text(), "ERROR : CSLShape_35::RemoveUVCoordArray\n");
}

TEST(LegacyShape, GetsAModeAndPositionsAndIsWrittenWithOnePrefix) {
    // The prefix is taken off together with a numeric ending, so "SHP-a-b-3" becomes "a-b", while
    // "SHP-cube" has no such ending and keeps its prefix in the name. Writing adds the prefix
    // where it is absent, never twice. An empty name is replaced by that of the model.
    const struct {
        const char* read;
        const char* name;
        const char* written;
    } cases[] = {
        {"SHP-a-b-3", "a-b", "SHP-a-b-ORG"},
        {"SHP-cube", "SHP-cube", "SHP-cube-ORG"},
        {"cube", "cube", "SHP-cube-ORG"},
        {"SHP--1", "", "SHP-m-ORG"},
    };
    for (const auto& each : cases) {
        // Lower case "indexed" is not taken as a mode here: the shape is written as "ORDERED" and
        // gains an empty position group.
        MeshScene scene(60, Join("DY_Shape ", each.read, R"( { 0 "indexed" })"));
        EXPECT_EQ(scene.Mesh().Shape()->GetName(), each.name);
        EXPECT_THAT(WrittenValues(scene), HasSubstr(Join(each.written, R"( { 1 "ORDERED" 0 "POSITION" })")));
    }
}

TEST(LegacyShape, IsReportedWhenMisplacedInVersion30Only) {
    constexpr std::string_view kBody =
        R"(DY_Model MDL-m { DY_Shape { 0 "ORDERED" } DY_ShapeAnimation { "LINEAR" 0 } })";

    EXPECT_THAT(TestScene(3, 0, kBody).warnings,
                ElementsAre("DY_Shape is not nested properly.", "DY_ShapeAnimation is not nested properly."));
    // The same text is loaded as version 3.50, where a shape directly below a model draws no
    // warning but a shape animation still does.
    EXPECT_THAT(TestScene(3, 50, kBody).warnings, ElementsAre("DY_ShapeAnimation is not nested properly."));
}

TEST(LegacyShapeAnimation, FillsTheKeysAndTheCurveThatTheFileLeftOut) {
    for (const auto& [minor, shapeType] : {std::pair{0, ETemplateType::kShape}, {50, ETemplateType::kShape35}}) {
        // The stated count of 9 is not relied on. Keys 2 and 0 are used, the second shape numbered
        // 2 is passed over, and so are the huge number and the shape without one. Key 1 is missing
        // and has to be made, which gives three keys.
        MeshScene scene(minor, R"(DY_ShapeAnimation SHPANIM-talk { "SPLINE" 9
            DY_Shape SHP-open-2 { 1 "INDEXED" 1 "POSITION" 5 1 2 3 }  DY_Shape SHP-shut-0 { 0 "INDEXED" }
            DY_Shape SHP-taken-2 { 0 "INDEXED" }  DY_Shape SHP-far-2000000000 { 0 "INDEXED" }
            DY_Shape { 0 "INDEXED" } })");
        const CSLShapeAnimation& animation = *scene.Mesh().ShapeAnimation();
        const auto keys = animation.GetShapeList();

        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(keys[0]->GetName(), "shut");
        EXPECT_EQ(keys[1]->Type(), shapeType);
        // The key that was filled in has the animation's mode and an empty position list, so it
        // can be used like the others.
        EXPECT_NE(keys[1]->GetIndexedVertexPositionList(), nullptr);
        EXPECT_EQ(keys[2]->GetIndexedVertexPositionListPtr()->index, 5);
        EXPECT_EQ(animation.GetFCurve()->GetFCurveType(), EFCurveType::kShapeAnimation);

        const std::string written = WrittenValues(scene);
        // "SPLINE" is written as "CUBIC", and the key numbered 2 still comes first, as in the
        // file.
        EXPECT_THAT(written, HasSubstr(R"(SHPANIM-talk { "CUBIC" 3 DY_Shape SHP-open-2 {)"));
        EXPECT_THAT(written, HasSubstr(R"("SHPANIM-1" "CUBIC")"));
        EXPECT_THAT(written, HasSubstr(R"(SHP-m-1 { 1 "INDEXED" 0 "POSITION" })"));
    }
}

TEST(LegacyShapeAnimation, IsBuiltInCodeAndRenumbersItsKeys) {
    MeshScene scene(60, "");
    CSLShapeAnimation* animation = scene.Mesh().AddShapeAnimation(EFCurveInterpolationType::kLinear);
    EXPECT_EQ(scene.Mesh().AddShapeAnimation(EFCurveInterpolationType::kLinear), nullptr);
    animation->AppendShape()->SetName("gone");
    animation->AppendShape()->SetName("last");
    // The keys are now "gone", "first" and "last". Removing index 0 renumbers the others to 0 and
    // 1.
    animation->InsertShape(1)->SetName("first");
    animation->RemoveShape(0);

    // "last" is still written before "first": inserting does not reorder the templates, and the
    // number in each name carries the order.
    EXPECT_THAT(WrittenValues(scene), testing::ContainsRegex(R"(SHPANIM-m \{ "LINEAR" 2 .*SHP-last-1 .*SHP-first-0 )"));
    EXPECT_EQ(scene.Mesh().RemoveShapeAnimation(), kOk);
    EXPECT_EQ(scene.Mesh().RemoveShapeAnimation(), kNotFound);
    EXPECT_THAT(scene.Written(), testing::Not(HasSubstr("DY_ShapeAnimation")));
}

}  // namespace
}  // namespace lanthorn
