/*
 * Imports meshes written as text and compares their positions, corners, vertex channels and
 * weights. Attribute lists stand in the shape, and the faces name those lists as columns and index
 * into them, so most tests pair some lists with a triangle that uses them. Batches of corners run
 * parallel to their channels: value number i of a channel belongs to corner number i. Because a
 * triangle's corners are reversed on import, expected values per corner stand in the order of the
 * vertices 2, 1, 0. Failures are matched by a text that starts with the mesh's name.
 */
#include "pipeline/imported_scene.h"

namespace lanthorn::test {
namespace {

using host::Vector2;
using host::Vector3;
using host::Vector4;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::Pair;

/// `body` is the semantic, the type, the count and the floats.
std::string List(TextView name, TextView body) {
    return Join("QEL_SubComponentAttributeList ", name, " { ", body, " } ");
}

/// One triangle, which takes element `index` of each of the named lists at all its corners.
std::string Triangle(const std::vector<std::string>& columns, int index = 0, TextView material = "") {
    // For two columns and index 1 the corners read "0 1 1", "1 1 1" and "2 1 1": the vertex first,
    // then one index for each column.
    std::string text = " QEL_TriangleList { " + std::to_string(columns.size());
    for (const std::string& column : columns) text += Join(" \"", column, "\"");
    text += Join(" \"", material, "\" 1");
    for (const char* vertex : {" 0", " 1", " 2"}) {
        text += vertex;
        for (std::size_t i = 0; i < columns.size(); ++i) text += " " + std::to_string(index);
    }
    return text + " } ";
}

// The bones are top models of their own beside the mesh. The envelope list declares a count of 0
// whatever follows, so the tests also show that the envelopes are read regardless of it.
std::string Skinned(const std::string& envelopes) {
    return Model("skin", Mesh("skin", "", Triangle({})) + Null("a") + Null("b")) + "DY_EnvelopeList { 0 " + envelopes +
           "}";
}

auto IsChannel(const char* name) {
    return Field(&host::VertexChannel::Name, name);
}

TEST(ImportedMesh, FollowsTheColumnsAndSwapsTheWindingOfTrianglesOnly) {
    const auto root = ImportScene(Model("m", Mesh("m", List("n", R"("NORMAL" "FLOAT3" 2  1 0 0  0 0 1)"), R"(
        QEL_PolygonList { 0 "" 3 1 3 0 1 2 } QEL_TriangleStripList { 0 "" 3 1 3 0 1 2 }
        QEL_TriangleList { 1 "N" "" 1  0 1  1 0  2 0 })")));

    const host::MeshContent& mesh = AsMesh(*root);
    EXPECT_THAT(mesh.Positions, ElementsAre(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}));
    ASSERT_EQ(mesh.Geometry.size(), 1U);
    // The file gives the corners 0, 1, 2 the normals 1, 0, 0. Reversed, the corners are 2, 1, 0
    // and the normals 0, 0, 1, so corners and channel values must be swapped together.
    EXPECT_THAT(mesh.Geometry[0].Corners, ElementsAre(2, 1, 0));
    ASSERT_THAT(mesh.Geometry[0].Channels, ElementsAre(IsChannel("Normal0")));
    EXPECT_THAT(ValuesOf<Vector3>(mesh.Geometry[0].Channels[0]),
                ElementsAre(Vector3{1, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}));
}

TEST(ImportedMesh, HasAChannelForEachListOfOneToFourFloats) {
    const std::string lists =
        List("t1", R"("TEXCOORD" "FLOAT" 2  9 .25)") + List("t5", R"("TEXCOORD" "FLOAT5" 1  9 9 9 9 9)") +
        List("t2", R"("TEXCOORD" "FLOAT2" 2  9 9  .5 .25)") +
        List("t3", R"("TEXCOORD" "FLOAT3" 2  9 9 9  .5 .25 .125)") +
        List("t4", R"("TEXCOORD" "FLOAT4" 2  9 9 9 9  .1 .2 .3 .4)") +
        List("c", R"("COLOR" "FLOAT4" 2  9 9 9 9  1 2 3 4)") + List("wide", R"("NORMAL" "FLOAT4" 2  9 9 9 9  5 6 7 8)");
    const auto root =
        ImportScene(Model("m", Mesh("m", lists, Triangle({"t1", "t2", "t3", "t4", "t5", "c", "wide"}, 1))));

    const auto& channels = AsMesh(*root).Geometry.at(0).Channels;
    // Channels are sorted by semantic, normals before colours before texture coordinates, although
    // the shape lists the colours and normals last.
    ASSERT_THAT(channels, ElementsAre(IsChannel("Normal0"), IsChannel("Color0"), IsChannel("TextureCoordinate0"),
                                      IsChannel("TextureCoordinate2"), IsChannel("TextureCoordinate3"),
                                      IsChannel("TextureCoordinate4")));
    EXPECT_THAT(ValuesOf<Vector3>(channels[0]), Each(Vector3{5, 6, 7}));
    EXPECT_THAT(ValuesOf<Vector4>(channels[1]), Each(Vector4{1, 2, 3, 4}));
    EXPECT_THAT(ValuesOf<float>(channels[2]), Each(0.25F));
    // One component is turned over as 1 - v: with two or three floats it is the second, 1 - 0.25 =
    // 0.75. With four it is the third, 1 - 0.3 = 0.7, and a single float stays as it is.
    EXPECT_THAT(ValuesOf<Vector2>(channels[3]), Each(Vector2{0.5F, 0.75F}));
    EXPECT_THAT(ValuesOf<Vector3>(channels[4]), Each(Vector3{0.5F, 0.75F, 0.125F}));
    EXPECT_THAT(ValuesOf<Vector4>(channels[5]), Each(Vector4{0.1F, 0.2F, 0.7F, 0.4F}));
}

TEST(ImportedMesh, CarriesMaterialAndValuesOverFromTheFirstMissingColumnOn) {
    std::string lists = List("t", R"("TEXCOORD" "FLOAT" 2  1 2)");
    for (const char* name : {"a", "b", "c"}) lists += List(name, R"("NORMAL" "FLOAT3" 2  1 1 1  2 2 2)");
    // The second triangle has no column "b" and names a material that is not in the library.
    const std::string faces = Triangle({"a", "b", "c", "t"}, 0, "red") + Triangle({"a", "c", "t"}, 1, "unknown");
    const auto root =
        ImportScene("DY_MaterialLibrary { 1 QEL_Material red { 0 } }" + Model("m", Mesh("m", lists, faces)));

    ASSERT_EQ(AsMesh(*root).Geometry.size(), 1U);
    const host::GeometryContent& batch = AsMesh(*root).Geometry[0];
    // The unknown material starts no new batch, so both triangles stay under "red".
    EXPECT_EQ(batch.Material->Name, "red");
    // Corner 5 is the last of the second triangle. Channel "a" has its new value 2, but from the
    // missing "b" on the normals repeat the previous value 1, even for "c", whose column is there.
    // The texture coordinate is a different semantic and goes on with 2.
    EXPECT_EQ(ValuesOf<Vector3>(batch.Channels.at(0)).at(5)[0], 2);
    EXPECT_EQ(ValuesOf<Vector3>(batch.Channels.at(1)).at(5)[0], 1);
    EXPECT_EQ(ValuesOf<Vector3>(batch.Channels.at(2)).at(5)[0], 1);
    EXPECT_EQ(ValuesOf<float>(batch.Channels.at(3)).at(5), 2);
}

TEST(ImportedMesh, ListsAClampedWeightForEveryEnvelopeThatHasADeformer) {
    // The deformer "lost" does not exist, so its envelope is dropped before vertex 7, which is
    // outside the mesh, could cause a failure. Percentages are clamped to 0 to 100: 150 becomes 1
    // and -5 becomes 0. Where a vertex is given twice, the later 25 replaces the 10.
    std::string envelopes = Envelope("skin", "lost", "1  7 100") + Envelope("skin", "b", "3  0 150  1 -5  2 50");
    for (int i = 0; i < 1024; ++i) envelopes += Envelope("skin", "a", "2  1 10  1 25");
    const auto root = ImportScene(Skinned(envelopes));

    const host::VertexChannel& channel = AsMesh(*root).Geometry.at(0).Channels.at(0);
    EXPECT_EQ(channel.Name, "Weights0");
    std::vector<std::pair<std::string_view, float>> firstAndLast;
    for (const auto& corner : ValuesOf<host::BoneWeightCollection>(channel)) {
        // Weights of 0 are listed too, and the 1024 envelopes of one bone are not merged: 1 + 1024
        // = 1025 entries at each corner.
        ASSERT_EQ(corner.size(), 1025U);
        for (const int bone : {0, 1024}) firstAndLast.emplace_back(corner[bone].BoneName, corner[bone].Weight);
    }
    EXPECT_THAT(firstAndLast,
                ElementsAre(Pair("b", 0.5), Pair("a", 0), Pair("b", 0), Pair("a", 0.25), Pair("b", 1), Pair("a", 0)));
}

TEST(ImportedMesh, ReadsTheValueOfEachElementOfAnIndexedShapeAfterItsIndex) {
    const std::string shape = R"(QEL_Shape { "INDEXED" )" +
                              List("position", R"("POSITION" "FLOAT4" 3  0 0 1 0  1 0 0 0  2 1 0 0)") +
                              List("n", R"("NORMAL" "FLOAT4" 2  0 9 9 9  1 0 0 1)") +
                              List("t", R"("TEXCOORD" "FLOAT3" 2  0 9 9  1 .5 .25)") + "} ";
    const auto root =
        ImportScene(Model("m", Join("QEL_Mesh MSH-m { ", shape, R"(QEL_VertexList { 1 "position" 3  1 2 0 })",
                                    Triangle({"n", "t"}, 1), "}")));

    const host::MeshContent& mesh = AsMesh(*root);
    EXPECT_THAT(mesh.Positions, ElementsAre(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}));
    const auto& channels = mesh.Geometry.at(0).Channels;
    ASSERT_THAT(channels, ElementsAre(IsChannel("Normal0"), IsChannel("TextureCoordinate0")));
    EXPECT_THAT(ValuesOf<Vector3>(channels[0]), Each(Vector3{0, 0, 1}));
    EXPECT_THAT(ValuesOf<Vector2>(channels[1]), Each(Vector2{0.5F, 0.75F}));
}

TEST(ImportedMesh, FindsItsPositionsByTheNameOfTheirListOrFailsByItsOwn) {
    const auto mesh = [](TextView list, TextView vertices) {
        return Model("m", Join(R"(QEL_Mesh MSH-skin { QEL_Shape { "ORDERED" )", list, "} ", vertices, " }"));
    };
    const std::string corners = List("corners", R"("POSITION" "FLOAT3" 2  1 2 3  4 5 6)");
    // The column "Corners" matches the list "corners" despite its case, and a position may be used
    // by more than one vertex.
    const auto root = ImportScene(mesh(corners, R"(QEL_VertexList { 1 "Corners" 3  1 0 1 })"));
    EXPECT_THAT(AsMesh(*root).Positions, ElementsAre(Vector3{4, 5, 6}, Vector3{1, 2, 3}, Vector3{4, 5, 6}));

    const std::pair<std::string, const char*> failures[] = {
        {mesh(corners, R"(QEL_VertexList { 1 "other" 1  0 })"),
         "its vertex list has no column for the POSITION list \"corners\""},
        {mesh(List("n", R"("NORMAL" "FLOAT3" 1  0 0 1)"), R"(QEL_VertexList { 1 "n" 1  0 })"),
         "its vertices have no POSITION list"},
        {Model("m", R"(QEL_Mesh MSH-skin { QEL_VertexList { 1 "position" 1  0 } })"),
         "its vertices have no POSITION list"},
    };
    for (const auto& [scene, reason] : failures) {
        EXPECT_THAT([&] { ImportScene(scene); }, ThrowsContentError(Join("mesh \"skin\": ", reason)));
    }
    // Having no vertices is no error, whether the vertex list is absent or has a count of 0. In
    // the second case not even the missing POSITION list matters.
    for (const std::string& empty : {mesh(corners, ""), mesh("", R"(QEL_VertexList { 1 "position" 0 })")}) {
        const auto imported = ImportScene(empty);
        EXPECT_TRUE(AsMesh(*imported).Positions.empty() && AsMesh(*imported).Geometry.empty()) << empty;
    }
}

TEST(ImportedMesh, FailsByNameOnWhatPointsOutsideItsList) {
    const auto withList = [](const char* list, int index) {
        return Model("m", Mesh("skin", List("x", list), Triangle({"x"}, index)));
    };
    // The list is called "x" but the column says "position", which is accepted for a POSITION list
    // of any name. The failure is then about the index or the width and not about a missing
    // column.
    const auto withPositions = [](const char* list) {
        return Model("m", R"(QEL_Mesh MSH-skin { QEL_Shape { "ORDERED" )" + List("x", list) +
                              R"(} QEL_VertexList { 1 "position" 1 1 } })");
    };
    const auto times = [](int count, const char* list) {
        std::string lists;
        for (int i = 0; i < count; ++i) lists += List("x", list);
        return lists;
    };

    // The limits are tested with empty lists and no faces, so they hold before any value is read.
    // 64 normals and one colour make 65 channels. Lists of "FLOAT5" give no channel, and 65 of
    // them fail by a limit of their own.
    const std::pair<std::string, std::string> cases[] = {
        {withList(R"("NORMAL" "FLOAT3" 1  0 0 1)", 1), "index 1 lies outside the NORMAL list \"x\""},
        {withList(R"("TEXCOORD" "FLOAT2" 1  0 0)", -1), "index -1 lies outside the TEXCOORD list"},
        {withList(R"("COLOR" "FLOAT3" 2  0 0 0  1 1 1)", 0), "the COLOR list \"x\" is too narrow"},
        {withPositions(R"("POSITION" "FLOAT3" 1  0 0 0)"), "index 1 lies outside the POSITION list"},
        {withPositions(R"("POSITION" "FLOAT2" 3  0 0  0 0  0 0)"), "the POSITION list \"x\" is too narrow"},
        {Model("m", Mesh("skin", "", R"(QEL_TriangleList { 0 "" 1  0 1 3 })")), "index 3 lies outside the vertex list"},
        {Skinned(Envelope("skin", "a", "1  3 100")), "index 3 in the envelope of \"a\""},
        {Skinned(Envelope("skin", "a", "1  -1 100")), "index -1 in the envelope of \"a\""},
        {Model("m", Mesh("skin", times(64, R"("NORMAL" "FLOAT3" 0)") + times(1, R"("COLOR" "FLOAT4" 0)"))),
         "there are more than 64 vertex channels"},
        {Model("m", Mesh("skin", times(65, R"("TEXCOORD" "FLOAT5" 0)"))), "there are more than 64 TEXCOORD lists"},
    };
    for (const auto& row : cases) {
        EXPECT_THAT([&] { ImportScene(row.first); }, ThrowsContentError("mesh \"skin\": " + row.second));
    }
}

}  // namespace
}  // namespace lanthorn::test
