/*
 * Checks the shapes of a mesh and the shape animation that holds further shapes as keys. The
 * scenes are small texts wrapped in one model and mesh; a test edits them through the objects and
 * then looks at the slots, the written text or a reloaded copy. A key's slot comes from the number
 * at the end of its instance name, so naming, numbering and empty slots are tied together
 * throughout. The last tests cover the interpolation, where an animation may be nested, and the
 * search for the clip that plays a key.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/animation/track.h"
#include "lanthorn/scene/geometry/qel_mesh.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A scene whose model "m" has a mesh with that body.
class MeshScene : public TestScene {
public:
    // An empty body gives a mesh without parts, for tests that build everything by calls.
    explicit MeshScene(std::string_view body) : TestScene(6, 0, Join("DY_Model MDL-m { QEL_Mesh { ", body, " } }")) {}

    CSLQELMesh& Mesh() const { return PrimitiveOf<CSLQELMesh>("m"); }
};

/// "-" for an empty slot.
template <typename T>
std::vector<std::string> Names(PointerRange<T> objects) {
    std::vector<std::string> names;
    // An unnamed object gives "" and not "-", which tells a slot holding an unnamed shape from one
    // holding nothing.
    for (const T* object : objects) names.emplace_back(object ? object->GetName() : "-");
    return names;
}

// Prefix and suffix must both be there for either to be cut: SHP-cube and cube-3 stay whole. The
// cut is at the last hyphen, so SHP-a-b-3 gives a-b, and SHP--1 gives an empty name.
TEST(QELShape, TakesItsNameFromBetweenThePrefixAndTheLastSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"SHP-cube-3", "cube"}, {"SHP-a-b-3", "a-b"}, {"SHP--1", ""}, {"SHP-cube", "SHP-cube"}, {"cube-3", "cube-3"},
    };
    for (const auto& [instanceName, expected] : cases) {
        const MeshScene scene(Join("QEL_Shape ", instanceName, R"( { "ORDERED", })"));
        EXPECT_EQ(scene.Mesh().QELShape()->GetName(), expected) << instanceName;
    }
}

// The attribute type's numeric value is its number of floats. An indexed shape stores an index
// with each element, so POSITION goes from 3 to 4 and COLOR from 4 to 5.
TEST(QELShape, GivesEachSemanticItsWidthAndIndexedListsOneMore) {
    const struct {
        CSLQELSubComponentAttributeList* (CSLQELShape::*add)();
        const char* semantic;
        int width;
    } cases[] = {
        {&CSLQELShape::AddVertexPositionList, "POSITION", 3},
        {&CSLQELShape::AddNormalList, "NORMAL", 3},
        {&CSLQELShape::AddColorList, "COLOR", 4},
        {&CSLQELShape::AddTexCoordList, "TEXCOORD", 2},
        {&CSLQELShape::AddWeightMapList, "WEIGHTMAP", 1},
        {&CSLQELShape::AddTexTangentList, "TEXTANGENT", 4},
        {&CSLQELShape::AddTexBinormalList, "TEXBINORMAL", 4},
    };
    for (const auto& [storage, extra] : {std::pair{"ORDERED", 0}, {"INDEXED", 1}}) {
        const MeshScene scene(Join("QEL_Shape { \"", storage, "\", }"));
        for (const auto& each : cases) {
            const CSLQELSubComponentAttributeList* list = (scene.Mesh().QELShape()->*each.add)();
            EXPECT_EQ(list->GetSemantic(), each.semantic);
            EXPECT_EQ(static_cast<int>(list->GetAttributeType()), each.width + extra) << storage << each.semantic;
        }
    }
}

// Semantics are compared by exact case, so the list called lower is not among the normals.
TEST(QELShape, WalksAndRemovesTheListsOfOneSemantic) {
    MeshScene scene(R"(QEL_Shape { "ORDERED",
        QEL_SubComponentAttributeList n1 { "NORMAL", "FLOAT3", 0, }
        QEL_SubComponentAttributeList p1 { "POSITION", "FLOAT3", 0, }
        QEL_SubComponentAttributeList lower { "normal", "FLOAT3", 0, }
        QEL_SubComponentAttributeList n2 { "NORMAL", "FLOAT3", 0, }
        QEL_SubComponentAttributeList p2 { "POSITION", "FLOAT3", 0, }
        QEL_SubComponentAttributeList t1 { "TEXCOORD", "FLOAT2", 0, }
        QEL_SubComponentAttributeList t2 { "TEXCOORD", "FLOAT2", 0, } })");
    CSLQELShape& shape = *scene.Mesh().QELShape();
    shape.AddAttributeList(EAttributeType::kFloat)->SetName("unset");

    EXPECT_EQ(shape.GetFirstNormalList()->GetName(), "n1");
    EXPECT_EQ(shape.GetNormalListCount(), 2);
    EXPECT_EQ(shape.GetNextNormalList()->GetName(), "n2");
    EXPECT_EQ(shape.GetNextNormalList(), nullptr);
    // The list named unset has no semantic, but an empty string still must not match it.
    EXPECT_EQ(shape.GetFirstAttributeListBySemantic(""), nullptr);

    // This removes n2, the last list that the walk above returned. No walk was made over the
    // positions, and there the first one, p1, goes.
    EXPECT_EQ(shape.RemoveNormalList(), kOk);
    EXPECT_EQ(shape.RemoveVertexPositionList(), kOk);
    EXPECT_EQ(shape.ClearTexCoordLists(), kOk);
    EXPECT_EQ(shape.RemoveColorList(), kRefused);
    // Four lists are left at this point, so index 4 is just past the end.
    EXPECT_EQ(shape.RemoveAttributeList(4), kRefused);
    EXPECT_THAT(Names(TestScene(scene.Written()).PrimitiveOf<CSLQELMesh>("m").QELShape()->AttributeLists()),
                ElementsAre("n1", "lower", "p2", "unset"));

    shape.ClearAttributeLists();
    EXPECT_EQ(shape.RemoveLastAttributeList(), kRefused);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("QEL_SubComponentAttributeList")));
}

TEST(QELShape, AttributeListWritesWholeElementsOfAKnownType) {
    MeshScene scene(R"(QEL_Shape { "ORDERED", QEL_SubComponentAttributeList a { "COLOR", "float2", 9, } })");
    CSLQELSubComponentAttributeList& list = *scene.Mesh().QELShape()->GetFirstColorList();
    // The lower-case "float2" is not a known type and reads as FLOAT3. The stored count of 9 has
    // no values behind it, so 0 is written.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(a { "COLOR", "FLOAT3", 0, })"));

    // Three floats make one whole FLOAT2 element: 1 and 2 are written and the 3 left over is not.
    // The type value 0 is ignored, which leaves FLOAT2 in place.
    for (const float value : {1.0f, 2.0f, 3.0f}) list.GetAttributeArray().Add(value);
    list.SetAttributeType(EAttributeType::kFloat2);
    list.SetAttributeType(static_cast<EAttributeType>(0));
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(a { "COLOR", "FLOAT2", 1, 1.000000,2.000000, })"));
}

// The stored count of 9 matches none of the keys. The suffix 1x counts as 1, and slot 3 is claimed
// twice. One key has no number, 65536 is too far, and 4294967296 is 2^32, which would become slot
// 0 if it were cut to 32 bits.
constexpr std::string_view kSparseKeys = R"(QEL_ShapeAnimation SHPANIM-Face { "BEZIER", 9,
    QEL_Shape SHP-frown-3 { "INDEXED", }
    QEL_Shape SHP-smile-1x { "INDEXED", }
    QEL_Shape SHP-taken-3 { "INDEXED", QEL_SubComponentAttributeList { "POSITION", "FLOAT4", 0, } }
    QEL_Shape noIndex { "INDEXED", }
    QEL_Shape SHP-far-65536 { "INDEXED", }
    QEL_Shape SHP-wraps-4294967296 { "INDEXED", } })";

TEST(QELShapeAnimation, PlacesKeysByTheirNamesAndKeepsEmptySlots) {
    MeshScene scene(kSparseKeys);
    CSLQELShapeAnimation& animation = *scene.Mesh().ShapeAnimation();
    EXPECT_EQ(animation.GetName(), "Face");
    // The highest accepted slot is 3, so there are 4 slots, whatever count the file gave.
    EXPECT_THAT(Names(animation.GetShapeList()), ElementsAre("-", "smile", "-", "frown"));
    // Having no attribute list shows that frown holds the slot, not SHP-taken-3: the first claim
    // wins.
    EXPECT_EQ(animation.GetShapeList()[3]->GetAttributeListCount(), 0);

    const std::string written = scene.Written();
    // The keys stay in file order, with 3 before 1, since their names carry the slot; 1x is
    // written back as a plain 1.
    EXPECT_THAT(Squeezed(written), HasSubstr(R"(SHPANIM-Face { "BEZIER", 4, QEL_Shape SHP-frown-3 {)"));
    EXPECT_THAT(written, HasSubstr("SHP-smile-1 {"));
    EXPECT_EQ(scene.Written(), written);

    // Fix puts unnamed shapes in the empty slots 0 and 2, which are then written under the model's
    // name, as in SHP-m-2.
    animation.Fix();
    EXPECT_THAT(Names(animation.GetShapeList()), ElementsAre("", "smile", "", "frown"));
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(QEL_Shape SHP-m-2 { "INDEXED", })"));
}

TEST(QELShapeAnimation, RenumbersKeysThatAreInsertedAndRemoved) {
    MeshScene scene("");
    CSLQELShapeAnimation& animation = *scene.Mesh().AddShapeAnimation(EFCurveInterpolationType::kConstant);
    animation.AppendShape()->SetName("gone");
    // Inserting past the end appends, giving gone, b; inserting at 1 then gives gone, a, b.
    // Connecting c at 5 leaves slots 3 and 4 empty, six slots in all, so 6 is out of range below.
    animation.InsertShape(7)->SetName("b");
    animation.InsertShape(1)->SetName("a");
    animation.ConnectShape(animation.AddShape(), 5)->SetName("c");

    EXPECT_EQ(animation.RemoveShape(6), kBadArgument);
    EXPECT_EQ(animation.RemoveShape(nullptr), kBadArgument);
    // Slot 3 is empty, and removing it still succeeds and moves c down to 4. Removing gone then
    // moves everything down once more, which leaves a, b, an empty slot and c at 3.
    EXPECT_EQ(animation.RemoveShape(3), kOk);
    EXPECT_EQ(animation.RemoveShape(animation.GetShapeList()[0]), kOk);
    EXPECT_THAT(Names(TestScene(scene.Written()).PrimitiveOf<CSLQELMesh>("m").ShapeAnimation()->GetShapeList()),
                ElementsAre("a", "b", "-", "c"));

    EXPECT_EQ(animation.ClearShapes(), kOk);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(QEL_ShapeAnimation SHPANIM-m { "CONSTANT", 0, })"));

    // A mesh holds one shape animation, so adding another while the first is there gives null.
    EXPECT_EQ(scene.Mesh().AddShapeAnimation(EFCurveInterpolationType::kLinear), nullptr);
    EXPECT_EQ(scene.Mesh().RemoveShapeAnimation(), kOk);
    EXPECT_EQ(scene.Mesh().RemoveShapeAnimation(), kNotFound);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("QEL_ShapeAnimation")));
}

TEST(QELShapeAnimation, TakesItsInterpolationFromTheFirstCurveElseFromADefault) {
    MeshScene curved(R"(QEL_ShapeAnimation { "LINEAR", 0,
        DY_FCurve { "m", "SHPANIM-1", "HERMITE", 1, 3, 1, 1, 0.5, 0, 0, }
        DY_FCurve { "m", "SHPANIM-1", "CONSTANT", 1, 1, 0, } })");
    // The first curve's HERMITE replaces the animation's own LINEAR, and the second curve has no
    // say.
    EXPECT_THAT(Squeezed(curved.Written()), HasSubstr(R"(SHPANIM-m { "HERMITE", 0,)"));

    MeshScene unknown(R"(QEL_ShapeAnimation { "SPLINE", 0, })");
    CSLFCurve* created = unknown.Mesh().ShapeAnimation()->CreateFCurve();
    // A second call returns the curve that is already there.
    EXPECT_EQ(unknown.Mesh().ShapeAnimation()->CreateFCurve(), created);
    const TestScene reread(unknown.Written());
    const CSLFCurve* curve = reread.PrimitiveOf<CSLQELMesh>("m").ShapeAnimation()->GetFCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetFCurveType(), EFCurveType::kShapeAnimation);
    // The unknown word SPLINE reads as cubic, whereas an enum value out of range, as below, is
    // written as LINEAR.
    EXPECT_EQ(curve->GetInterpolationType(), EFCurveInterpolationType::kCubic);

    MeshScene invalid("");
    invalid.Mesh().AddShapeAnimation(static_cast<EFCurveInterpolationType>(7));
    EXPECT_THAT(Squeezed(invalid.Written()), HasSubstr(R"(SHPANIM-m { "LINEAR", 0, })"));
}

TEST(QELShapeAnimation, WarnsUnlessItLiesInAMeshOrAnAction) {
    const TestScene scene(6, 0, R"(DY_Model MDL-m {
        QEL_ShapeAnimation { "LINEAR", 0, }
        QEL_Mixer { 0, 1, 0, 0, 0, 0, QEL_Action a { 1, 2, 0,
            QEL_ShapeAnimation { "LINEAR", 1, QEL_Shape k-0 { "INDEXED", } } } } })");

    // The animation directly in the model causes the one warning; the one inside the action is
    // accepted.
    EXPECT_THAT(scene.warnings, ElementsAre("QEL_ShapeAnimation is not nested properly."));
}

// The mixer belongs to the parent model top, so the search has to climb from the mesh's model. The
// reference ends in smile, which is the name of the position list in key 2, not of the key.
TEST(QELShapeAnimation, FindsTheClipThatPlaysAKeyThroughContainersAndParentModels) {
    const TestScene scene(6, 0, R"(DY_Model MDL-top {
        QEL_Mixer { 0, 1, 0, 0, 0, 0,
            QEL_Action plain { 1, 2, 0, }
            QEL_Action morph { 1, 2, 0, QEL_ShapeReference { "top.m.polymsh.smile", } }
            QEL_Track { 0, 0, 0,
                QEL_ActionClip unresolved { 1, 1, "nothing", 1, 1, 0, 0, }
                QEL_ActionClip other { 1, 1, "plain", 1, 1, 0, 0, }
                QEL_ActionClipContainer box { 1, 1, "morph", 1, 1, 0, 0,
                    QEL_Track { 0, 0, 0, QEL_ActionClip inner { 1, 1, "morph", 1, 1, 0, 0, } } } }
            QEL_Track { 0, 0, 0, QEL_ActionClip later { 1, 1, "morph", 1, 1, 0, 0, } } }
        DY_Model MDL-m { QEL_Mesh { QEL_ShapeAnimation { "LINEAR", 3,
            QEL_Shape k-1 { "INDEXED", }
            QEL_Shape k-2 { "INDEXED", QEL_SubComponentAttributeList smile { "POSITION", "FLOAT4", 0, } } } } } })");
    const auto keys = scene.PrimitiveOf<CSLQELMesh>("m").ShapeAnimation()->GetShapeList();

    const CSLActionClip* clip = CSLQELShapeAnimation::FindActionClip(keys[2]);
    ASSERT_NE(clip, nullptr);
    // The container box plays morph too but is not returned itself; its inner track is searched,
    // and that comes before the clip later in the second track.
    EXPECT_EQ(clip->GetName(), "inner");
    // Key 1 has no list that a reference could name, and slot 0 is empty, so the last call passes
    // null.
    EXPECT_EQ(CSLQELShapeAnimation::FindActionClip(keys[1]), nullptr);
    EXPECT_EQ(CSLQELShapeAnimation::FindActionClip(keys[0]), nullptr);
}

}  // namespace
}  // namespace lanthorn
