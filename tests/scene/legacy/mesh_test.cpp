/*
 * Exercises the polygon, triangle and strip lists of version 3 meshes, from the text they are read
 * from to the text they are written as. Each list names its index arrays in one information string
 * and stores them as consecutive blocks of numbers, so the string and the arrays must agree or the
 * numbers are read into the wrong array. The cases therefore add and remove arrays in varied order
 * and compare the numbers written. Others make a list inconsistent and expect synchronizing or
 * writing to fail. Materials are links into the scene's library, which may stand after the meshes
 * that use it.
 */
#include "lanthorn/scene/legacy/mesh.h"

#include <gmock/gmock.h>

#include "lanthorn/scene/appearance/material_library.h"
#include "scene/round_trip.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::TestScene;
using test::WrittenValues;
using testing::ElementsAre;
using testing::HasSubstr;

// Indices rise from block to block so that each number shows which array it belongs to. In the
// polygon list both leading threes are sizes, the total and the node count of its one polygon;
// then come vertices 0 1 2, normals 3 4 5 and two texture sets. The library stands last, so "wood"
// is unknown while the mesh is being read.
constexpr std::string_view kBox = R"(
    DY_Model MDL-box { DY_Mesh MSH-box {
        DY_PolygonList Clsboxlid { 1 "NORMAL|TEX_COORD_UV0|TEX_COORD_UV1" "wood" 3  3  0 1 2  3 4 5  6 7 8  9 10 11 }
        DY_TriangleList boxside { 2 "COLOR|TEX_COORD_UV" "missing"  0 1 2 2 1 3  4 4 4 5 5 5  6 6 6 7 7 7
            QEL_CustomPSet wear { "NODE" 1 "age" "Integer" 12 } }
        DY_TriStripList { 1 "NORMAL|TEX_COORD_UV0" "wood" DY_TriStrip { 4  0 1 2 3  4 5 6 7  8 9 10 11 } } } }
    DY_MaterialLibrary { 1 DY_Material wood { 1 1 1 1  50  0 0 0  0 0 0  1  0 0 0 } })";

TEST(LegacyMesh, ReadsItsListsAndTheirMaterialsFromALaterLibrary) {
    TestScene scene(3, 50, kBox);
    const CSLMesh& mesh = scene.PrimitiveOf<CSLMesh>("box");
    const CSLBaseMaterial* wood = scene.GetMaterialLibrary()->FindMaterial("wood");
    ASSERT_NE(wood, nullptr);

    const CSLPolygonList& polygons = *mesh.PolygonLists()[0];
    EXPECT_EQ(polygons.GetMaterial(), wood);
    EXPECT_THAT(polygons.GetPolygonNodeCounts().Records(), ElementsAre(3));
    EXPECT_THAT(polygons.GetNormalArray()->Records(), ElementsAre(3, 4, 5));
    EXPECT_THAT(polygons.GetUVArray(1)->Records(), ElementsAre(9, 10, 11));
    EXPECT_EQ(polygons.GetColorIndicesPtr(), nullptr);
    // The list has texture sets 0 and 1, so 2 lies past the end; that and a negative index give
    // null.
    EXPECT_EQ(polygons.GetUVIndicesPtr(2), nullptr);
    EXPECT_EQ(polygons.GetUVArray(-1), nullptr);

    const CSLTriangleList& triangles = *mesh.TriangleLists()[0];
    EXPECT_EQ(triangles.GetMaterial(), nullptr);
    // Each array is stored for the whole list before the next begins: both triangles' vertices,
    // then their colours 4 and 5, then their texture indices 6 and 7.
    EXPECT_THAT(triangles.GetVertexIndices().Records(), ElementsAre(SLTriangle{0, 1, 2}, SLTriangle{2, 1, 3}));
    EXPECT_THAT(triangles.GetColorIndicesPtr()[1], ElementsAre(5, 5, 5));
    EXPECT_THAT(triangles.GetUVIndicesPtr(0)[1], ElementsAre(7, 7, 7));

    // A strip gives its length once, and each of its arrays then holds that many indices: 0 to 3,
    // 4 to 7 and 8 to 11.
    const CSLTriangleStrip& strip = *mesh.TriangleStripLists()[0]->GetTriangleStrips()[0];
    EXPECT_THAT(strip.GetUVArray(0)->Records(), ElementsAre(8, 9, 10, 11));

    const CSLTemplate* const counted[] = {wood};
    int uses[] = {0};
    scene.CountReferences(counted, uses, ETemplateType::kMaterial);
    // The polygon list and the strip list use "wood"; the triangle list names a material that does
    // not exist and adds nothing.
    EXPECT_EQ(uses[0], 2);

    const std::string written = WrittenValues(scene);
    EXPECT_THAT(written,
                HasSubstr(R"({ 1 "NORMAL|TEX_COORD_UV0|TEX_COORD_UV1" "wood" 3 3 0 1 2 3 4 5 6 7 8 9 10 11 })"));
    // The unnumbered set is written back as number 0, and the name of the material that was not
    // found becomes empty.
    EXPECT_THAT(written, HasSubstr(R"({ 2 "COLOR|TEX_COORD_UV0" "" 0 1 2 2 1 3 4 4 4 5 5 5 6 6 6 7 7 7 )"));
}

TEST(LegacyMesh, LeadsPathsThroughItsListsUntilTheMaterialIsGone) {
    TestScene scene(3, 50, kBox);
    CSLMesh& mesh = scene.PrimitiveOf<CSLMesh>("box");

    // The lists are reached as "lid" and "side", without the mesh name "box" or the leading "Cls"
    // in the file. "any" steps from a list to its material, and without that step the material's
    // parameters are not found.
    EXPECT_EQ(mesh.ParameterFromName("cls.lid.any.POWER")->GetFloatValue(), 50);
    EXPECT_EQ(mesh.ParameterFromName("cls.side.wear.age")->GetFloatValue(), 12);
    EXPECT_EQ(mesh.ParameterFromName("cls.lid.POWER"), nullptr);
    EXPECT_EQ(mesh.ParameterFromName("cls.side.any.POWER"), nullptr);

    // The lists hold links to the material, so after its removal neither the path nor the written
    // text may still lead to it.
    scene.GetMaterialLibrary()->RemoveMaterialAt(0);
    EXPECT_EQ(mesh.ParameterFromName("cls.lid.any.POWER"), nullptr);
    EXPECT_THAT(scene.Written(), testing::Not(HasSubstr("wood")));
}

TEST(LegacyMesh, HasOneUnnumberedTextureArrayInVersion30) {
    // Two texture sets are declared, but the nine numbers suffice for vertices, normals and one
    // set. Version 3.0 reads just that one and writes it back without a number.
    TestScene scene(3, 0, R"(DY_Model MDL-m { DY_Mesh {
        DY_TriangleList { 1 "NORMAL|TEX_COORD_UV0|TEX_COORD_UV1" ""  0 1 2  3 4 5  6 7 8 } } })");
    CSLTriangleList& list = *scene.PrimitiveOf<CSLMesh>("m").TriangleLists()[0];

    EXPECT_EQ(list.GetUVArrayCount(), 1);
    EXPECT_EQ(list.AddUVArray(), nullptr);
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"({ 1 "NORMAL|TEX_COORD_UV" "" 0 1 2 3 4 5 6 7 8 })"));
}

TEST(LegacyMesh, KeepsIndexArraysInFileOrderHoweverTheyComeAndGo) {
    TestScene scene(3, 60);
    auto& mesh = dynamic_cast<CSLMesh&>(*scene.Root()->AddMesh()->Primitive());
    mesh.SetName("m");
    mesh.Shape()->SetName("m");
    CSLTriangleList& list = *mesh.AddTriangleList();
    // Arrays are added out of order on purpose, and each value tells its place in the file:
    // vertices 1, normals 2, colours 3, then texture sets 4 and 5.
    list.AddUVArray()->Add({4, 4, 4});
    list.AddColorArray()->Add({3, 3, 3});
    list.AddNormalArray()->Add({2, 2, 2});
    list.AddUVArray()->Add({5, 5, 5});
    list.GetVertexIndices().Add({1, 1, 1});
    EXPECT_EQ(list.AddNormalArray(), nullptr);
    EXPECT_EQ(list.AddColorArray(), nullptr);
    EXPECT_THAT(WrittenValues(scene),
                HasSubstr(R"({ 1 "NORMAL|COLOR|TEX_COORD_UV0|TEX_COORD_UV1" "" 1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 })"));

    EXPECT_EQ(list.RemoveNormalArray(), kOk);
    EXPECT_EQ(list.RemoveNormalArray(), kNotFound);
    // The last set goes first: the fives disappear and the fours stay as set 0.
    EXPECT_EQ(list.RemoveUVArray(), kOk);
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"({ 1 "COLOR|TEX_COORD_UV0" "" 1 1 1 3 3 3 4 4 4 })"));

    EXPECT_EQ(list.RemoveColorArray(), kOk);
    EXPECT_EQ(list.ClearUVArrays(), kOk);
    // Clearing reports kNotFound when there was no set left to remove.
    EXPECT_EQ(list.ClearUVArrays(), kNotFound);
    CSLPolygonList& polygons = *mesh.AddPolygonList();
    // A polygon list needs its node counts as well as its indices: one count of 4 covers the four
    // vertices added next. The second, untouched list is written with zero polygons and a zero
    // total.
    polygons.GetPolygonNodeCounts().Add(4);
    for (const int index : {3, 2, 1, 0}) polygons.GetVertexIndices().Add(index);
    mesh.AddPolygonList();
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"({ 1 "" "" 1 1 1 } DY_PolygonList { 1 "" "" 4 4 3 2 1 0 } )"
                                                R"(DY_PolygonList { 0 "" "" 0 })"));
}

TEST(LegacyMesh, GivesANewStripTheArraysOfItsList) {
    TestScene scene(3, 50, kBox);
    CSLTriangleStripList& list = *scene.PrimitiveOf<CSLMesh>("box").TriangleStripLists()[0];

    // The new strip already has the normals and the texture set named by its list, so both getters
    // can be used without adding arrays.
    CSLTriangleStrip& strip = *list.AddTriangleStrip();
    for (const int index : {1, 2, 3}) {
        strip.GetVertexIndices().Add(index);
        strip.GetNormalArray()->Add(10 + index);
        strip.GetUVArray(0)->Add(20 + index);
    }
    EXPECT_THAT(WrittenValues(scene), HasSubstr("9 10 11 } DY_TriStrip { 3 1 2 3 11 12 13 21 22 23 }"));

    EXPECT_EQ(list.RemoveTriangleStrip(2), kBadArgument);
    // The strip added above moves to index 0 and its reference stays valid. It now decides which
    // arrays the list declares, so removing its normals changes the information string.
    EXPECT_EQ(list.RemoveTriangleStrip(0), kOk);
    strip.RemoveNormalArray();
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"({ 1 "TEX_COORD_UV0" "wood" DY_TriStrip { 3 1 2 3 21 22 23 } })"));

    // Without strips there is nothing to derive the arrays from, and the list keeps the
    // information it had last.
    list.ClearTriangleStrips();
    EXPECT_THAT(WrittenValues(scene), HasSubstr(R"(DY_TriStripList { 0 "TEX_COORD_UV0" "wood" })"));
}

TEST(LegacyMesh, IsNotWrittenWhileAStripHasArraysThatTheFirstLacks) {
    TestScene scene(3, 50, kBox);
    CSLTriangleStripList& list = *scene.PrimitiveOf<CSLMesh>("box").TriangleStripLists()[0];
    CSLTriangleStrip& strip = *list.AddTriangleStrip();

    const test::TraceCapture quiet;
    // One information string describes every strip of the list, and the first strip has normals
    // and one texture set. An extra array in a later strip therefore cannot be declared.
    strip.AddColorArray();
    EXPECT_EQ(scene.Synchronize(), kFailed) << "its colours would be read as texture coordinates";
    strip.RemoveColorArray();
    strip.AddUVArray();
    EXPECT_EQ(scene.Synchronize(), kFailed) << "its second set would be lost";
    // This removes the strip's first set too. Having fewer arrays than the first strip does not
    // stop the list from synchronizing; having more does.
    strip.ClearUVArrays();
    EXPECT_EQ(scene.Synchronize(), kOk);
}

TEST(LegacyMesh, IsNotWrittenWhilePolygonsNeedMoreNodesThanTheirListHas) {
    TestScene scene(3, 50, kBox);
    CSLPolygonList& list = *scene.PrimitiveOf<CSLMesh>("box").PolygonLists()[0];
    const test::ScratchFolder folder;
    const test::TraceCapture trace;
    // One triangle of three nodes; a second polygon of two nodes would be lost, as would one of -1.
    for (const int nodeCount : {2, -1}) {
        list.GetPolygonNodeCounts().Add(nodeCount);
        EXPECT_EQ(scene.Write(folder.Path("cut.qel")), kFailed) << nodeCount;
        EXPECT_THAT(trace.Text(), HasSubstr("ERROR : CSLPolygonList::Synchronize")) << nodeCount;
        // The failure must be found before any text reaches the file.
        EXPECT_EQ(test::ReadFile(folder.Path("cut.qel")), "") << nodeCount;
        // Drops the bad count again, so that the next one is tried on a valid list.
        list.GetPolygonNodeCounts().Resize(1);
    }

    // With a second polygon of two nodes the list needs 3 + 2 = 5 indices. Each of its four arrays
    // has to grow by two, since they share one total.
    list.GetPolygonNodeCounts().Add(2);
    for (auto* array : {&list.GetVertexIndices(), list.GetNormalArray(), list.GetUVArray(0), list.GetUVArray(1)}) {
        for (const int index : {20, 21}) array->Add(index);
    }
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene copy(scene.Written(format));
        const CSLPolygonList& read = *copy.PrimitiveOf<CSLMesh>("box").PolygonLists()[0];
        EXPECT_THAT(read.GetPolygonNodeCounts().Records(), ElementsAre(3, 2));
        EXPECT_THAT(read.GetVertexIndices().Records(), ElementsAre(0, 1, 2, 20, 21));
        EXPECT_THAT(read.GetUVArray(1)->Records(), ElementsAre(9, 10, 11, 20, 21));
    }
}

TEST(LegacyMesh, TakesNoStripThatWasNotReadByTheInformationOfItsList) {
    // The strip inside "Frame" has no normals and is not a direct child of the list, so the list's
    // information does not describe it. Taking it would give the list a strip with too few
    // numbers.
    TestScene scene(3, 50, R"(DY_Model MDL-m { DY_Mesh { DY_TriStripList { 1 "NORMAL" ""
        Frame { DY_TriStrip { 3  0 1 2 } } DY_TriStrip { 3  3 4 5  6 7 8 } } } })");
    const auto strips = scene.PrimitiveOf<CSLMesh>("m").TriangleStripLists()[0]->GetTriangleStrips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_THAT(strips[0]->GetNormalArray()->Records(), ElementsAre(6, 7, 8));
}

TEST(LegacyMesh, WritesNoLineForEachEmptyPolygonInEachArray) {
    // With 500 sets and 500 empty polygons, a line for each pair would make 250,000 lines. The set
    // names take roughly 7,900 characters, so the limit of 20,000 leaves room for the rest but not
    // for those lines.
    std::string sets;
    std::string nodeCounts;
    for (int i = 0; i < 500; ++i) {
        sets += "|TEX_COORD_UV" + std::to_string(i);
        nodeCounts += " 0";
    }
    TestScene scene(
        3, 50, Join("DY_Model MDL-m { DY_Mesh { DY_PolygonList { 500 \"", sets, "\" \"\" 0", nodeCounts, " } } }"));
    const std::string written = scene.Written();
    EXPECT_LT(written.size(), 20'000u);
    EXPECT_EQ(TestScene(written).PrimitiveOf<CSLMesh>("m").PolygonLists()[0]->GetPolygonCount(), 500);
}

TEST(LegacyMesh, PartsAreHarmlessWithoutTheirParameters) {
    TestScene scene(3, 60);
    CdotQELTemplate bare("bare");
    // The cast gives both entries one type, which the braced list needs. Each part is built once
    // without a template and once on a template without parameters; adding is refused in both
    // cases, while fixing and synchronizing succeed.
    for (CdotQELTemplate* source : {static_cast<CdotQELTemplate*>(nullptr), &bare}) {
        CSLShape_35 shape(&scene, nullptr, source, EShapeType::kOrdered);
        EXPECT_EQ(shape.Fix(), kOk);
        EXPECT_EQ(shape.AddColorList(), nullptr);
        EXPECT_EQ(shape.AddUVCoordArray(), nullptr);
        EXPECT_EQ(shape.Synchronize(), kOk);

        CSLPolygonList list(&scene, nullptr, source);
        EXPECT_EQ(list.AddNormalArray(), nullptr);
        EXPECT_EQ(list.AddUVArray(), nullptr);
        EXPECT_EQ(list.Synchronize(), kOk);
    }
    // The refused calls must not have put parameters into the template either.
    EXPECT_EQ(bare.Params().GetCount(), 0);
}

}  // namespace
}  // namespace lanthorn
