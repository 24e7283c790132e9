/*
 * Loads, builds and edits meshes through a TestScene, then checks both the objects and the file
 * they are written to. Several tests start from the quad in kQuad, change it through the mesh or
 * its lists, and search the written text or load it again. Face lists hold one row of indices per
 * node, the vertex index first and then a column per attribute, so many checks concern whether
 * counts, columns and node totals agree. The last tests also build lists directly on a template
 * made by hand, or on none.
 */
#include "lanthorn/scene/geometry/qel_mesh.h"

#include <gmock/gmock.h>

#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "scene/test_scene.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Copies the records into a vector, so that a matcher compares the length as well as the contents.
template <typename Record>
std::vector<Record> Values(const CSLArrayProxy<Record>& array) {
    return {array.Records().begin(), array.Records().end()};
}

// A row of the triangle list is vertex, uv, n: 0,1,5 is vertex 0 with uv 1 and n 5, and 2
// triangles take 6 rows. The polygon list gives 7 nodes and 2 polygons, then puts the node count
// of a polygon, 4 or 3, before its rows. The materials red and blue are defined after the lists
// that name them, and no material is called lost.
constexpr std::string_view kQuad = R"(
    DY_Model MDL-m { QEL_Mesh MSH-quad {
        QEL_Shape SHP-quad { "ORDERED",
            QEL_SubComponentAttributeList position { "POSITION", "FLOAT3", 4, 0,0,0, 1,0,0, 1,1,0, 0,1,0.5, }
            QEL_SubComponentAttributeList uv { "TEXCOORD", "FLOAT2", 2, 0,0.25, 1,0.75, } }
        QEL_VertexList { 1, "POSITION", 4, 3, 2, 1, 0, }
        QEL_TriangleList top { 2, "uv", "n", "red", 2, 0,1,5, 1,0,6, 2,1,7, 0,1,8, 2,0,9, 3,0,4, }
        QEL_PolygonList { 1, "uv", "lost", 7, 2, 4, 0,0, 1,1, 2,0, 3,1, 3, 2,1, 1,1, 0,0, }
        QEL_TriangleStripList { 0, "blue", 4, 1, 4, 0, 1, 3, 2, } } }
    DY_MaterialLibrary { 2, QEL_Material red { 0, } QEL_Material blue { 0, } })";

// Runs on the first load and again on the reloaded copies, so a value that writing drops or
// reorders fails the same check.
void ExpectQuad(const CSLQELMesh& mesh) {
    EXPECT_EQ(mesh.GetName(), "quad");
    ASSERT_TRUE(mesh.QELShape() && mesh.QELVertexList());
    EXPECT_THAT(Values(mesh.QELShape()->GetVertexPositionList()->GetAttributeArray()),
                ElementsAre(0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0.5));
    EXPECT_EQ(mesh.QELShape()->GetFirstTexCoordList()->GetAttributeType(), EAttributeType::kFloat2);
    EXPECT_EQ(mesh.QELShape()->GetFirstTexCoordList()->GetCount(), 2);
    EXPECT_EQ(mesh.QELVertexList()->GetCount(), 4);
    // The file spells this POSITION: attribute lookup ignores case, as the query for "N" below
    // also shows.
    EXPECT_THAT(Values(*mesh.QELVertexList()->GetAttributeByName("position")), ElementsAre(3, 2, 1, 0));

    const CSLQELTriangleList* triangles = mesh.QELTriangleLists()[0];
    const CSLQELPolygonList* polygons = mesh.QELPolygonLists()[0];
    const CSLQELTriangleStripList* strips = mesh.QELTriangleStripLists()[0];
    ASSERT_TRUE(triangles && polygons && strips);

    EXPECT_EQ(triangles->GetTriangleCount(), 2);
    EXPECT_THAT(Values(triangles->GetVertexIndices()), ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_THAT(Values(*triangles->GetAttributeByName("N")), ElementsAre(5, 6, 7, 8, 9, 4));
    EXPECT_EQ(triangles->GetAttributeByName("color"), nullptr);
    EXPECT_EQ(triangles->GetInputSource(1), "");

    // The count of a polygon list is in nodes, 4 + 3 = 7, not in polygons.
    EXPECT_EQ(polygons->GetCount(), 7);
    EXPECT_THAT(Values(polygons->GetPolygonNodeCounts()), ElementsAre(4, 3));
    EXPECT_THAT(Values(polygons->GetVertexIndices()), ElementsAre(0, 1, 2, 3, 2, 1, 0));
    // The uv column runs on across polygon borders: 0,1,0,1 from the first polygon and 1,1,0 from
    // the second.
    EXPECT_THAT(Values(*polygons->GetAttributeByIndex(0)), ElementsAre(0, 1, 0, 1, 1, 1, 0));

    EXPECT_THAT(Values(strips->GetTriangleStripNodeCounts()), ElementsAre(4));
    EXPECT_THAT(Values(strips->GetVertexIndices()), ElementsAre(0, 1, 3, 2));

    ASSERT_TRUE(triangles->GetMaterial() && strips->GetMaterial());
    EXPECT_EQ(triangles->GetMaterial()->GetName(), "red");
    EXPECT_EQ(strips->GetMaterial()->GetName(), "blue");
    // The library has no material of the stored name "lost", so the pointer stays null while the
    // rest of the list loads.
    EXPECT_EQ(polygons->GetMaterial(), nullptr);
}

TEST(QELMesh, LoadsItsListsAndLaterMaterialsAndKeepsThemInEveryEncoding) {
    TestScene scene(5, 0, kQuad);
    ExpectQuad(scene.PrimitiveOf<CSLQELMesh>("m"));

    const std::string text = scene.Written();
    // A name that resolved to no material is not carried into the written file.
    EXPECT_THAT(text, Not(HasSubstr("lost")));
    // Writing must leave the scene as it was, so a second write gives the same text.
    EXPECT_EQ(scene.Written(), text);
    ExpectQuad(TestScene(text).PrimitiveOf<CSLQELMesh>("m"));
    ExpectQuad(TestScene(scene.Written(EFileFormat::kBinary)).PrimitiveOf<CSLQELMesh>("m"));
}

TEST(QELMesh, ListForgetsARemovedMaterial) {
    TestScene scene(6, 0, kQuad);
    const CSLQELTriangleList& list = *scene.PrimitiveOf<CSLQELMesh>("m").QELTriangleLists()[0];
    ASSERT_EQ(scene.GetMaterialLibrary()->RemoveMaterial(list.GetMaterial()), kOk);

    // The list holds no stale pointer once the library has dropped the material, and its name is
    // written as an empty string in the same place, which keeps the following values in position.
    EXPECT_EQ(list.GetMaterial(), nullptr);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("uv","n", "", 2,)"));
}

// Nothing is loaded here: the mesh is built by calls, and the counts in the file must follow from
// the arrays. The shape and the vertex list take the name of the model, tri, although the test
// never names them.
TEST(QELMesh, BuiltInCodeIsWrittenWithItsCountsUnderItsModelsName) {
    TestScene scene(6, 0);
    scene.Root()->AddQELMesh()->SetName("tri");
    auto& mesh = scene.PrimitiveOf<CSLQELMesh>("tri");
    // The test uses the shape and the vertex list right after this call without adding either
    // itself.
    mesh.Fix();

    CSLQELSubComponentAttributeList* weights = mesh.QELShape()->AddWeightMapList();
    weights->SetName("w");
    for (const float value : {0.5f, 2.0f}) weights->GetAttributeArray().Add(value);

    CSLQELVertexList& vertices = *mesh.QELVertexList();
    // Here the count is set before the column is added, and for the triangles below after it. Both
    // orders must give a column as long as the count, or the indexed writes would go past its end.
    vertices.SetCount(2);
    (*vertices.GetAttributeByIndex(vertices.AddAttribute("w")))[1] = 1;

    CSLQELTriangleList& triangles = *mesh.AddTriangleList();
    triangles.AddAttribute("n");
    // SetCount takes nodes, while the file stores triangles: 3 nodes are written as 1.
    triangles.SetCount(3);
    triangles.GetVertexIndices()[1] = 1;
    (*triangles.GetAttributeByName("n"))[2] = 7;

    CSLQELPolygonList& polygons = *mesh.AddPolygonList();
    polygons.SetCount(3);
    polygons.GetVertexIndices()[2] = 1;
    // The node counts 1 and 2 add up to the 3 nodes set above. They are written as 2 polygons: 1
    // node with vertex 0, then 2 nodes with vertices 0 and 1.
    for (const int nodes : {1, 2}) polygons.GetPolygonNodeCounts().Add(nodes);

    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(Squeezed(R"(QEL_Mesh MSH-tri {
        QEL_Shape SHP-tri { "ORDERED",
            QEL_SubComponentAttributeList w { "WEIGHTMAP", "FLOAT", 2, 0.500000, 2.000000, } }
        QEL_VertexList { 1, "w", 2, 0, 1, }
        QEL_TriangleList { 1, "n", "", 1, 0,0, 1,0, 0,7, }
        QEL_PolygonList { 0, "", 3, 2, 1, 0, 2, 0, 1, } })")));
}

// The mesh takes the first shape and the first vertex list among its own children. The attribute
// list that lies directly in the mesh is not counted for the shape, and the parts in MDL-none have
// no mesh around them at all.
TEST(QELMesh, TakesOnlyThePartsThatBelongToIt) {
    TestScene scene(6, 0, R"(
        DY_Model MDL-empty { QEL_Mesh plain { } }
        DY_Model MDL-twice { QEL_Mesh MSH- {
            QEL_Shape a { "indexed", } QEL_Shape b { "INDEXED", } QEL_VertexList { 0, 1, } QEL_VertexList { 0, 2, }
            QEL_SubComponentAttributeList { "POSITION", "FLOAT", 0, } } }
        DY_Model MDL-none { DY_Null { } QEL_Shape { "ORDERED", } QEL_VertexList { 0, 0, }
            QEL_TriangleList { 0, "", 0, } })");

    const auto& empty = scene.PrimitiveOf<CSLQELMesh>("empty");
    EXPECT_EQ(empty.QELShape(), nullptr);
    EXPECT_EQ(empty.QELVertexList(), nullptr);
    const auto& twice = scene.PrimitiveOf<CSLQELMesh>("twice");
    // Shape b would give the indexed type, so this shows that a was taken, and also that the
    // lower-case word "indexed" is not recognised and reads as ordered.
    EXPECT_EQ(twice.QELShape()->GetShapeType(), EQELShapeType::kOrdered);
    EXPECT_EQ(twice.QELShape()->GetAttributeListCount(), 0);
    EXPECT_EQ(twice.QELVertexList()->GetCount(), 1);

    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr("QEL_Mesh MSH-plain { }"));
    // The empty name after MSH- is replaced by the model's name, and the second shape, though not
    // used by the mesh, is still written under its own name.
    EXPECT_THAT(written, HasSubstr(R"(QEL_Mesh MSH-twice { QEL_Shape SHP-twice { "ORDERED", } QEL_Shape b {)"));
}

TEST(QELMesh, RemovedListsLeaveTheFile) {
    TestScene scene(6, 0, kQuad);
    auto& mesh = scene.PrimitiveOf<CSLQELMesh>("m");
    CSLQELTriangleList* middle = mesh.AddTriangleList();
    CSLQELTriangleList* last = mesh.AddTriangleList();
    last->SetName("last");

    // With two lists added there are three, at 0 to 2, so 3 is the first index out of range.
    EXPECT_EQ(mesh.RemoveTriangleList(3), kBadArgument);
    EXPECT_EQ(mesh.RemoveTriangleList(middle), kOk);
    EXPECT_EQ(mesh.RemovePolygonList(0), kOk);
    EXPECT_EQ(mesh.ClearTriangleStripLists(), kOk);

    const TestScene reread(scene.Written());
    const auto& remaining = reread.PrimitiveOf<CSLQELMesh>("m");
    ASSERT_EQ(remaining.GetQELTriangleListCount(), 2);
    // With the middle list gone the last one moves from index 2 to 1, and it keeps its name in the
    // file.
    EXPECT_EQ(remaining.QELTriangleLists()[1]->GetName(), "last");
    EXPECT_EQ(remaining.GetQELPolygonListCount() + remaining.GetQELTriangleStripListCount(), 0);
}

// The strip list MA and the triangle list MA both answer to cluster A of model M, as does the
// model's own DY_Cluster A. Their values differ, so the result tells which one was asked first.
TEST(QELMesh, ClusterPathsAskItsListsBeforeTheModelsClusters) {
    const TestScene scene(6, 0, R"(DY_Model MDL-M {
        QEL_Mesh {
            QEL_CustomPSet P { "NODE", "", 1, "x", "Integer", 1, }
            QEL_TriangleStripList MA { 0, "", 0, 0,
                QEL_CustomPSet P { "NODE", "", 2, "x", "Integer", 9, "z", "Integer", 2, } }
            QEL_TriangleList MA { 0, "", 0, QEL_CustomPSet P { "NODE", "", 1, "x", "Integer", 3, } }
            QEL_PolygonList ClsMB { 0, "", 0, 0, QEL_CustomPSet P { "NODE", "", 1, "x", "Integer", 4, } } }
        DY_Cluster A { "", "AVERAGE", "", 0,
            QEL_CustomPSet P { "NODE", "", 2, "x", "Integer", 5, "y", "Integer", 6, } } })");

    // For cls.A.P.x the triangle list gives 3, ahead of the strip list's 9, which stands earlier
    // in the file, and the cluster's 5. A list that lacks the parameter passes the search on: z
    // comes from the strip list and y from the cluster. The value -1 stands for no parameter, as
    // for a name in the wrong case.
    const std::pair<const char*, float> cases[] = {
        {"P.x", 1},        {"cls.A.P.z", 2}, {"cls.A.P.x", 3},  {"cls.B.P.x", 4}, {"cls.A.P.y", 6},
        {"cls.a.P.x", -1}, {"cls.A", -1},    {"foo.A.P.x", -1}, {"P_x", -1},
    };
    for (const auto& [path, expected] : cases) {
        const CSLAnimatableType* parameter = scene.PrimitiveOf<CSLQELMesh>("M").ParameterFromName(path);
        EXPECT_EQ(parameter ? parameter->GetFloatValue() : -1, expected) << path;
    }
}

TEST(QELMesh, StopsAtTheFirstPartThatFailsAndStillNamesItself) {
    // Stands in for a polygon list whose contents cannot be stored, so the mesh meets a failure at
    // a known point.
    struct FailingList : CSLQELPolygonList {
        using CSLQELPolygonList::CSLQELPolygonList;
        int Synchronize() override { return kFailed; }
    };
    TestScene scene(6, 0, kQuad);
    auto& mesh = scene.PrimitiveOf<CSLQELMesh>("m");
    mesh.ConnectPolygonList(mesh.CreateChild<FailingList>("QEL_PolygonList"));
    mesh.SetName("renamed");
    mesh.QELTriangleLists()[0]->SetMaterial(nullptr);

    // Capturing starts after the setup, so the text holds just what Synchronize reports.
    const test::TraceCapture trace;
    EXPECT_EQ(mesh.Synchronize(), kFailed);
    EXPECT_EQ(trace.Text(), "ERROR : CSLQELPolygonList::Synchronize\n");
    // The mesh's name is stored even though the call fails.
    EXPECT_EQ(mesh.Template()->InstanceName(), "MSH-renamed");
    // The material was cleared in memory, but the old name is still stored: the mesh stopped at
    // the polygon list and did not get to this one.
    EXPECT_EQ(mesh.QELTriangleLists()[0]->StoredMaterialName(), "red");
}

TEST(QELMesh, IsNotWrittenWhileFacesNeedMoreNodesThanTheirListHas) {
    TestScene scene(6, 0, kQuad);
    const CSLQELMesh& mesh = scene.PrimitiveOf<CSLQELMesh>("m");
    CSLQELPolygonList& polygons = *mesh.QELPolygonLists()[0];
    CSLQELTriangleStripList& strips = *mesh.QELTriangleStripLists()[0];
    const test::ScratchFolder folder;
    const test::TraceCapture trace;
    // The polygons of 4 and 3 nodes use all 7; the strip all 4 of its own.
    const struct {
        // A reference, so that adding a count changes the list in the scene and not a copy.
        CSLArrayProxy<std::int32_t>& nodeCounts;
        int added;
        const char* operation;
    } cases[] = {
        {polygons.GetPolygonNodeCounts(), 1, "ERROR : CSLQELPolygonList::Synchronize"},
        {polygons.GetPolygonNodeCounts(), -1, "ERROR : CSLQELPolygonList::Synchronize"},
        {strips.GetTriangleStripNodeCounts(), 3, "ERROR : CSLQELTriangleStripList::Synchronize"},
    };
    // One more polygon of 1 node needs 8 nodes where there are 7, and a strip of 3 more needs 7
    // where there are 4. A count of -1 would lower the sum to 6, so it has to be refused for its
    // sign and not for the total.
    for (const auto& [nodeCounts, added, operation] : cases) {
        nodeCounts.Add(added);
        EXPECT_EQ(scene.Write(folder.Path("cut.qel")), kFailed) << operation << added;
        EXPECT_THAT(trace.Text(), HasSubstr(operation)) << added;
        EXPECT_EQ(test::ReadFile(folder.Path("cut.qel")), "") << operation << added;
        // Takes the added count off again, so that the next case starts from a list that can be
        // written.
        nodeCounts.Resize(nodeCounts.GetUsed() - 1);
    }

    // With the nodes raised to match, 4 + 3 + 3 = 10, the same kind of addition is written and
    // read back in both formats.
    polygons.GetPolygonNodeCounts().Add(3);
    ASSERT_EQ(polygons.SetCount(10), kOk);
    for (const int node : {7, 8, 9}) polygons.GetVertexIndices()[node] = node - 7;
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene copy(scene.Written(format));
        const CSLQELPolygonList& read = *copy.PrimitiveOf<CSLQELMesh>("m").QELPolygonLists()[0];
        EXPECT_THAT(Values(read.GetPolygonNodeCounts()), ElementsAre(4, 3, 3));
        EXPECT_THAT(Values(read.GetVertexIndices()), ElementsAre(0, 1, 2, 3, 2, 1, 0, 0, 1, 2));
    }
}

TEST(QELSubComponentList, RemovingAnAttributeTakesItsColumnAndLeavesTheOthers) {
    TestScene scene(6, 0, kQuad);
    CSLQELTriangleList& list = *scene.PrimitiveOf<CSLQELMesh>("m").QELTriangleLists()[0];
    // An input that was never set is empty; one beyond the columns is null, and takes nothing.
    EXPECT_FALSE(list.GetInputSource(1).IsNull());
    EXPECT_EQ(list.GetInputSource(1), "");
    list.SetInputSource(2, "#uv");
    EXPECT_TRUE(list.GetInputSource(2).IsNull());
    list.SetInputSemantic(0, "TEXCOORD");
    list.SetInputSemantic(1, "NORMAL");

    // Takes away column n along with its semantic. The column added next gets the same index, 1,
    // but starts with an empty semantic and zeros, while column uv keeps its values.
    EXPECT_EQ(list.RemoveLastAttribute(), kOk);
    EXPECT_EQ(list.AddAttribute("c"), 1);
    EXPECT_EQ(list.GetInputSemantic(0), "TEXCOORD");
    EXPECT_EQ(list.GetInputSemantic(1), "");
    EXPECT_EQ(list.Template()->Params().Find("n"), nullptr);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(2, "uv","c", "red", 2, 0,1,0, 1,0,0,)"));

    // Two columns, c and uv, are left to remove; the third call finds none.
    for (const int expected : {kOk, kOk, kNotFound}) EXPECT_EQ(list.RemoveLastAttribute(), expected);
}

// A count read from a file is a claim that the data may not support, so it must not decide by
// itself how much memory is taken.
TEST(QELSubComponentList, AllocatesNoCountThatItsArraysDoNotBearOut) {
    TestScene scene(6, 0, "DY_Model MDL-m { QEL_Mesh { QEL_VertexList { 0, 2000000000, } } }");
    EXPECT_LE(scene.PrimitiveOf<CSLQELMesh>("m").QELVertexList()->GetCount(), 1 << 20);

    // Three nodes for each of 1431655766 triangles make 4294967298, which wraps to 2 in 32 bits.
    // The expected 3 is the length of the vertexIndices array instead, and a negative count gives
    // 0.
    for (const auto& [stored, expected] : {std::pair{1431655766, 3}, {-1, 0}}) {
        CdotQELTemplate* source = scene.AddTemplate("QEL_TriangleList", nullptr);
        source->Params().Item(0)->SetValue(TinyVariant::StringArray({"n"}));
        source->Params().Item(2)->SetValue(TinyVariant::Int(stored));
        source->Params().Add("vertexIndices", TinyVariant::IntArray(std::vector{0, 1, 2}));

        CSLQELTriangleList list(&scene, nullptr, source);
        EXPECT_EQ(list.SetCount(-1), kBadArgument);
        EXPECT_EQ(list.GetCount(), expected) << stored;
        // The template has no values for n, yet its column is as long as the node count.
        EXPECT_EQ(list.GetAttributeByName("n")->GetUsed(), expected) << stored;
    }
}

// Without a template, changes are refused with -1 or kFailed, and Synchronize succeeds because
// there is nowhere to store anything.
TEST(QELSubComponentList, IsHarmlessWithoutATemplate) {
    TestScene scene(6, 0);
    CSLQELPolygonList list(&scene, nullptr, nullptr);

    EXPECT_EQ(list.AddAttribute("n"), -1);
    EXPECT_EQ(list.SetCount(3), kFailed);
    EXPECT_THAT(Values(list.GetVertexIndices()), IsEmpty());
    EXPECT_EQ(list.Synchronize(), kOk);
}

}  // namespace
}  // namespace lanthorn
