/*
 * Checks the content types that importers fill and the steps that turn them into a model: ordered
 * dictionaries, matrix inversion, keyframes, bone weights, the mesh builder, the model processor
 * and the mesh helper. The Quad fixture holds a builder with four positions and one float channel.
 * Its tests feed corners in threes, finish the mesh and compare the resulting batches or model
 * parts. Channels have to be created before the first corner, and the values set for a channel
 * apply to the corners added after that.
 */
#include "support/content.h"

#include <cmath>

#include "host/content/mesh_helper.h"
#include "host/content/model_processor.h"

namespace host {
namespace {

using namespace lanthorn::test;
using testing::ElementsAre;
using testing::FieldsAre;

// A refused addition leaves the earlier value and the order as they were. Names are compared with
// regard to case, so "A" is not found.
TEST(Dictionary, KeepsTheOrderOfAdditionAndRefusesADuplicate) {
    Dictionary<int> values("node");
    values.Add("b", 1);
    values.Add("a", 2);
    EXPECT_THAT([&] { values.Add("b", 3); }, ThrowsContentError("more than one node is named \"b\""));
    EXPECT_THAT(std::vector(values.begin(), values.end()), ElementsAre(FieldsAre("b", 1), FieldsAre("a", 2)));
    EXPECT_EQ(*values.Find("a"), 2);
    EXPECT_EQ(values.Find("A"), nullptr);
}

TEST(Matrix, InvertsWhateverHasAnInverse) {
    const Matrix full = {{2, 1, 0, 3, -1, 4, 2, 1, 0, 5, -3, 2, 1, 1, 1, 4}};
    EXPECT_THAT(full * Matrix::Invert(full), IsNear(Matrix::Identity()));
    // The determinant is 1e-60, which a float rounds to 0. Inverting this matrix needs a wider
    // type or another way to tell that it has an inverse.
    EXPECT_FLOAT_EQ(Matrix::Invert(ScaleAndMove({1e-20F, 1e-20F, 1e-20F}, {}))(0, 0), 1e20F);
    // A matrix without an inverse gives NaN instead of an exception, so callers have to look for
    // it.
    EXPECT_TRUE(std::isnan(Matrix::Invert(ScaleAndMove({1, 0, 1}, {}))(0, 0)));
}

TEST(AnimationChannel, KeepsKeyframesInTheOrderOfTime) {
    AnimationChannel channel;
    for (const Ticks time : {5, 9, -1, 7}) channel.Add({time, {}});
    std::vector<Ticks> times;
    for (const AnimationKeyframe& keyframe : channel.Keyframes()) times.push_back(keyframe.Time);
    EXPECT_THAT(times, ElementsAre(-1, 5, 7, 9));
}

TEST(BoneWeights, ListEveryBoneForEveryVertex) {
    // The outer index is the bone, and each pair is a vertex and a weight. Bone "c" names vertex 2
    // twice, and the later 0.75 replaces 0.5 instead of adding up to 1.25. Vertex 1 is named by no
    // bone and still lists all three with 0.
    const std::vector<BoneWeightTable::Influence> influences[] = {{{2, 0.25F}}, {{0, 1}}, {{2, 0.5F}, {2, 0.75F}}};
    const auto influencesOf = [&](std::size_t bone) { return std::span(influences[bone]); };
    const BoneWeightTable weights({"a", "b", "c"}, 3, influencesOf);
    const auto entries = [&](int vertex) {
        std::vector<BoneWeight> all;
        for (std::size_t bone = 0; bone < weights[vertex].size(); ++bone) all.push_back(weights[vertex][bone]);
        return all;
    };
    EXPECT_THAT(entries(0), ElementsAre(FieldsAre("a", 0), FieldsAre("b", 1), FieldsAre("c", 0)));
    EXPECT_THAT(entries(1), ElementsAre(FieldsAre("a", 0), FieldsAre("b", 0), FieldsAre("c", 0)));
    EXPECT_THAT(entries(2), ElementsAre(FieldsAre("a", 0.25F), FieldsAre("b", 0), FieldsAre("c", 0.75F)));

    // With two vertices the valid indexes are 0 and 1, so the influences on vertex 2 are refused.
    EXPECT_THROW(BoneWeightTable({"a", "b", "c"}, 2, influencesOf), ContentError);
}

/// Four positions and one channel of floats.
class Quad : public testing::Test {
protected:
    Quad() {
        // The x of each position equals its index, so expected positions can be read as indexes.
        for (const float x : {0, 1, 2, 3}) m_builder.CreatePosition(x, 0, 0);
    }

    void AddCorners(std::initializer_list<int> positions) {
        for (const int position : positions) m_builder.AddTriangleVertex(position);
    }

    MeshBuilder m_builder = MeshBuilder::StartMesh("quad");
    // Needs m_builder, which is declared before it. The first channel gets the index 0.
    const int m_channel = m_builder.CreateVertexChannel<float>("u");
    const std::shared_ptr<MaterialContent> m_red = std::make_shared<BasicMaterialContent>();
};

TEST_F(Quad, GetsABatchPerMaterialWithSwappedWindingAndLastingData) {
    m_builder.SwapWindingOrder = true;
    m_builder.SetMaterial(std::make_shared<BasicMaterialContent>());
    // Reserving room does not create a batch: this material never gets a corner and is absent from
    // the result.
    m_builder.ReserveTriangles(0);
    m_builder.SetMaterial(m_red);
    AddCorners({0, 1});
    // Changes the material in the middle of a triangle. The triangle 0, 1, 2 stays with m_red,
    // where it began, and the next one, 1, 2, 3, is the first without a material.
    m_builder.SetMaterial(nullptr);
    m_builder.SetVertexChannelData(m_channel, 5.0F);
    AddCorners({2, 1, 2, 3});
    m_builder.SetMaterial(m_red);
    m_builder.ReserveTriangles(1);
    AddCorners({0, 2, 3});

    const auto mesh = m_builder.FinishMesh();
    ASSERT_EQ(mesh->Geometry.size(), 2U);
    EXPECT_EQ(mesh->Geometry[0].Material, m_red);
    // Both red triangles share one batch although another came between them. Each is reversed, 0,
    // 1, 2 to 2, 1, 0, and the channel values turn with the corners: corner 2 was added after the
    // 5 was set, so the values start 5, 0, 0.
    EXPECT_THAT(mesh->Geometry[0].Corners, ElementsAre(2, 1, 0, 3, 2, 0));
    EXPECT_THAT(ValuesOf<float>(mesh->Geometry[0].Channels.at(0)), ElementsAre(5, 0, 0, 5, 5, 5));
    EXPECT_EQ(mesh->Geometry[1].Material, nullptr);
    EXPECT_THAT(mesh->Geometry[1].Corners, ElementsAre(3, 2, 1));
}

TEST_F(Quad, MisuseOfTheBuilderIsTheHostsError) {
    const auto namesTheMesh = ThrowsContentError("mesh \"quad\"");
    EXPECT_THAT([&] { m_builder.CreateVertexChannel<Vector2>("u"); }, ThrowsContentError("\"u\""));
    EXPECT_THAT([&] { m_builder.SetVertexChannelData(m_channel, Vector2{}); }, namesTheMesh);
    EXPECT_THAT([&] { m_builder.SetVertexChannelData(1, 0.0F); }, namesTheMesh);
    EXPECT_THAT([&] { AddCorners({4}); }, namesTheMesh);
    EXPECT_THAT([&] { AddCorners({-1}); }, namesTheMesh);
    AddCorners({0});
    // One corner is now pending. That closes the list of channels, and it also makes the mesh
    // impossible to finish, because its triangle is incomplete.
    EXPECT_THAT([&] { m_builder.CreateVertexChannel<float>("late"); }, namesTheMesh);
    EXPECT_THAT([&] { m_builder.FinishMesh(); }, namesTheMesh);
}

TEST_F(Quad, BecomesPartsInWhichEqualCornersShareAVertex) {
    AddCorners({0, 1, 2, 2});
    m_builder.SetVertexChannelData(m_channel, 7.0F);
    AddCorners({1, 3});
    m_builder.SetMaterial(m_red);
    AddCorners({3, 1, 0});
    const auto root = MakeNode<NodeContent>("root");
    // Scaled to nothing along y, this bone has no inverse. The processor reports that as a problem
    // and still delivers the model.
    root->Children.Add(MakeNode<BoneContent>("flat", ScaleAndMove({1, 0, 1}, {})));
    root->Children.Add(m_builder.FinishMesh()).Transform = kQuarterTurn;

    BuildContext context;
    const ModelContent model = ModelProcessor().Process(*root, context);
    // Each node becomes a bone, whatever its kind, with the index of its parent, or -1 for the
    // root. The 2 in the mesh below is the index of "quad" in this list.
    EXPECT_THAT(model.Bones, ElementsAre(FieldsAre("root", -1, Matrix()), FieldsAre("flat", 0, testing::_),
                                         FieldsAre("quad", 0, kQuarterTurn)));
    EXPECT_THAT(context.GetProblems(), ElementsAre(testing::HasSubstr("\"flat\"")));
    ASSERT_THAT(model.Meshes, ElementsAre(FieldsAre("quad", 2, testing::SizeIs(2))));
    const auto& parts = model.Meshes[0].MeshParts;
    // A vertex is shared when position and channel values both match. Corner 2 occurs twice with
    // the value 0 and is one vertex; position 1 occurs with 0 and with 7 and becomes vertices 1
    // and 3. The second part numbers its vertices from 0 again.
    EXPECT_THAT(parts[0].Indices, ElementsAre(0, 1, 2, 2, 3, 4));
    EXPECT_THAT(ValuesOf<float>(parts[0].Channels.at(0)), ElementsAre(0, 0, 0, 7, 7));
    EXPECT_EQ(parts[1].Material, m_red);
    EXPECT_THAT(parts[1].Indices, ElementsAre(0, 1, 2));
    EXPECT_THAT(parts[1].Positions, ElementsAre(Vector3{3, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 0}));
}

TEST(MeshHelper, MovesPositionsAndKeepsNormalsUpright) {
    const auto mesh = MakeTriangle("mesh");
    auto& channels = mesh->Geometry[0].Channels;
    channels.push_back({"TextureCoordinate0", channels[0].Values});

    // Factors apply from left to right. Position (1, 0, 0) is scaled to (3, 0, 0), turned to (0,
    // 3, 0) and moved to (0, 3, 10).
    MeshHelper::TransformScene(*mesh, ScaleAndMove({3, 16.0F / 3, 1}, {}) * kQuarterTurn * Move(0, 0, 10));
    EXPECT_THAT(mesh->Positions[0], HasComponents({0, 3, 10}));
    // (0.6 / 3, 0.8 * 3 / 16) has the direction (0.8, 0.6) before the turn.
    EXPECT_THAT(ValuesOf<Vector3>(channels[0])[2], HasComponents({-0.6F, 0.8F, 0}));
    // The same vectors under a texture coordinate name stay as they were, so the channel's name
    // decides whether it is transformed.
    EXPECT_THAT(ValuesOf<Vector3>(channels[1])[2], HasComponents({0.6F, 0.8F, 0}));
}

}  // namespace
}  // namespace host
