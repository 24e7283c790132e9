/*
 * Reads small COLLADA documents, built as text, and checks the index columns, vertex lists,
 * materials, warnings and errors that come out of their meshes. The usual path is a mesh body
 * given to MeshDocument, a TestDocument that reads it, and PrimitiveOf, whose lists are compared
 * with the numbers in the text. Vertex and face lists may be made only after the read, so some
 * tests change the shape or the document before first asking for them, or ask from four threads at
 * once. Others write the scene again to see what the document kept. The expected values rest on
 * InputsAt, which takes the vertex, normal and texture coordinate offsets in that order, and on
 * Square, which has four positions and two normals.
 */
#include <array>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "collada/geometry/test_geometry.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/effects/collada_material.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "support/files.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

// Counts its own copy of the number down, so zero or less gives an empty string. For example, "0 0
// 0 " taken twice gives "0 0 0 0 0 0 ".
std::string Repeated(TextView text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

// Puts a semicolon after every name, the last one too, so that one comparison covers the number,
// order and spelling of the attributes. A list with the attributes n and uv gives "n;uv;", and one
// without attributes gives an empty string.
std::string NamesOf(const CSLQELSubComponentList& list) {
    std::string names;
    for (const std::string& name : list.AttributeNames()) names += name + ";";
    return names;
}

// A tuple is as long as the largest offset plus one, and inputs may share an offset. The triangles
// have the vertex at 1 and the other two at 0, so "1 3 0 2 1 0" falls into the pairs 1 3, 0 2 and
// 1 0. That makes the vertices 3 2 0, and 1 0 1 for both normals and texture coordinates.
TEST(MeshReading, SplitsTuplesByOffsetInEveryKindOfList) {
    TestDocument scene(MeshDocument(
        Join(Square(), "<triangles count='1'>", InputsAt(1, 0, 0), "<p>1 3 0 2 1 0</p></triangles>",  //
             "<polylist count='2'>", InputsAt(0, 1, 2),
             "<vcount>3 4</vcount><p>0 0 2 1 0 1 2 0 0 3 1 0 2 1 1 1 1 2 0 1 0</p></polylist>",  //
             "<polygons count='2'>", InputsAt(0, 1, 1), "<p>0 0 1 1 2 0</p><p>3 1 2 1 1 0 0 0</p></polygons>")));
    const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    ASSERT_EQ(mesh.GetQELTriangleListCount(), 1);
    ASSERT_EQ(mesh.GetQELPolygonListCount(), 2);

    const CSLQELTriangleList& triangles = *mesh.QELTriangleLists()[0];
    // The vertex indices are no named attribute and come from GetVertexIndices alone. Position 1
    // in the next check therefore means uv, not the normals.
    ASSERT_EQ(NamesOf(triangles), "n;uv;");
    EXPECT_EQ(triangles.GetInputSemantic(1), "TEXCOORD");
    EXPECT_EQ(ValuesOf(triangles.GetVertexIndices()), (Ints{3, 2, 0}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("uv")), (Ints{1, 0, 1}));
    // These triangles name no material in the document, so there is none to find.
    EXPECT_EQ(triangles.GetMaterial(), nullptr);

    const CSLQELPolygonList& polylist = *mesh.QELPolygonLists()[0];
    // The counts come from vcount: 3 + 4 nodes of three numbers use up the 21 numbers of the one
    // "p".
    EXPECT_EQ(ValuesOf(polylist.GetPolygonNodeCounts()), (Ints{3, 4}));
    EXPECT_EQ(ValuesOf(polylist.GetVertexIndices()), (Ints{0, 1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(ValuesOf(*polylist.GetAttributeByName("uv")), (Ints{2, 1, 0, 0, 1, 2, 0}));

    const CSLQELPolygonList& polygons = *mesh.QELPolygonLists()[1];
    // Here no counts are written. They follow from the length of each "p": 6 and 8 numbers in
    // tuples of two make 3 and 4 nodes.
    EXPECT_EQ(ValuesOf(polygons.GetPolygonNodeCounts()), (Ints{3, 4}));
    EXPECT_EQ(ValuesOf(*polygons.GetAttributeByName("n")), (Ints{0, 1, 0, 1, 1, 0, 0}));

    EXPECT_EQ(mesh.QELShape()->GetFirstTexCoordList()->GetAttributeType(), EAttributeType::kFloat2);
    EXPECT_EQ(scene.errors, std::vector<std::string>());
    EXPECT_EQ(scene.warnings, std::vector<std::string>());
}

// The largest offset is 4, so a node takes five numbers, and the inputs stand in another order
// than their offsets. The first node, 0 2 1 1 0, reads as vertex 0, uv 2, w 1, n 1 and c 0. Five
// different offsets make a mixed-up pair of columns show.
TEST(MeshReading, SplitsTuplesOfManyInputsByOffset) {
    TestDocument scene(
        MeshDocument(Join(Square(), SourceOf("g-c", "RGB", 2, "1 0 0 0 1 0"), SourceOf("g-w", "ST", 2, "0 0 1 1"),
                          "<triangles count='1'><input semantic='VERTEX' source='#v' offset='0'/>",
                          "<input semantic='NORMAL' source='#g-n' offset='3'/>",
                          "<input semantic='TEXCOORD' source='#g-uv' offset='1' set='0'/>",
                          "<input semantic='COLOR' source='#g-c' offset='4'/>",
                          "<input semantic='TEXCOORD' source='#g-w' offset='2' set='1'/>",
                          "<p>0 2 1 1 0  1 0 0 0 1  3 1 1 1 1</p></triangles>")));
    const CSLQELTriangleList& triangles = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELTriangleLists()[0];
    // Attributes keep the order of the input elements, not that of the offsets, and the source
    // "g-n" of geometry "g" is called just n.
    ASSERT_EQ(NamesOf(triangles), "n;uv;c;w;");
    EXPECT_EQ(ValuesOf(triangles.GetVertexIndices()), (Ints{0, 1, 3}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("n")), (Ints{1, 0, 1}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("uv")), (Ints{2, 0, 1}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("c")), (Ints{0, 1, 1}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("w")), (Ints{1, 0, 1}));
    EXPECT_EQ(scene.errors, std::vector<std::string>());
}

TEST(MeshReading, WarnsOfWhatTheMeshLeavesOutOrReadsOtherwiseThanMeant) {
    const std::string vertices = "<vertices id='v'><input semantic='POSITION' source='#pos'/></vertices>";
    const std::string triangle = Join("<triangles count='1'>", InputsAt(0, 1, 1), "<p>0 0 1 1 2 0</p></triangles>");
    // Each row holds a mesh, the nodes that show it, the positions still expected and the exact
    // warnings. In the third row one XYZ position makes a count of 3 while the array holds four
    // numbers, so the 4 is dropped. In the fourth, "0,5 1" splits at the comma into 0, 5 and 1,
    // which is just enough for one position.
    const struct {
        std::string mesh;
        std::string nodes;
        Floats positions;
        std::vector<std::string> warnings;
    } cases[] = {
        {Join(Square(), "<tristrips count='1'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2 3</p>",
              "</tristrips><trifans count='1'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2</p></trifans>"),
         InstanceNode("a"),
         {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
         {R"(The "tristrips" of geometry "g" are not in its mesh.)",
          R"(The "trifans" of geometry "g" are not in its mesh.)"}},
        {Join(Square(), "<polygons count='2'>", InputsAt(0, 1, 1), "<p>0 0 1 1 2 0</p>",
              "<ph><p>0 0 1 0 2 0 3 0</p><h>0 0 1 0 2 0</h></ph></polygons>"),
         InstanceNode("a"),
         {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
         {R"(The "ph" polygons of "polygons" in geometry "g" are not in its mesh.)"}},
        {Join(SourceOf("pos", "XYZ", 1, "1 2 3 4"), vertices),
         InstanceNode("a"),
         {1, 2, 3},
         {R"(The "float_array" "pos-array" holds more numbers than its count of 3, and only those are read.)"}},
        {Join(SourceOf("pos", "XYZ", 1, "0,5 1"), vertices),
         InstanceNode("a"),
         {0, 5, 1},
         {R"(The "float_array" "pos-array" has a comma between digits, which is read as two numbers and not as a )"
          "decimal comma."}},
        {Join(Square(), triangle),
         "<node id='a'><instance_geometry url='#g'/><instance_geometry url='#g'/></node>",
         {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
         {R"(Node "a" shows only its first instance, and not its "instance_geometry" of "#g".)"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mesh);
        const TestDocument scene(MeshDocument(row.mesh, row.nodes));
        const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
        EXPECT_EQ(ValuesOf(mesh.QELShape()->GetVertexPositionList()->GetAttributeArray()), row.positions);
        // Comparing the whole list makes an additional warning, or one out of order, fail as well.
        EXPECT_EQ(scene.warnings, row.warnings);
    }

    // What is left out stays in the document.
    TestDocument scene(MeshDocument(cases[0].mesh));
    // The elements are in the COLLADA namespace, where a plain name in XPath would match nothing,
    // so local-name() is compared instead.
    EXPECT_EQ(
        XPathText(ExpectStableDocument(scene), R"(count(//*[local-name()="tristrips" or local-name()="trifans"]))"),
        "2");
}

// The ids are chosen so that one is the beginning of another: p and p2, uv1 and uv10. A comparison
// by prefix could pick the wrong source. The vertices also name NORMAL twice, once before POSITION
// and once after it, and only one normal list may come out, behind the positions.
TEST(MeshReading, MatchesSourcesByTheirWholeIdAndSkipsTheFirstNormalOfTheVertices) {
    TestDocument scene(MeshDocument(
        Join(SourceOf("p", "XYZ", 2, "1 2 3 4 5 6"), SourceOf("p2", "XYZ", 2, "0 0 1 0 0 1"),
             SourceOf("uv1", "ST", 1, "0 0"), SourceOf("uv10", "ST", 1, "1 1"),
             "<vertices id='v'><input semantic='NORMAL' source='#p2'/><input semantic='POSITION' source='#p'/>",
             "<input semantic='NORMAL' source='#p2'/></vertices>",
             "<triangles count='0'><input semantic='TEXCOORD' source='#uv1' offset='0'/>",
             "<input semantic='COLOR' offset='0'/></triangles>")));
    const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    std::string lists;
    for (const auto* list : mesh.QELShape()->AttributeLists())
        lists += Join(list->GetSemantic(), ":", list->GetName(), " ");
    // The lone colon at the end stands for the COLOR input without a source. It still takes up a
    // list, with an empty semantic and an empty name.
    EXPECT_EQ(lists, "POSITION:POSITION NORMAL:NORMAL TEXCOORD:uv1 : ");
    ASSERT_EQ(NamesOf(*mesh.QELVertexList()), "POSITION;NORMAL;");
    // Vertex n uses entry n of every vertex input, so a column of the vertex list simply counts
    // up: 0 1 for two positions.
    EXPECT_EQ(ValuesOf(*mesh.QELVertexList()->GetAttributeByIndex(1)), (Ints{0, 1}));
    // The face list calls the input without a source by its semantic, although its list in the
    // shape has no name.
    EXPECT_EQ(NamesOf(*mesh.QELTriangleLists()[0]), "uv1;COLOR;");
}

// There are two positions but only one colour, so the colour cannot serve every vertex and is left
// out. The error for it must already be there after the read, before anyone asks for the vertex
// list.
TEST(MeshReading, TheVertexListShowsTheVerticesAsTheyWereReadWhenItIsFirstAskedFor) {
    TestDocument scene(MeshDocument(
        Join(SourceOf("p", "XYZ", 2, "0 0 0 1 1 1"), SourceOf("c", "RGB", 1, "1 0 0"),
             "<vertices id='v'><input semantic='POSITION' source='#p'/><input semantic='COLOR' source='#c'/>",
             "<input semantic='TEXCOORD' source='#p'/></vertices>")));
    const std::vector<std::string> report = {R"("vertices" of geometry "g": "c" is too short, and is left out)"};
    EXPECT_EQ(scene.errors, report);

    // Later changes to the document and the shape leave the list as the vertices gave it.
    auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    // Both places from which the list could be made anew are changed before the first request: the
    // POSITION input goes from the document and the positions from the shape. A list built from
    // either as it now stands would lack POSITION.
    CCOLLADATemplate& vertices = *ElementOf(&mesh)->Child("mesh")->Child("vertices");
    vertices.GetChildren().Remove(vertices.Child("input"));
    mesh.QELShape()->RemoveVertexPositionList();

    const CSLQELVertexList& list = *mesh.QELVertexList();
    // The second request must give the same object, so a pointer to the list stays good between
    // calls.
    EXPECT_EQ(&list, mesh.QELVertexList());
    EXPECT_EQ(NamesOf(list), "POSITION;TEXCOORD;");
    EXPECT_EQ(ValuesOf(*list.GetAttributeByIndex(1)), (Ints{0, 1}));
    // Making the list must not report the short colour a second time.
    EXPECT_EQ(scene.errors, report);
}

// The scene is only read here, but the first request for a vertex list makes it, so several
// threads may arrive while it does not exist yet.
TEST(MeshReading, AVertexListIsMadeOnceForReadersThatShareTheScene) {
    TestDocument scene(MeshDocument(Join(Square(), "<triangles count='0'/>")));
    const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    std::array<const CSLQELVertexList*, 4> seen{};
    {
        // The threads are joined when this vector is destroyed at the end of the block, before the
        // results are looked at. Each one writes only its own element of seen, so the test itself
        // needs no lock.
        std::vector<std::jthread> readers;
        for (const CSLQELVertexList*& list : seen) readers.emplace_back([&] { list = mesh.QELVertexList(); });
    }
    EXPECT_NE(seen[0], nullptr);
    // Equal pointers mean that every reader got the one list and none made a second.
    EXPECT_THAT(seen, testing::Each(seen[0]));
}

// Triangles and polygons are asked for in the same thread, one after the other, so the four
// readers can meet at either kind of list.
TEST(MeshReading, FaceListsAreMadeOnceForReadersThatShareTheScene) {
    TestDocument scene(
        MeshDocument(Join(Square(), "<triangles count='1'>", InputsAt(0, 0, 0), "<p>0 1 2</p>",
                          "</triangles><polylist count='1'><vcount>4</vcount><p>0 1 2 3</p></polylist>")));
    const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    std::array<std::pair<const CSLQELTriangleList*, const CSLQELPolygonList*>, 4> seen{};
    {
        std::vector<std::jthread> readers;
        for (auto& lists : seen) {
            readers.emplace_back([&] { lists = {mesh.QELTriangleLists()[0], mesh.QELPolygonLists()[0]}; });
        }
    }
    EXPECT_NE(seen[0].first, nullptr);
    EXPECT_NE(seen[0].second, nullptr);
    EXPECT_THAT(seen, testing::Each(seen[0]));
    // The counts show that no reader appended the lists again: two equal first pointers alone
    // would not rule that out.
    EXPECT_EQ(mesh.GetQELTriangleListCount(), 1);
    EXPECT_EQ(mesh.GetQELPolygonListCount(), 1);
}

TEST(MeshReading, FacesFirstAskedForAfterTheShapeChangedHoldTheIndicesThatWereRead) {
    // A normal index of the polylist lies beyond the two normals, and is read as 0.
    TestDocument scene(MeshDocument(Join(Square(), "<triangles count='1'>", InputsAt(0, 1, 2),
                                         "<p>3 1 2 1 0 1 0 1 0</p></triangles><polylist count='1'>", InputsAt(0, 1, 1),
                                         "<vcount>3</vcount><p>2 2 0 0 1 1</p></polylist>")));
    // The index 2 in the polylist's normals is reported during the read, long before the face
    // lists are asked for.
    ASSERT_EQ(scene.errors.size(), 1U);
    auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    // One position, which the vertex indices pass, and three normals, which the mended index would not.
    Fill(mesh.QELShape()->GetVertexPositionList()->GetAttributeArray(), {0, 0, 0});
    Fill(mesh.QELShape()->GetFirstNormalList()->GetAttributeArray(), {0, 0, 1, 0, 0, -1, 1, 0, 0});

    ASSERT_EQ(mesh.GetQELTriangleListCount(), 1);
    const CSLQELTriangleList& triangles = *mesh.QELTriangleLists()[0];
    EXPECT_EQ(NamesOf(triangles), "n;uv;");
    EXPECT_EQ(ValuesOf(triangles.GetVertexIndices()), (Ints{3, 1, 0}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("n")), (Ints{1, 0, 1}));
    EXPECT_EQ(ValuesOf(*triangles.GetAttributeByName("uv")), (Ints{2, 1, 0}));
    ASSERT_EQ(mesh.GetQELPolygonListCount(), 1);
    const CSLQELPolygonList& polylist = *mesh.QELPolygonLists()[0];
    EXPECT_EQ(ValuesOf(polylist.GetVertexIndices()), (Ints{2, 0, 1}));
    // The tuples 2 2, 0 0 and 1 1 give the normals 2 0 1, and the 2 was mended to 0 against the
    // two normals of the document. A check made only now, against three normals, would let the 2
    // stand.
    EXPECT_EQ(ValuesOf(*polylist.GetAttributeByName("n")), (Ints{0, 0, 1}));
    // Building the lists late, from a shape with a single position, must add no error.
    EXPECT_EQ(scene.errors.size(), 1U);
}

TEST(MeshReading, TheFaceListsThatWereReadComeBeforeThoseAddedAndStayWithTheModelOfTheRead) {
    // Alone, the mesh makes its lists when the new one is added; with another instance, when that one is read.
    for (const std::vector<std::string>& models : {std::vector<std::string>{"a"}, std::vector<std::string>{"a", "b"}}) {
        std::string nodes;
        for (const std::string& model : models) nodes += InstanceNode(model);
        TestDocument scene(MeshDocument(
            Join(Square(), "<triangles count='1'><input semantic='VERTEX' source='#v' offset='0'/><p>2 1 0</p>",
                 "</triangles>"),
            nodes));
        // Adding a list must first bring in the one that was read, or the new list would take its
        // place at index 0.
        ASSERT_NE(scene.PrimitiveOf<CSLCOLLADAMesh>("a").AddTriangleList(), nullptr);

        for (const std::string& model : models) {
            SCOPED_TRACE(model);
            const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>(model);
            // The list was added through model "a" alone, yet "b", another instance of the same
            // geometry, shows it too.
            ASSERT_EQ(mesh.GetQELTriangleListCount(), 2);
            EXPECT_EQ(ValuesOf(mesh.QELTriangleLists()[0]->GetVertexIndices()), (Ints{2, 1, 0}));
            // Every instance has its own list object with its own parent model, so the lists of
            // "a" and "b" are not interchangeable.
            EXPECT_EQ(mesh.QELTriangleLists()[0]->ParentModel(), &scene.Model(model));
            EXPECT_EQ(mesh.QELTriangleLists()[1]->GetCount(), 0);
        }
        ExpectStableDocument(scene);
    }
}

// Node "a" comes with the binding "red" and node "b" with none, so the same first triangles get
// "red" in one model and the library's "skin" in the other.
TEST(MeshReading, ANodesBindingGoesBeforeTheLibraryAndAnUnknownSymbolBecomesAMaterial) {
    TestDocument scene(
        MeshDocument(Join(Square(), "<triangles count='0' material='skin'/>",
                          "<triangles count='0' material='chalk'/><triangles count='0' material='default'/>"),
                     Join(InstanceNode("a", "red"), InstanceNode("b"))));
    const CSLMaterialLibrary& library = *scene.GetMaterialLibrary();
    // Takes the model and the position of the triangle list in the document: 0 is skin, 1 is chalk
    // and 2 is default.
    const auto materialOf = [&](TextView model, int list) {
        return scene.PrimitiveOf<CSLCOLLADAMesh>(model).QELTriangleLists()[list]->GetMaterial();
    };
    ASSERT_EQ(library.GetMaterialCount(), 4);
    EXPECT_EQ(materialOf("a", 0), library.FindMaterial("red"));
    EXPECT_EQ(materialOf("b", 0), library.FindMaterial("skin"));
    EXPECT_EQ(materialOf("b", 1), library.FindMaterial("chalk"));
    // The symbol "default" stands for no material and, unlike "chalk", must not become one.
    EXPECT_EQ(materialOf("b", 2), nullptr);
    EXPECT_EQ(scene.Model("a").GlobalMaterial()->GetMaterial(), library.FindMaterial("red"));
    // The material made for "chalk" is shared by both models, and "b", the later node, is the last
    // in its model list.
    EXPECT_EQ(dynamic_cast<CSLCOLLADAMaterial&>(*materialOf("a", 1)).GetModelList().back().Get(), &scene.Model("b"));
    ExpectStableDocument(scene);
}

/// The squeezed text of the first "p" of a document.
std::string FirstTuplesOf(const std::string& document) {
    // The closing bracket is part of the search, so "<polylist" or "<polygons" cannot be taken for
    // the element.
    const std::size_t start = document.find("<p>");
    if (start == std::string::npos) return "(none)";
    // The 3 is the length of "<p>". With the start at 1 and "</p>" at 7, the text begins at 4 and
    // is 7 - 1 - 3 = 3 characters long.
    return Squeezed(document.substr(start + 3, document.find("</p>", start) - start - 3));
}

TEST(MeshReading, ALongListOfTuplesReadsWritesAndReadsAgainUnchanged) {
    // Enough tuples that the columns take them in several steps, and a last step that is not full.
    constexpr int kNodes = 3 * 70'001;
    std::string tuples;
    Ints vertices, normals, uvs;
    // The three columns repeat after 4, 14 and 3 nodes, so swapped columns or a step that starts
    // at the wrong node would differ from what is expected. Node 8 has vertex 0, normal 1 and uv 2
    // and is written as "2 0 1", since the offsets are 1, 2 and 0.
    for (int node = 0; node < kNodes; ++node) {
        vertices.push_back(node % 4);
        normals.push_back(node / 7 % 2);
        uvs.push_back(node % 3);
        tuples += Join(std::to_string(uvs.back()), " ", std::to_string(vertices.back()), " ",
                       std::to_string(normals.back()), " ");
    }
    TestDocument scene(MeshDocument(Join(Square(), "<triangles count='", std::to_string(kNodes / 3), "'>",
                                         InputsAt(1, 2, 0), "<p>", tuples, "</p></triangles>")));
    // Looks the mesh up anew on each call, so that it can be used again after the second read
    // without holding on to a list from the first.
    const auto expectColumns = [&](const char* when) {
        const CSLQELTriangleList& triangles = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELTriangleLists()[0];
        EXPECT_TRUE(ValuesOf(triangles.GetVertexIndices()) == vertices) << when;
        EXPECT_TRUE(ValuesOf(*triangles.GetAttributeByName("n")) == normals) << when;
        EXPECT_TRUE(ValuesOf(*triangles.GetAttributeByName("uv")) == uvs) << when;
    };
    expectColumns("read");
    // The document keeps what it read for anyone who walks it before it is written.
    const std::vector<CCOLLADATemplate*> lists = scene.DocumentRoot()->Descendants("p");
    ASSERT_EQ(lists.size(), 1u);
    // Each node has three numbers, so the element must hold 630,009 values even though the columns
    // were already taken from it.
    EXPECT_EQ(std::as_const(*lists[0]).Value().Count(), 3 * kNodes);
    // A second reading starts from the document.
    ASSERT_EQ(scene.Read(), kOk);
    expectColumns("read again");
    EXPECT_EQ(FirstTuplesOf(scene.Written()), Squeezed(tuples));
    EXPECT_EQ(scene.errors, std::vector<std::string>());
}

/// Triangles of `Square` whose normals repeat the vertex indices, and whose texture coordinates do unless told to
/// differ; the vertex indices count up to `vertexBound`.
struct RepeatedIndices {
    // The vertex index stays the same for five nodes and then moves on, starting again at 0 after
    // vertexBound - 1. With a bound of 2 and differing texture coordinates, node 8 has 8 / 5 % 2 =
    // 1 and 8 % 3 = 2, and is written as "1 1 2".
    RepeatedIndices(int vertexBound, bool texCoordsDiffer) {
        // Enough nodes that columns are held once.
        constexpr int kNodes = 3 * 30'000;
        for (int node = 0; node < kNodes; ++node) {
            vertices.push_back(node / 5 % vertexBound);
            // The vertex index must have been added before this line, which takes it from the back
            // of the list.
            uvs.push_back(texCoordsDiffer ? node % 3 : vertices.back());
            tuples += Join(std::to_string(vertices.back()), " ", std::to_string(vertices.back()), " ",
                           std::to_string(uvs.back()), " ");
        }
    }

    std::string Document() const {
        return MeshDocument(Join(Square(), "<triangles count='", std::to_string(vertices.size() / 3), "'>",
                                 InputsAt(0, 1, 2), "<p>", tuples, "</p></triangles>"));
    }

    // These are the expected columns. The normals have none of their own, because they equal the
    // vertices.
    Ints vertices, uvs;
    std::string tuples;
};

// Equal columns might be held once, which must not show to a caller who writes to one of them.
// Both cases matter: with two equal columns and with three. The bound of 2 keeps the normals
// within their source, so nothing is mended.
TEST(MeshReading, ColumnsThatRepeatTheVertexIndicesAreEachTheirOwn) {
    for (const bool texCoordsDiffer : {false, true}) {
        SCOPED_TRACE(texCoordsDiffer ? "the texture coordinates differ" : "all three are the same");
        const RepeatedIndices indices(2, texCoordsDiffer);
        TestDocument scene(indices.Document());
        const CSLQELTriangleList& triangles = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELTriangleLists()[0];
        CSLQELTriangleList::IndexArray& normals = *triangles.GetAttributeByName("n");
        CSLQELTriangleList::IndexArray& uvs = *triangles.GetAttributeByName("uv");
        // The document keeps what it read for anyone who walks it before it is written.
        const std::vector<CCOLLADATemplate*> lists = scene.DocumentRoot()->Descendants("p");
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(std::as_const(*lists[0]).Value().Count(), 3 * std::ssize(indices.vertices));
        // The document is written before the columns are compared, so the comparison also shows
        // that writing leaves them whole.
        EXPECT_EQ(FirstTuplesOf(scene.Written()), Squeezed(indices.tuples));
        EXPECT_TRUE(ValuesOf(normals) == indices.vertices);
        EXPECT_TRUE(ValuesOf(uvs) == indices.uvs);

        // What is changed in one column shows in no other.
        normals[0] = 1;
        // Both new values differ from the old ones: normal 0 was 0, and uv 1 was 1 or 0. The
        // places differ as well, so a change that leaked from one column to another would show in
        // the checks below.
        uvs[1] = 2;
        EXPECT_TRUE(ValuesOf(triangles.GetVertexIndices()) == indices.vertices);
        EXPECT_EQ(ValuesOf(normals)[1], indices.vertices[1]);
        EXPECT_EQ(ValuesOf(uvs)[0], indices.uvs[0]);
        EXPECT_EQ(scene.errors, std::vector<std::string>());
    }
}

// The normals use the same numbers as the vertices, but only the vertices have entries for 2 and
// 3. Mending must give the normals their own column and leave the vertex indices as they are: node
// 10 keeps vertex 2 but gets normal 0.
TEST(MeshReading, AColumnThatRepeatsVertexIndicesBeyondItsSourceIsMended) {
    // There are four vertices but two normals.
    const RepeatedIndices indices(4, true);
    TestDocument scene(indices.Document());
    const CSLQELTriangleList& triangles = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELTriangleLists()[0];
    EXPECT_TRUE(ValuesOf(triangles.GetVertexIndices()) == indices.vertices);
    Ints mended = indices.vertices;
    std::ranges::replace_if(
        mended, [](int index) { return index >= 2; }, 0);
    EXPECT_TRUE(ValuesOf(*triangles.GetAttributeByName("n")) == mended);
    // Thousands of indices are out of range, but the column is reported just once.
    EXPECT_THAT(scene.errors, testing::ElementsAre(testing::HasSubstr("\"g-n\" is out of range")));
}

// Three things have no mesh to show: a geometry made of a spline, a geometry in another document,
// and an instance placed directly in the visual scene instead of in a node.
TEST(MeshReading, KeepsWhatItCannotShow) {
    TestDocument scene(DocumentOf(
        Join("<library_geometries><geometry id='g'><spline/></geometry></library_geometries>",
             VisualSceneOf(Join(InstanceNode("a"), "<node id='b'><instance_geometry url='other.dae#g'/></node>",
                                "<instance_geometry url='#g'/>")))));
    EXPECT_EQ(scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->GetAttributeListCount(), 0);
    // The reference to the other document is kept with the model, word for word.
    EXPECT_EQ(KeptReferenceURL(scene.Model("b"), kGeometryReference), "other.dae#g");
    EXPECT_EQ(scene.Root()->Primitive(), nullptr);
    // The empty shape must not be written as a mesh that the document never had.
    EXPECT_FALSE(TextView(ExpectStableDocument(scene)).Contains("<mesh"));
}

TEST(MeshReading, ReportsDamagedFacesAndKeepsTheWholeOnes) {
    // Marks a row whose list is missing altogether, as opposed to 0, a list that is there but has
    // no nodes.
    constexpr int kLeftOut = -1;
    const std::string inputs = InputsAt(0, 1, 1);
    const std::string triangle = "<p>0 0 1 0 2 0</p>";
    // A wrong count keeps the faces that are whole, a bad vertex index drops the list, and a bad
    // normal index is mended to 0. The offset 2147483647 is the largest int, so adding one for the
    // tuple length would overflow. In "-3 6" the counts add up to the 3 nodes that are there, so
    // checking only the sum would let the negative one pass.
    const struct {
        std::string faces;
        int nodes;
        const char* message;
    } cases[] = {
        {Join("<triangles count='2000000000'>", inputs, triangle, "</triangles>"), 3, "but 1 are there"},
        {Join("<triangles count='-1'>", inputs, triangle, "</triangles>"), 0, "but 0 are there"},
        {Join("<triangles count='1'>", inputs, "</triangles>"), 0, "but 0 are there"},
        {Join("<triangles count='1'>", InputsAt(0, 1, 2147483647), triangle, "</triangles>"), 0, "but 0 are there"},
        {Join("<triangles count='1'>", InputsAt(0, 1, -1), triangle, "</triangles>"), kLeftOut, "negative"},
        {Join("<triangles count='1'>", inputs, "<p>0 0 1 0 4 0</p></triangles>"), kLeftOut, "a vertex index"},
        {Join("<triangles count='1'>", inputs, "<p>0 0 -1 0 2 0</p></triangles>"), kLeftOut, "a vertex index"},
        {Join("<triangles count='1'>", inputs, "<p>0 0 1 0 2 2</p></triangles>"), 3, "\"g-n\" is out of range"},
        {Join("<polylist count='2'>", inputs, "<vcount>3 2000000000</vcount>", triangle, "</polylist>"), 3, "but 1"},
        {Join("<polylist count='2'>", inputs, "<vcount>-3 6</vcount>", triangle, "</polylist>"), 0, "but 0"},
        {Join("<polylist count='1'>", inputs, triangle, "</polylist>"), 0, "but 0"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.faces);
        TestDocument scene(MeshDocument(Square() + test.faces));
        const auto faces = scene.PrimitiveOf<CSLCOLLADAMesh>("a").AllFaces();
        // GetCount counts nodes, so one whole triangle gives 3.
        EXPECT_EQ(faces.empty() ? kLeftOut : faces[0].list->GetCount(), test.nodes);
        ASSERT_EQ(scene.errors.size(), 1U);
        EXPECT_TRUE(TextView(scene.errors[0]).Contains(test.message)) << scene.errors[0];
        if (test.nodes == 3) {
            EXPECT_EQ(ValuesOf(*faces[0].list->GetAttributeByName("n")), (Ints{0, 0, 0}));
        }
        const std::string written = scene.Written();
        EXPECT_EQ(DocumentProblems(written), "");
        // Faces that are left out stay in the document as they were read.
        if (test.nodes == kLeftOut && TextView(test.faces).Contains("<p>")) {
            EXPECT_EQ(FirstTuplesOf(written), FirstTuplesOf(test.faces));
        }
    }
}

// The array has six numbers, and a position needs three of them. With offset 2 the first position
// is 3 4 5 and the second would need numbers up to the eighth, so one is left. With a stride of
// 2000000000 only the first position lies inside. A negative stride and offset here read like 3
// and 0, and a negative count gives nothing.
TEST(MeshReading, AnAccessorNeverReachesBeyondItsArray) {
    const std::pair<const char*, Floats> cases[] = {
        {"count='2000000000' stride='3'", {1, 2, 3, 4, 5, 6}},
        {"count='1' stride='3'", {1, 2, 3}},
        {"count='2' stride='3' offset='2'", {3, 4, 5}},
        {"count='2' stride='2000000000'", {1, 2, 3}},
        {"count='2' stride='-3' offset='-1'", {1, 2, 3, 4, 5, 6}},
        {"count='2' stride='3' offset='2000000000'", {}},
        {"count='-2' stride='3'", {}},
    };
    for (const auto& [accessor, expected] : cases) {
        TestDocument scene(MeshDocument(Join(
            "<source id='pos'><float_array>1 2 3 4 5 6</float_array><technique_common><accessor ", accessor,
            "/></technique_common></source><vertices id='v'><input semantic='POSITION' source='#pos'/></vertices>")));
        const auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
        EXPECT_EQ(ValuesOf(mesh.QELShape()->GetVertexPositionList()->GetAttributeArray()), expected) << accessor;
        // The vertex list must agree with what was really read and not with the count in the
        // document.
        EXPECT_EQ(mesh.QELVertexList()->GetCount(), std::ssize(expected) / 3) << accessor;
    }
}

// A short text can ask for far more memory than it takes itself. In the first mesh, 1000 inputs
// share the 60,000 indices of one "p", which would make 60 million entries. In the second, an id
// of 100,000 characters stands beside 2000 lists, which would make 200 million characters if each
// list took a copy.
TEST(MeshReading, RefusesADocumentThatMultipliesItsIndicesOutOfProportion) {
    const ScratchFolder folder;
    const std::string faces =
        Join("<triangles count='20000'>", Repeated("<input semantic='NORMAL' source='#g-n' offset='0'/>", 1000), "<p>",
             Repeated("0 0 0 ", 20000), "</p></triangles>");
    const std::string longID = Join("<vertices id='", std::string(100'000, 'v'), "'/>", Repeated("<triangles/>", 2000));
    for (const std::string& mesh : {Square() + faces, longID}) {
        CSLCOLLADAScene scene;
        // Opening succeeds, because the document is well formed. It is the read that must refuse
        // it.
        ASSERT_EQ(scene.Open(folder.Write("greedy.dae", MeshDocument(mesh))), kOk);
        EXPECT_EQ(scene.Read(), kFailed);
    }
}

}  // namespace
}  // namespace lanthorn::test
