/*
 * Builds small scenes, writes them as COLLADA text and checks both the text and the geometry that
 * a second load of that text gives. The first group fills a new mesh through the mesh classes and
 * compares the result with what pycollada and Assimp read or write. The second loads a document
 * made by hand, edits its lists through the shape and face objects, then writes and reloads it.
 * The fixture near the end covers two nodes that instance one geometry. Edits usually reach the
 * text through a write, so most tests follow one order: edit, write, load again, compare.
 */
#include <gtest/gtest.h>

#include "collada/geometry/test_geometry.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

/// The content of the first "mesh", with attributes in single quotes and no white space around tags.
std::string MeshText(const std::string& document) {
    // The search skips the length of the tag itself so that the result starts with the mesh's
    // first child. The document has to contain a plain "<mesh>" tag, without attributes.
    const std::size_t start = document.find("<mesh>") + TextView("<mesh>").size();
    std::string text;
    // Spaces survive only between words: one before a tag is popped when the tag begins, one after
    // a tag is never added. So "<p> 0 1 </p>" becomes "<p>0 1</p>". A single space is popped at a
    // time, which relies on runs of white space having been reduced beforehand.
    for (const char character : Squeezed(document.substr(start, document.find("</mesh>") - start))) {
        if (character == '<' && text.ends_with(' ')) text.pop_back();
        if (character != ' ' || !text.ends_with('>')) text += character == '"' ? '\'' : character;
    }
    return text;
}

/// The text of the first element of that name, or of one of its attributes.
std::string TextOf(const std::string& document, TextView element, TextView path = "") {
    // Comparing local names finds the element although COLLADA puts its elements in a default
    // namespace. The parentheses make "[1]" select the first match of the whole document; without
    // them it would select the first one under each parent.
    return Squeezed(XPathText(document, Join("(//*[local-name()=\"", element, "\"])[1]", path)));
}

// Joins the offsets of the first three child elements without a separator, so they must be single
// digits to be told apart. "201" means that the first input has offset 2, the second 0 and the
// third 1.
std::string OffsetsOf(const std::string& document, TextView element) {
    std::string offsets;
    for (const char* input : {"1", "2", "3"}) offsets += TextOf(document, element, Join("/*[", input, "]/@offset"));
    return offsets;
}

/// A square of two triangles, with one normal for both.
CSLCOLLADAMesh& AddSquare(TestDocument& scene) {
    // The mesh stays owned by the scene, so the returned reference must not outlive it.
    CSLModel* model = scene.Root()->AddQELMesh();
    model->SetName("square");
    auto& mesh = dynamic_cast<CSLCOLLADAMesh&>(*model->Primitive());
    CSLQELTriangleList& triangles = *mesh.AddTriangleList();
    // The count is in nodes, not in triangles: six indices make the two triangles.
    triangles.SetCount(6);
    Fill(triangles.GetVertexIndices(), {0, 1, 2, 0, 2, 3});
    // The column is tied to its list by name alone, and here it exists before the list does. Its
    // six indices are left at zero, which is right because the normal list below has a single
    // record.
    triangles.AddAttribute("up");

    Fill(mesh.QELShape()->AddVertexPositionList()->GetAttributeArray(), {0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0});
    CSLQELShape::AttributeList& normals = *mesh.QELShape()->AddNormalList();
    // This name must equal that of the column added above, or the triangles would get no NORMAL
    // input.
    normals.SetName("up");
    Fill(normals.GetAttributeArray(), {0, 0, 1});
    return mesh;
}

/// The coordinates of every corner of every face.
Floats CornersOf(const CSLCOLLADAMesh& mesh) {
    // Resolving the indices makes meshes comparable even if another program has reordered or
    // duplicated their vertices. Corners come in the order of the face lists and are not split
    // into triangles. A vertex index past the last position throws from `at` and so fails the
    // test.
    const Floats positions = ValuesOf(mesh.QELShape()->GetVertexPositionList()->GetAttributeArray());
    Floats corners;
    for (const CSLCOLLADAMesh::ShownFaces& faces : mesh.AllFaces()) {
        for (const int vertex : faces.list->GetVertexIndices().Records()) {
            for (int axis = 0; axis < 3; ++axis) corners.push_back(positions.at(3 * vertex + axis));
        }
    }
    return corners;
}

// The positions of `AddSquare` looked up through its indices 0, 1, 2, 0, 2, 3: six corners of
// three numbers, with the vertices 0 and 2 appearing twice.
const Floats kSquareCorners = {0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 0, 0, 2, 3, 0, 0, 3, 0};

TEST(MeshWriting, ANewMeshIsSourcesThenVerticesThenFaces) {
    TestDocument scene;
    CSLCOLLADAMesh& mesh = AddSquare(scene);
    mesh.SetName("square");
    CSLQELPolygonList& polygons = *mesh.AddPolygonList();
    // Seven nodes are the sum of the two polygon sizes below, 3 and 4.
    polygons.SetCount(7);
    Fill(polygons.GetPolygonNodeCounts(), {3, 4});
    Fill(polygons.GetVertexIndices(), {0, 1, 2, 3, 2, 1, 0});
    // The material gets its name after it has been assigned, and the text must still show the
    // final one. The triangles get no material, which is written as "default".
    polygons.SetMaterial(scene.AddMaterialLibrary()->AddQELMaterial());
    polygons.GetMaterial()->SetName("chalk");

    const std::string document = ExpectStableDocument(scene);
    const std::string xyz =
        "<param name='X' type='float'/><param name='Y' type='float'/><param name='Z' type='float'/>";
    // Twelve numbers at a stride of three give the accessor count 4. In the triangles every corner
    // is a pair of vertex and normal index, so "0 0 1 0 2 0" is the first triangle with normal 0
    // throughout. The polygon list has no normal column and so one number per corner.
    EXPECT_EQ(
        MeshText(document),
        Join("<source id='geometries_0-Pos'><float_array id='geometries_0-Pos-array' count='12'>",
             "0 0 0 2 0 0 2 3 0 0 3 ", "0</float_array><technique_common>",
             "<accessor source='#geometries_0-Pos-array' count='4' stride='3'>", xyz,
             "</accessor></technique_common></source>",
             "<source id='geometries_0-up'><float_array id='geometries_0-up-array' count='3'>",
             "0 0 1</float_array><technique_common>", "<accessor source='#geometries_0-up-array' count='1' stride='3'>",
             xyz, "</accessor></technique_common></source>",
             "<vertices id='geometries_0-Vtx'><input semantic='POSITION' source='#geometries_0-Pos'/></vertices>",
             "<triangles count='2' material='default'>",
             "<input semantic='VERTEX' source='#geometries_0-Vtx' offset='0'/>",
             "<input semantic='NORMAL' source='#geometries_0-up' offset='1'/>",
             "<p>0 0 1 0 2 0 0 0 2 0 3 0</p></triangles><polylist count='2' material='chalk'>",
             "<input semantic='VERTEX' source='#geometries_0-Vtx' offset='0'/>",
             "<vcount>3 4</vcount><p>0 1 2 3 2 1 0</p></polylist>"));
    EXPECT_EQ(TestDocument(document).PrimitiveOf<CSLCOLLADAMesh>("square").GetName(), "square");
}

TEST(MeshWriting, EverySourceHasItsOwnIdAndItsRealWidth) {
    TestDocument scene;
    CSLQELShape& shape = *AddSquare(scene).QELShape();
    // Narrows the first list to three components. The second keeps four, so that a stride taken
    // from the semantic instead of the list would show up as wrong.
    shape.AddColorList()->SetAttributeType(EAttributeType::kFloat3);
    shape.AddColorList();
    // Lists with a name get their id from it, as "g-w" would for "w"; the colour and wind lists
    // have none and fall back to their semantic.
    shape.AddWeightMapList()->SetName("w");
    shape.AddAttributeList(EAttributeType::kFloat2)->SetSemantic("WIND");
    // Six values at three per record give the count 2 expected below. The other added lists stay
    // empty and must still be written, with the count 0.
    Fill(shape.GetFirstColorList()->GetAttributeArray(), {1, 0, 0, 0, 1, 0});

    const std::string mesh = MeshText(ExpectStableDocument(scene));
    // The two colour lists would both end in "COLOR", so the second gets a number. The last entry
    // checks that the weight map is an input of the vertices, not of the faces.
    for (const char* expected : {"source='#geometries_0-COLOR-array' count='2' stride='3'>",
                                 "source='#geometries_0-COLOR1-array' count='0' stride='4'>",
                                 "source='#geometries_0-WIND-array' count='0' stride='2'></accessor>",
                                 "<input semantic='WEIGHTMAP' source='#geometries_0-w'/></vertices>"}) {
        EXPECT_TRUE(TextView(mesh).Contains(expected)) << expected << " in " << mesh;
    }
}

TEST(MeshWriting, FailsForPolygonsThatNeedMoreNodesThanThereAre) {
    TestDocument scene;
    CSLQELPolygonList& polygons = *AddSquare(scene).AddPolygonList();
    polygons.SetCount(3);
    // One polygon claims four nodes while the list holds three. The triangles beside it are valid,
    // so the failure comes from this list.
    Fill(polygons.GetPolygonNodeCounts(), {4});
    EXPECT_EQ(scene.Synchronize(), kFailed);
}

TEST(MeshWriting, IndependentReadersSeeTheSameTriangles) {
    TestDocument scene;
    AddSquare(scene).ParentModel()->QELTransform()->SetScale({1, 1, 1});
    const std::string document = scene.Written();
    // The script prints the resolved vertices of both triangles, then the normal of the third
    // corner of the second triangle, which proves that the normal column is read apart from the
    // vertex column.
    EXPECT_EQ(AskPyCollada(document, R"(
faces = doc.geometries[0].primitives[0]
print(*[int(x) for x in faces.vertex[faces.vertex_index].flat], faces.normal[faces.normal_index][1][2].tolist()))"),
              "0 0 0 2 0 0 2 3 0 0 0 0 2 3 0 0 3 0 [0.0, 0.0, 1.0]\n");

    // Assimp may number the vertices anew when it exports, which is why resolved corners are
    // compared instead of indices.
    const TestDocument back(ConvertedByAssimp(document, "in.dae", "out.dae"));
    EXPECT_EQ(CornersOf(back.PrimitiveOf<CSLCOLLADAMesh>("square")), kSquareCorners);
}

TEST(MeshWriting, DocumentsOfIndependentWritersLoadWithTheSameGeometry) {
    // Indices in an OBJ file start at one, so the faces 1 2 3 and 1 3 4 are the triangles 0 1 2
    // and 0 2 3 of `kSquareCorners`.
    TestDocument fromAssimp(
        ConvertedByAssimp("o square\nv 0 0 0\nv 2 0 0\nv 2 3 0\nv 0 3 0\nvn 0 0 1\nvt 0 1\n"
                          "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n",
                          "in.obj", "out.dae"));
    // The empty document only satisfies the helper's parameter: the script replaces `doc` with a
    // collection of its own and writes that to its output, which becomes the document to load.
    TestDocument fromPython(AskPyCollada(TestDocument().Written(), R"(
import numpy
doc = collada.Collada()
points = collada.source.FloatSource('points', numpy.array([0., 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0]), 'XYZ')
geometry = collada.geometry.Geometry(doc, 'g', 'g', [points])
inputs = collada.source.InputList()
inputs.addInput(0, 'VERTEX', '#points')
geometry.primitives.append(geometry.createTriangleSet(numpy.array([0, 1, 2, 0, 2, 3]), inputs, 'paint'))
doc.geometries.append(geometry)
doc.scene = collada.scene.Scene('s', [collada.scene.Node('square', [collada.scene.GeometryNode(geometry)])])
doc.scenes.append(doc.scene)
doc.write(sys.stdout.buffer))"));
    for (TestDocument* scene : {&fromAssimp, &fromPython}) {
        // Checks the geometry as first loaded, then after a round trip, so that a reading error
        // can be told from a writing error.
        EXPECT_EQ(CornersOf(scene->PrimitiveOf<CSLCOLLADAMesh>("square")), kSquareCorners);
        EXPECT_EQ(CornersOf(TestDocument(ExpectStableDocument(*scene)).PrimitiveOf<CSLCOLLADAMesh>("square")),
                  kSquareCorners);
    }
}

TEST(MeshEditing, InputsShareAnOffsetUntilTheirIndicesDiffer) {
    // The vertex index stands at offset 1, and the normal and texture coordinates share offset 0.
    // The pairs "0 0", "1 1" and "1 2" therefore mean the vertices 0, 1, 2 with 0, 1, 1 for both
    // other columns.
    TestDocument scene(MeshDocument(Join(Square(), "<polygons count='2'>", InputsAt(1, 0, 0), "<p>0 0 1 1 1 2</p>",
                                         "<ph><p>1 0 1 1 1 3</p><h>0 2</h></ph></polygons>")));
    std::string document = ExpectStableDocument(scene);
    // Loading and writing without an edit must not split the shared offset.
    EXPECT_EQ(OffsetsOf(document, "polygons"), "100");
    EXPECT_EQ(TextOf(document, "p"), "0 0 1 1 1 2");

    (*scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELPolygonLists()[0]->GetAttributeByName("uv"))[0] = 2;
    document = ExpectStableDocument(scene);
    // The texture index of the first corner is now 2 while its normal index is still 0, so one
    // number can no longer serve both. The normal keeps offset 0, the texture coordinates move to
    // 1 and the vertex to 2.
    EXPECT_EQ(OffsetsOf(document, "polygons"), "201");
    // The first corner reads normal 0, texture 2, vertex 0. The others just repeat their former
    // shared number.
    EXPECT_EQ(TextOf(document, "p"), "0 2 0 1 1 1 1 1 2");
    // The second polygon was not edited, but the inputs belong to the whole element, so its
    // corners and its hole must be spread to three numbers as well.
    EXPECT_EQ(TextOf(document, "ph"), "1 1 0 1 1 1 1 1 3 0 0 2");
    EXPECT_EQ(TextOf(document, "polygons", "/@count"), "2");
    // The set number of the input has to survive the new layout.
    EXPECT_EQ(TextOf(document, "polygons", "/*[3][@source=\"#g-uv\"]/@set"), "3");
}

TEST(MeshEditing, ARemovedSourceLeavesEveryElementThatReferredToIt) {
    // The two elements order their inputs differently: the texture index is last in the lines and
    // in the middle in the triangles. Removing it by position alone would damage one of them.
    TestDocument scene(
        MeshDocument(Join(Square(), "<lines count='1'>", InputsAt(0, 1, 2), "<p>0 1 2 3 1 2</p></lines>",
                          "<triangles count='1'>", InputsAt(0, 2, 1), "<p>0 2 1 1 2 0 3 2 1</p></triangles>")));
    auto& mesh = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    EXPECT_EQ(TextOf(ExpectStableDocument(scene), "lines"), "0 1 2 3 1 2");

    ASSERT_EQ(mesh.QELShape()->RemoveTexCoordList(), kOk);
    std::string document = ExpectStableDocument(scene);
    EXPECT_FALSE(TextView(document).Contains("g-uv"));
    // Of the corners (0 1 2) and (3 1 2) the last number goes.
    EXPECT_EQ(TextOf(document, "lines"), "0 1 3 1");
    // Here the middle number goes, so "0 2 1" becomes "0 1", and the normal's offset closes the
    // gap.
    EXPECT_EQ(TextOf(document, "triangles"), "0 1 1 0 3 1");

    mesh.QELTriangleLists()[0]->RemoveLastAttribute();
    // After both calls the vertex indices "0 1 3" are left, so taking attributes off does not
    // reach the vertex column.
    mesh.QELTriangleLists()[0]->RemoveLastAttribute();
    EXPECT_EQ(TextOf(ExpectStableDocument(scene), "triangles"), "0 1 3");
}

TEST(MeshEditing, InterleavedValuesAreEditedWithoutTouchingTheirNeighbours) {
    // Two records of two values, five numbers apart. From offset 0 the accessor reads the numbers
    // at 0, 1, 5 and 6, from offset 3 those at 3, 4, 8 and 9, so the two sources interleave in one
    // array without overlapping.
    const auto accessor = [](TextView offset) {
        return Join(
            "<technique_common><accessor source='#all' count='2' stride='5' offset='", offset,
            "'><param name='S' type='float'/><param name='T' type='float'/></accessor></technique_common></source>");
    };
    TestDocument scene(
        MeshDocument(Join("<source id='one'><float_array id='all' count='10'>0 1 2 3 4 5 6 7 8 9</float_array>",
                          accessor("0"), "<source id='two'>", accessor("3"), "<vertices id='v'/>")));
    CSLQELShape& shape = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape();
    // Returns the values as a fresh load sees them. They are copied out because the loaded scene
    // ends with the call.
    const auto reloaded = [&](int list) {
        const TestDocument again(ExpectStableDocument(scene));
        return ValuesOf(again.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->AttributeLists()[list]->GetAttributeArray());
    };
    // Index 2 counts in the list's own values 3, 4, 8, 9 and so means the 8, not the third number
    // of the array.
    shape.AttributeLists()[1]->GetAttributeArray()[2] = -8;
    EXPECT_EQ(reloaded(1), (Floats{3, 4, -8, 9}));

    // Growing to three records would need the numbers at 10 and 11, past the ten in the array. The
    // neighbour must keep its values, including the earlier edit.
    Fill(shape.AttributeLists()[0]->GetAttributeArray(), {10, 11, 12, 13, 14, 15});
    EXPECT_EQ(reloaded(0), (Floats{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(reloaded(1), (Floats{3, 4, -8, 9}));

    // The array was declared inside the source of this list. The second list moves to index 0 and
    // must not lose its numbers with the removed source.
    shape.RemoveAttributeList(0);
    EXPECT_EQ(reloaded(0), (Floats{3, 4, -8, 9}));
}

TEST(MeshEditing, PolygonsWithHolesKeepTheirIndices) {
    // The first input has no offset, which has to be read as offset 0.
    const std::string inputs =
        "<input semantic='VERTEX' source='#v'/><input semantic='NORMAL' source='#g-n' offset='1'/>"
        "<input semantic='TEXCOORD' source='#g-uv' offset='2'/>";
    TestDocument scene(MeshDocument(Join(Square(), "<polygons count='2'>", inputs, "<p>0 0 0 1 0 1 2 0 2</p>",
                                         "<ph><p>1 1 2 2 0 2 3 1 2</p><h>3 1 0</h></ph></polygons>")));
    EXPECT_EQ(TextOf(scene.Written(), "ph"), "1 1 2 2 0 2 3 1 2 3 1 0");
    scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->RemoveTexCoordList();
    // Each group of three loses its last number, in the outline and in the hole alike: "1 1 2"
    // becomes "1 1" and the hole "3 1 0" becomes "3 1".
    EXPECT_EQ(TextOf(ExpectStableDocument(scene), "ph"), "1 1 2 0 3 1 3 1");
}

TEST(MeshEditing, ASourceThatAnotherGeometryRefersToKeepsItsPlaceAndItsId) {
    const std::string triangle =
        Join("<triangles count='1'>", InputsAt(0, 1, 2), "<p>0 0 0 1 0 1 2 0 2</p></triangles>");
    // Closes the first geometry and opens a second, whose end tags come from `MeshDocument`. Its
    // triangle refers to the sources and vertices of the first geometry.
    const std::string other = Join("</mesh></geometry><geometry id='other'><mesh>", triangle);
    TestDocument scene(MeshDocument(Join(Square(), triangle, other)));
    CSLQELShape& shape = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape();
    shape.GetFirstNormalList()->SetName("up");
    // The second geometry still uses the texture coordinates, so taking them from this shape must
    // not break the references made there.
    ASSERT_EQ(shape.RemoveTexCoordList(), kOk);

    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(TextOf(document, "triangles"), "0 0 1 0 2 0");
    // A fresh load must not give the removed list back to the shape, even though another geometry
    // still refers to its source.
    EXPECT_EQ(TestDocument(document).PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->GetTexCoordListCount(), 0);
}

TEST(MeshEditing, ARenamedListTakesItsInputsAlongAndFreesItsName) {
    TestDocument scene(MeshDocument(
        Join(Square(), "<triangles count='1'>", InputsAt(0, 1, 2), "<p>0 0 0 1 0 1 2 0 2</p></triangles>")));
    CSLQELShape& shape = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape();
    shape.GetFirstTexCoordList()->SetName("lightmap");
    shape.AddColorList()->SetName("tint");
    // Writing in between lets the first colour list be saved as "tint" before it gives that name
    // up to the second one.
    scene.Written();
    shape.GetFirstColorList()->SetName("old");
    shape.AddColorList()->SetName("tint");

    const TestDocument again(ExpectStableDocument(scene));
    const auto& mesh = again.PrimitiveOf<CSLCOLLADAMesh>("a");
    EXPECT_NE(mesh.QELShape()->FindSourceNamed("lightmap"), nullptr);
    EXPECT_NE(mesh.QELShape()->FindSource("g-tint"), nullptr);
    const auto* column = mesh.QELTriangleLists()[0]->GetAttributeByName("lightmap");
    ASSERT_NE(column, nullptr);
    // The triangles find their column under the new name, with the texture indices 0, 1, 2
    // untouched.
    EXPECT_EQ(ValuesOf(*column), (Ints{0, 1, 2}));
}

TEST(MeshEditing, AShapeFindsItsListsByTheNamesThatTheyHadWhenItWasLastReadOrWritten) {
    // Few sources, and more than a shape searches one by one.
    for (const int others : {0, 9}) {
        SCOPED_TRACE(others);
        std::string sources = SourceOf("uv", "ST", 1, "5 5");
        // These inputs share offset 1 with the normals, where every index is 0. That is the only
        // valid index for sources of one record.
        std::string inputs = "<input semantic='TEXCOORD' source='#uv' offset='1'/>";
        for (int other = 0; other < others; ++other) {
            const std::string id = "x" + std::to_string(other);
            sources += SourceOf(id, "ST", 1, "5 5");
            inputs += Join("<input semantic='TEXCOORD' source='#", id, "' offset='1'/>");
        }
        TestDocument scene(MeshDocument(Join(Square(), sources, "<triangles count='1'>", InputsAt(0, 1, 2), inputs,
                                             "<p>0 0 0 1 0 1 2 0 2</p></triangles>")));
        CSLCOLLADAShape& shape = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape();
        // Two lists compete for one name: the one with the id "g-uv" answers to "uv" as well, and
        // it stands first in the document.
        CSLCOLLADAShape::SourceList* first = shape.FindSource("g-uv");
        CSLCOLLADAShape::SourceList* second = shape.FindSource("uv");
        ASSERT_TRUE(first && second);
        ASSERT_EQ(second->GetName(), "uv");
        EXPECT_EQ(shape.FindSourceNamed("uv"), first);
        if (others > 0) {
            EXPECT_EQ(shape.FindSourceNamed("x0"), shape.FindSource("x0"));
        }

        first->SetName("lightmap");
        // Renaming does not update the lookup by name: the old name still leads to this list and
        // the new one to nothing until the scene is written.
        EXPECT_EQ(shape.FindSourceNamed("uv"), first);
        EXPECT_EQ(shape.FindSourceNamed("lightmap"), nullptr);
        // The name stays with the list that had it first for as long as the list lives, and then with none.
        shape.RemoveAttributeList(first);
        EXPECT_EQ(shape.FindSourceNamed("uv"), nullptr);
        scene.Written();
        // Writing renews the names, and only then does the second list get the one that has become
        // free.
        EXPECT_EQ(shape.FindSourceNamed("uv"), second);
        EXPECT_EQ(shape.FindSourceNamed(nullptr), nullptr);
    }
}

TEST(MeshEditing, RenamingTheListOfOneGeometryLeavesTheListsOfOthersWithTheSameSemantic) {
    const std::string other = Join("</mesh></geometry><geometry id='other'><mesh>", SourceOf("q", "XYZ", 1, "1 2 3"),
                                   "<vertices id='w'><input semantic='POSITION' source='#q'/></vertices>");
    TestDocument scene(MeshDocument(Join(Square(), other),
                                    Join(InstanceNode("a"), "<node id='b'><instance_geometry url='#other'/></node>")));
    CSLQELShape::AttributeList& renamed = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->GetVertexPositionList();
    const CSLQELShape::AttributeList& kept =
        *scene.PrimitiveOf<CSLCOLLADAMesh>("b").QELShape()->GetVertexPositionList();
    // Both lists must start with the same name, or the last check could not tell a shared name
    // from a separate one.
    ASSERT_EQ(kept.GetName(), "POSITION");
    renamed.SetName("corners");
    EXPECT_EQ(renamed.GetName(), "corners");
    EXPECT_EQ(kept.GetName(), "POSITION");
}

TEST(MeshEditing, ListsThatReadOneArrayAreResizedApart) {
    const std::string document = MeshDocument(
        Join(SourceOf("one", "ST", 2, "0 1 2 3"), "<source id='two'><technique_common>",
             "<accessor source='#one-array' count='2' stride='2'/></technique_common></source><vertices id='v'/>"));
    // Edits first the list whose source contains the array, then the one that merely refers to it.
    // Shrinking either from two records to one must leave four values to the other.
    for (const int edited : {0, 1}) {
        TestDocument scene(document);
        Fill(scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->AttributeLists()[edited]->GetAttributeArray(), {8, 9});
        const TestDocument again(ExpectStableDocument(scene));
        const auto lists = again.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->AttributeLists();
        EXPECT_EQ(ValuesOf(lists[edited]->GetAttributeArray()), (Floats{8, 9})) << edited;
        EXPECT_EQ(ValuesOf(lists[1 - edited]->GetAttributeArray()), (Floats{0, 1, 2, 3})) << edited;
    }
}

TEST(MeshEditing, ASourceWithoutAnArrayKeepsTheValuesItIsGiven) {
    TestDocument scene(MeshDocument(Join(SourceOf("one", "ST", 1, "0 1"),
                                         "<source id='two'><technique_common><accessor count='0' stride='2'/>",
                                         "</technique_common></source><vertices id='v'/>")));
    CSLQELShape& shape = *scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape();
    // A source without numbers still counts as a list, so that it can be filled later.
    ASSERT_EQ(shape.GetAttributeListCount(), 2);
    EXPECT_TRUE(ValuesOf(shape.AttributeLists()[1]->GetAttributeArray()).empty());
    Fill(shape.AttributeLists()[1]->GetAttributeArray(), {8, 9, 7, 6});

    const TestDocument again(ExpectStableDocument(scene));
    const auto lists = again.PrimitiveOf<CSLCOLLADAMesh>("a").QELShape()->AttributeLists();
    ASSERT_EQ(lists.size(), 2);
    // The values need an array element in the source itself, since its accessor named none.
    // Checking the element and the list separately shows that the accessor also refers to the new
    // array.
    const CCOLLADATemplate* array = AsElement(lists[1]->Template())->Child("float_array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Floats(), (Floats{8, 9, 7, 6}));
    EXPECT_EQ(ValuesOf(lists[1]->GetAttributeArray()), (Floats{8, 9, 7, 6}));
    EXPECT_EQ(ValuesOf(lists[0]->GetAttributeArray()), (Floats{0, 1}));
}

TEST(MeshEditing, WhatADocumentCannotHoldIsReported) {
    TestDocument scene(MeshDocument(Square()));
    scene.Written();
    EXPECT_EQ(scene.errors.size(), 0);
    // The inputs of a COLLADA "vertices" element have no index list of their own, so a reversed
    // order of positions has no place in the document. The write before this edit shows that the
    // square itself causes no error.
    Fill(*scene.PrimitiveOf<CSLCOLLADAMesh>("a").QELVertexList()->GetAttributeByIndex(0), {3, 2, 1, 0});
    scene.Written();
    EXPECT_EQ(scene.errors.size(), 1);
}

// Two nodes instance the geometry "g", which has two triangle lists with the material symbol
// "skin". Node "a" binds the symbol to "red" and node "b" to "blue", so faces are shared while
// materials are not.
class SharedGeometryTest : public testing::Test {
protected:
    static std::string Triangle() {
        return Join("<triangles count='1' material='skin'>", InputsAt(0, 1, 1), "<p>0 0 1 0 2 0</p></triangles>");
    }
    // Lists the material names in the order of the face lists, each followed by a space, with
    // "none" where no material is bound.
    static std::string MaterialsOf(const TestDocument& scene, TextView model) {
        std::string names;
        for (const auto& faces : scene.PrimitiveOf<CSLCOLLADAMesh>(model).AllFaces()) {
            names += Join(faces.list->GetMaterial() ? faces.list->GetMaterial()->GetName() : "none", " ");
        }
        return names;
    }

    // Must be declared before the two references, which are looked up in it while the fixture is
    // being constructed.
    TestDocument m_scene{
        MeshDocument(Square() + Triangle() + Triangle(), InstanceNode("a", "red") + InstanceNode("b", "blue"))};
    CSLCOLLADAMesh& m_a = m_scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    CSLCOLLADAMesh& m_b = m_scene.PrimitiveOf<CSLCOLLADAMesh>("b");
};

TEST_F(SharedGeometryTest, AnEditThroughOneMeshShowsInTheOtherAndOutlivesIt) {
    // Equal pointers show that the meshes use the same index storage, not equal copies.
    EXPECT_EQ(m_a.QELTriangleLists()[0]->GetVertexIndices().ArrayPtr(),
              m_b.QELTriangleLists()[0]->GetVertexIndices().ArrayPtr());
    ASSERT_EQ(m_a.RemoveTriangleList(0), kOk);
    m_a.AddPolygonList();
    m_a.QELTriangleLists()[0]->SetCount(6);
    // Index 4 is a fifth vertex, which the square lacks until the next line adds its three
    // coordinates.
    Fill(m_a.QELTriangleLists()[0]->GetVertexIndices(), {0, 1, 2, 2, 1, 4});
    for (const float value : {7, 8, 9}) m_a.QELShape()->GetVertexPositionList()->GetAttributeArray().Add(value);
    ASSERT_EQ(m_scene.Root()->DeleteChild(&m_scene.Model("a")), kOk);

    const TestDocument again(ExpectStableDocument(m_scene));
    // The surviving mesh and a fresh load must agree. The last corner, 7 8 9, proves that the
    // vertex added through the deleted mesh is still there.
    for (const CSLCOLLADAMesh* mesh : {&m_b, &again.PrimitiveOf<CSLCOLLADAMesh>("b")}) {
        EXPECT_EQ(mesh->GetQELPolygonListCount(), 1);
        EXPECT_EQ(CornersOf(*mesh), (Floats{0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 7, 8, 9}));
    }
}

TEST_F(SharedGeometryTest, AMaterialChangesForOneListOfOneInstanceOnly) {
    // The triangles are shared but bindings belong to an instance. For "b" to show blue and red,
    // its two lists need different symbols, and "a" must then bind both of them to red.
    m_b.QELTriangleLists()[1]->SetMaterial(m_scene.GetMaterialLibrary()->FindMaterial("red"));
    const std::string document = ExpectStableDocument(m_scene);
    EXPECT_EQ(TextOf(document, "triangles", "/@material"), "skin");
    const TestDocument again(document);
    EXPECT_EQ(MaterialsOf(again, "a"), "red red ");
    EXPECT_EQ(MaterialsOf(again, "b"), "blue red ");
}

TEST_F(SharedGeometryTest, ReadingAgainDoublesNothing) {
    const std::string before = m_scene.Written();
    // A second read into the same scene must replace the first: two names are expected below, not
    // four. The meshes are looked up again by name instead of through the fixture's references.
    ASSERT_EQ(m_scene.Read(), kOk);
    EXPECT_EQ(MaterialsOf(m_scene, "b"), "blue blue ");
    EXPECT_EQ(m_scene.Written(), before);
}

TEST(MeshEditing, TheGeometryOfADeletedNewMeshIsNotWritten) {
    TestDocument scene;
    scene.Root()->DeleteChild(AddSquare(scene).ParentModel());
    EXPECT_FALSE(TextView(scene.Written()).Contains("<geometry"));
}

TEST(MeshEditing, TheMeshesOfARemovedGeometryShowNoneOnceTheSceneIsWritten) {
    TestDocument scene(MeshDocument(Join(Square(), "<triangles count='0'/>"), InstanceNode("a") + InstanceNode("b")));
    const auto& first = scene.PrimitiveOf<CSLCOLLADAMesh>("a");
    const auto& second = scene.PrimitiveOf<CSLCOLLADAMesh>("b");
    ASSERT_EQ(first.QELShape(), second.QELShape());
    CCOLLADATemplate& geometry = *ElementOf(&first);
    // Takes the element out of the document directly, without telling the meshes that show it.
    geometry.GetParent()->GetChildren().Remove(&geometry);

    // The second pass shows that writing again neither restores the geometry nor trips over meshes
    // that have lost theirs.
    for (int write = 1; write <= 2; ++write) {
        EXPECT_FALSE(TextView(scene.Written()).Contains("<geometry")) << "write " << write;
        EXPECT_EQ(first.QELShape(), nullptr) << "write " << write;
        EXPECT_EQ(second.QELShape(), nullptr) << "write " << write;
    }
}

}  // namespace
}  // namespace lanthorn::test
