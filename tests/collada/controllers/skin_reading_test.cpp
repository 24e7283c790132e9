/*
 * Checks what loading a skin controller gives: one envelope for each joint found, with a
 * percentage for every vertex, and base poses for the mesh and the joints. Each test changes a few
 * fields of SkinText or replaces a piece of the finished document, loads it, and compares the
 * output of Envelopes and the list of errors. Three outcomes are told apart: input that is read in
 * full, input that is left out silently, and input that is reported. Skins that cannot be used
 * must still be in the document when it is written.
 */
#include <gmock/gmock.h>

#include "collada/controllers/controller_fixtures.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/reference_matrix.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// What the default SkinText means: vertex 0 is all the hip's, vertex 1 is split 25 to 75, and
// vertex 2 is all the foot's. Zeros are listed too.
constexpr const char* kWeights = "hip 100 25 0; foot 0 75 100";

std::string SkinDocument(const SkinText& skin) {
    return ControllerDocument(skin.Text(), NodeText("body", "skin"));
}

/// Where the envelopes take a point of the mesh while the joints stand as they do.
CDYBCVector3D Deformed(const CSLModel& skinned, int vertex, const CDYBCVector3D& point) {
    CDYBCVector3D sum;
    for (const CSLEnvelope* envelope : skinned.GetEnvelopeList()) {
        const CSLModel& joint = *envelope->GetDeformer();
        // Read from left to right: from the mesh to its place at binding, into the joint's space
        // at that time, and out again with the joint as it stands now. The sum needs weights that
        // total 100 for the vertex, since nothing is normalized.
        const ReferenceMatrix moved = ReferenceMatrix::From(skinned.GetQELBasePose()->GetMatrix()) *
                                      ReferenceMatrix::From(joint.GetQELBasePose()->GetMatrix()).Inverse() *
                                      ReferenceMatrix::From(joint.QELTransform()->GetGlobalMatrix());
        sum = sum + moved.ToMatrix().TransformPoint(point) * (envelope->GetVertexWeightList()[vertex].weight / 100);
    }
    return sum;
}

TEST(SkinReading, AMissingJointLeavesTheOthersTheirWeightsAndMatrices) {
    // No node is called "knee", yet its slot must still count: the foot takes the third matrix,
    // not the second. The 0.25 that vertex 0 gives to the knee is dropped, and the hip's share is
    // not scaled up.
    TestDocument scene(
        SkinDocument({.joints = "hip knee foot", .matrixCount = 3, .vcount = "2 2 1", .v = "0 0 1 1  0 1 2 2  2 0"}));
    const CSLModel& body = scene.Model("body");
    EXPECT_THAT(scene.errors, ElementsAre("Deformer not found in scene"));
    EXPECT_EQ(Envelopes(body), kWeights);
    EXPECT_THAT(body.GetQELBasePose()->GetTranslation(), VectorNear(0, 0, 10));
    EXPECT_THAT(body.GetQELBasePose()->GetScale(), VectorNear(2, 2, 2));

    // The hip has moved up by 5. The foot was bound at (3, 0, 0), and stands at (3, 5, 0), turned by a right angle.
    EXPECT_THAT(Deformed(body, 0, {1, 0, 0}), VectorNear(2, 5, 10));
    // The bind shape takes the point to (0, 2, 10). The hip lifts it to (0, 7, 10). Seen from the
    // foot it was (-3, 2, 10), which the turn makes (-2, -3, 10) and the foot's place (1, 2, 10).
    EXPECT_THAT(Deformed(body, 1, {0, 1, 0}), VectorNear(0.25 * 0 + 0.75 * 1, 0.25 * 7 + 0.75 * 2, 10));
    EXPECT_THAT(Deformed(body, 2, {0, 0, 1}), VectorNear(3, 2, 12));
}

TEST(SkinReading, FindsJointsAndWeightsHoweverTheyAreListed) {
    // The highest offset is 3, so each influence takes four numbers. The 9s sit in columns that no
    // joint or weight is read from and may lie outside the arrays.
    const std::string swapped = R"(<input semantic="WEIGHT" offset="0" source="#@-weights"/>
        <input semantic="JOINT" offset="2" source="#@-joints"/><input semantic="OTHER" offset="3" source="#@-joints"/>)";
    // In the last case joint -1 and joint 2 are not in the list and are skipped, even with a
    // weight index of 99. The hip comes twice for vertex 1, with 1 and then 0.75, and the later
    // weight holds instead of a sum.
    const std::pair<SkinText, const char*> cases[] = {
        {{.arrayName = "Name_array", .joints = "\n j0\tj1 "}, kWeights},
        {{.inputs = swapped, .v = "0 9 0 9  1 9 0 9 2 9 1 9  0 9 1 9"}, kWeights},
        {{.vcount = "0 1 1", .v = "0 1  1 2"}, "hip 0 25 0; foot 0 0 75"},
        {{.vcount = "3 2 0", .v = "-1 0 2 99 1 1  0 0 0 2"}, "hip 0 75 0; foot 25 0 0"},
    };
    for (const auto& [skin, expected] : cases) {
        TestDocument scene(SkinDocument(skin));
        EXPECT_EQ(Envelopes(scene.Model("body")), expected) << skin.v;
        EXPECT_THAT(scene.errors, IsEmpty());
    }
    EXPECT_TRUE(TestDocument(SkinDocument({.bindShape = ""})).Model("body").GetQELBasePose()->GetMatrix().IsIdentity());
}

TEST(SkinReading, ADamagedSkinIsReportedAndStaysInTheDocument) {
    // Each case breaks one rule: a short matrix, too few matrices, counts that ask for more than v
    // holds, a negative count, weight indexes outside 0 to 2, and offsets that are negative or the
    // largest int, where adding one would overflow.
    const SkinText cases[] = {
        {.bindShape = "<bind_shape_matrix>1 0 0</bind_shape_matrix>"},
        {.matrixCount = 1},
        {.vcount = "1 2 2"},
        {.vcount = "1 -1 1"},
        {.vcount = "1 2147483647"},
        {.v = "0 0  0 1 1 3  1 0"},
        {.v = "0 -1  0 1 1 2  1 0"},
        {.inputs = Replaced(SkinText().inputs, "\"1\"", "\"-1\"")},
        {.inputs = Replaced(SkinText().inputs, "\"1\"", "\"2147483647\"")},
    };
    for (const SkinText& skin : cases) {
        SCOPED_TRACE(skin.Text());
        TestDocument scene(SkinDocument(skin));
        EXPECT_THAT(scene.errors, ElementsAre("Skin has counts or indexes beyond its arrays"));
        EXPECT_EQ(Envelopes(scene.Model("body")), "");
        EXPECT_THAT(scene.Written(), HasSubstr(R"(<instance_controller url="#skin")"));
    }
}

TEST(SkinReading, AnIncompleteControllerGivesWhatItCan) {
    struct Case {
        const char* from;
        const char* to;
        bool hasMesh;
    };
    // Each replacement hits every occurrence, so opening and closing tags stay matched. The mesh
    // is lost only where the way to the geometry is cut or leads back to the skin itself;
    // otherwise just the envelopes are missing.
    const Case cases[] = {
        {"joints>", "other>", true},
        {"INV_BIND_MATRIX", "OTHER", true},
        {"IDREF_array", "other", true},
        {"vertex_weights", "other", true},
        {"\"WEIGHT\"", "\"OTHER\"", true},
        {"vcount", "other", true},
        {"v>", "other>", true},
        {"#skin-poses\"", "#nothing\"", true},
        {"\"#tri\"", "\"#nothing\"", false},
        {"\"#tri\"", "\"#skin\"", false},
        {"url=\"#skin\"", "", false},
    };
    for (const Case& c : cases) {
        TestDocument scene(Replaced(SkinDocument({}), c.from, c.to));
        EXPECT_EQ(PrimitiveAs<CSLQELMesh>(&scene.Model("body")) != nullptr, c.hasMesh) << c.from;
        EXPECT_EQ(Envelopes(scene.Model("body")), "") << c.from;
        EXPECT_THAT(scene.errors, IsEmpty()) << c.from;
        EXPECT_THAT(scene.Written(), HasSubstr("<instance_controller")) << c.from;
    }
}

TEST(SkinReading, ASmallDocumentCannotAskForHugeEnvelopes) {
    constexpr int kJoints = 1000;
    // With an entry for each vertex, 1000 joints and 50,000 vertices would make 50 million
    // weights, although every count is 0 and the text is short.
    SkinText skin{.joints = "", .matrixCount = kJoints, .vcount = "", .v = "0"};
    for (int joint = 0; joint < kJoints; ++joint) skin.joints += "hip ";
    for (int vertex = 0; vertex < 50'000; ++vertex) skin.vcount += "0 ";

    TestDocument scene(SkinDocument(skin));
    EXPECT_THAT(scene.errors, ElementsAre(HasSubstr("far more weights")));
    EXPECT_EQ(scene.EnvelopeList(), nullptr);
}

}  // namespace
}  // namespace lanthorn::test
