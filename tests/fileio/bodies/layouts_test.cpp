// Every template with callbacks of its own: the values that are read, and the bytes that are written.
#include <optional>

#include <gmock/gmock.h>

#include "fileio/bodies/versioned_parser.h"
#include "support/comma_locale.h"

namespace lanthorn::test {
namespace {

// One row of the table below: a text to read, the tree it must give and the bytes that tree must
// be written as. The fixture strings together the rows that apply to a version and treats them as
// one file, so a row must work next to its neighbours and must not depend on being the first or
// the last.
struct Layout {
    // Both bounds are inclusive. A type gets several rows where its layout changes with the
    // version. With two numbered texture sets, a triangle list of version 300 has one list of
    // texture indices, while from 350 on there is one for each set numbered without a gap from 0.
    // An indexed DY_Shape takes an extra name behind TEX_COORD_UV0 from 350 on, and a custom set
    // has its second text, the type, only in the rows from 500 on.
    int firstVersion;
    int lastVersion;
    /// As another program might write it.
    std::string_view read;
    // The tree as Describe prints it: one line for each template, children indented by one space,
    // parameters as name:type=value with the type as a number, and arrays in brackets. Texts have
    // no type number and their quotes are not escaped. This is where conversions show: a "Small
    // Integer Number" of 300 becomes 300 - 256 = 44, and the user data bytes -1 and 258 become 255
    // and 2. It also shows how rows turn into columns: 0 1 2 3 with the attributes P and W gives
    // P=[0 2] and W=[1 3].
    std::string_view values;
    // Compared byte for byte, so spaces, commas and blank lines all count, irregular ones too. A
    // strip puts its first three indices on one line and the others on lines of their own; from
    // 350 on a strip of four ends without a comma, while one of a single vertex keeps it. A FLOAT5
    // row has no comma at its end, unlike FLOAT3. User data blobs break the line after eight
    // bytes. Numbers usually get six decimals, but the ranges of custom values use the short form,
    // such as -0.5 and 1e+07.
    std::string_view written;
};

// clang-format off
constexpr Layout kLayouts[] = {
    {300, 600, R"(DY_FileInfo { "a \"b\"", "c\\d", "", "}" })",
     "DY_FileInfo: projectName=\"a \"b\"\" userName=\"c\\d\" savedDateTime=\"\" originator=\"}\"\n",
     "DY_FileInfo { \n\t\"a \\\"b\\\"\", \n\t\"c\\\\d\", \n\t\"\", \n\t\"}\", \n}\n\n"},
    {300, 600,
     R"(DY_Scene a { "FRAMES", 1, 100, 29.5 } DY_Scene b { "SECONDS" 0.5 2 24 } DY_Scene c { "frames" 3 4 25 })"
     R"( DY_Scene d { "TICKS" 25 })",
     "DY_Scene a: timing=\"FRAMES\" start:7=1 end:7=100 frameRate:7=29.5\n"
     "DY_Scene b: timing=\"SECONDS\" start:7=0.5 end:7=2 frameRate:7=24\n"
     "DY_Scene c: timing=\"frames\" start:7=3 end:7=4 frameRate:7=25\n"
     "DY_Scene d: timing=\"TICKS\" start:7=0 end:7=0 frameRate:7=25\n",
     "DY_Scene a { \n\t\"FRAMES\", \n\t1.000000, \n\t100.000000, \n\t29.500000, \n}\n\n"
     "DY_Scene b { \n\t\"SECONDS\", \n\t0.500000, \n\t2.000000, \n\t24.000000, \n}\n\n"
     "DY_Scene c { \n\t\"frames\", \n\t3.000000, \n\t4.000000, \n\t25.000000, \n}\n\n"
     "DY_Scene d { \n\t\"TICKS\", \n\t25.000000, \n}\n\n"},
    {300, 600, "Mystery m { 1, \"x\" Inner { 2 } }",
     "Mystery m: Unknown=\"1, \"x\" Inner { 2 } \"\n",
     "Mystery m { \n1, \"x\" Inner { 2 } }\n\n"},
    {300, 600,
     "DY_Light p { 0 1 2 3 4 5 6 } DY_Light s { 2 1 2 3 4 5 6 7 8 9 10 11 } DY_Light d { 3 1 2 3 4 5 6 7 8 9 }",
     "DY_Light p: type:5=0 red:7=1 green:7=2 blue:7=3 posx:7=4 posy:7=5 posz:7=6\n"
     "DY_Light s: type:5=2 red:7=1 green:7=2 blue:7=3 posx:7=4 posy:7=5 posz:7=6 intx:7=7 inty:7=8 intz:7=9"
     " coneAngle:7=10 spreadAngle:7=11\n"
     "DY_Light d: type:5=3 red:7=1 green:7=2 blue:7=3 posx:7=4 posy:7=5 posz:7=6 orix:7=7 oriy:7=8 oriz:7=9\n",
     "DY_Light p { \n\t0, \n\t1.000000, \n\t2.000000, \n\t3.000000, \n\t4.000000, \n\t5.000000, \n\t6.000000, \n}\n\n"
     "DY_Light s { \n\t2, \n\t1.000000, \n\t2.000000, \n\t3.000000, \n\t4.000000, \n\t5.000000, \n\t6.000000, \n"
     "\t7.000000, \n\t8.000000, \n\t9.000000, \n\t10.000000, \n\t11.000000, \n}\n\n"
     "DY_Light d { \n\t3, \n\t1.000000, \n\t2.000000, \n\t3.000000, \n\t4.000000, \n\t5.000000, \n\t6.000000, \n"
     "\t7.000000, \n\t8.000000, \n\t9.000000, \n}\n\n"},
    {300, 600, R"(DY_Cluster c { "o" "AVERAGE" "m" 2 7 -9 })",
     "DY_Cluster c: objectName=\"o\" animMode=\"AVERAGE\" clusterCenter=\"m\" nbSubElems:5=2 subElems:16=[7 -9]\n",
     "DY_Cluster c { \n\t\"o\", \n\t\"AVERAGE\", \n\t\"m\", \n\t2, \n\t7,\n\t-9,\n}\n\n"},
    {300, 600, R"(DY_Constraint { "o" "POSITION" 2 "a\"b" "{" })",
     "DY_Constraint: objectName=\"o\" constraintType=\"POSITION\" nbConstrainingObjects:5=2"
     " constrainingObjectName:23=[\"a\"b\" \"{\"]\n",
     "DY_Constraint { \n\t\"o\", \n\t\"POSITION\", \n\t2, \n\t\"a\\\"b\",\n\t\"{\",\n}\n\n"},
    {300, 600, R"(DY_Envelope { "e" "r" 2 12 0.5 3 100 })",
     "DY_Envelope: envelope=\"e\" reference=\"r\" nVertices:5=2 vertexWeights:18=[12 0.5 3 100]\n",
     "DY_Envelope { \n\t\"e\", \n\t\"r\", \n\t2, \n\t12,0.500000,\n\t3,100.000000,\n}\n\n"},
    {300, 600, R"(DY_FCurve { "o" "COLOR" "LINEAR" 2 2 2  1 .5 -1 2e1 3  2 4 5 6 7 })",
     "DY_FCurve: objectName=\"o\" Fcurve=\"COLOR\" Interpolation=\"LINEAR\" nbFcurves:5=2 nbKeyValues:5=2 nbKeys:5=2"
     " keyValues:18=[1 0.5 -1 20 3 2 4 5 6 7]\n",
     "DY_FCurve { \n\t\"o\", \n\t\"COLOR\", \n\t\"LINEAR\", \n\t2, \n\t2, \n\t2, \n"
     "\t1.000000,0.500000,-1.000000,20.000000,3.000000,\n\t2.000000,4.000000,5.000000,6.000000,7.000000,\n}\n\n"},
    {300, 600, R"(DY_IK_Root { 2 "j\\" "" "eff" })",
     "DY_IK_Root: numberOfJoints:5=2 jointNames:23=[\"j\\\" \"\"] effectorName=\"eff\"\n",
     "DY_IK_Root { \n\t2, \n\t\"j\\\\\",\n\t\"\",\n\t\"eff\", \n}\n\n"},
    {300, 600, R"(DY_ImageClip { "t" 1 2 3 24 "LOOP" "c:\\a b.pic" })",
     "DY_ImageClip: textureReference=\"t\" nbImages:5=1 startFrame:7=2 endFrame:7=3 frameRate:7=24 loop=\"LOOP\""
     " images:23=[\"c:\\a b.pic\"]\n",
     "DY_ImageClip { \n\t\"t\", \n\t1, \n\t2.000000, \n\t3.000000, \n\t24.000000, \n\t\"LOOP\", \n"
     "\t\"c:\\\\a b.pic\",\n}\n\n"},
    {300, 600, "DY_NurbsCurve { 3 1 2 2 0 0.25  2 1 2 3 1 4 5 6 1 }",
     "DY_NurbsCurve: Degree:5=3 Closed:0=1 paramType:5=2 nbKnots:5=2 Knots:18=[0 0.25] nbControlPoints:5=2"
     " controlPoints:18=[1 2 3 1 4 5 6 1]\n",
     "DY_NurbsCurve { \n\t3, \n\t1, \n\t2, \n\t2, \n\t0.000000,0.250000,\n\t2, \n"
     "\t1.000000,2.000000,3.000000,1.000000,\n\t4.000000,5.000000,6.000000,1.000000,\n}\n\n"},
    {300, 600, "DY_NurbsSurface { 3 2 0 1 4 2 1  0.5 1.5 2.5  1 6 7  1 2 3 4 }",
     "DY_NurbsSurface: uDegree:5=3 vDegree:5=2 uClosed:0=0 vClosed:0=1 paramType:5=4 nbUKnots:5=2 nbVKnots:5=1"
     " uKnots:18=[0.5 1.5] vKnots:18=[2.5] nbControlPoints:5=1 nbUControlPoints:5=6 nbVControlPoints:5=7"
     " controlPoints:18=[1 2 3 4]\n",
     "DY_NurbsSurface { \n\t3, \n\t2, \n\t0, \n\t1, \n\t4, \n\t2, \n\t1, \n\t0.500000,1.500000,\n\t2.500000,\n"
     "\t1, \n\t6, \n\t7, \n\t1.000000,2.000000,3.000000,4.000000,\n}\n\n"},
    {300, 600, "DY_PatchSurface { 3 4 0.5 0.25 1 0 2 5 6  1 2 3 4 5 6 }",
     "DY_PatchSurface: uType:5=3 vType:5=4 uTension:7=0.5 vTension:7=0.25 uClosed:0=1 vClosed:0=0"
     " nbTotalControlPoints:5=2 nbUControlPoints:5=5 nbVControlPoints:5=6 controlPoints:18=[1 2 3 4 5 6]\n",
     "DY_PatchSurface { \n\t3, \n\t4, \n\t0.500000, \n\t0.250000, \n\t1, \n\t0, \n\t2, \n\t5, \n\t6, \n"
     "\t1.000000,2.000000,3.000000,\n\t4.000000,5.000000,6.000000,\n}\n\n"},

    {300, 360, R"(DY_Shape { 4 "ORDERED" 2 "POSITION" 1 2 3 4 5 6  2 "WEIGHT" 7 8  1 "TEX_COORD_UV" 0 1  0 "NORMAL" })",
     "DY_Shape: nbShapeArrays:5=4 type=\"ORDERED\" nbVertices:5=2 POSITION=\"POSITION\" POSITION:18=[1 2 3 4 5 6]"
     " nbVertices:5=2 WEIGHT=\"WEIGHT\" WEIGHT:18=[7 8] nbVertices:5=1 TEX_COORD_UV=\"TEX_COORD_UV\""
     " TEX_COORD_UV:18=[0 1] nbVertices:5=0 NORMAL=\"NORMAL\" NORMAL:18=[]\n",
     "DY_Shape { \n\t4, \n\t\"ORDERED\", \n\n"
     "\t2, \n\t\"POSITION\", \n\t1.000000,2.000000,3.000000,\n\t4.000000,5.000000,6.000000,\n\n"
     "\t2, \n\t\"WEIGHT\", \n\t7.000000,\n\t8.000000,\n\n"
     "\t1, \n\t\"TEX_COORD_UV\", \n\t0.000000,1.000000,\n\n"
     "\t0, \n\t\"NORMAL\", \n\n}\n\n"},
    {300, 300, R"(DY_Shape { 2 "INDEXED" 1 "NORMAL" 9 0 1 0  1 "TEX_COORD_UV0" 5 })",
     "DY_Shape: nbShapeArrays:5=2 type=\"INDEXED\" nbVertices:5=1 NORMAL=\"NORMAL\" NORMAL:18=[9 0 1 0]"
     " nbVertices:5=1 TEX_COORD_UV0=\"TEX_COORD_UV0\" TEX_COORD_UV0:18=[5]\n",
     "DY_Shape { \n\t2, \n\t\"INDEXED\", \n\n\t1, \n\t\"NORMAL\", \n\t9.000000,0.000000,1.000000,0.000000,\n\n"
     "\t1, \n\t\"TEX_COORD_UV0\", \n\t5.000000,\n\n}\n\n"},
    {350, 360, R"(DY_Shape { 2 "INDEXED" 1 "TEX_COORD_UV0" "skin" 9 0.5 1  1 "COLOR" 8 1 0 0 1 })",
     "DY_Shape: nbShapeArrays:5=2 type=\"INDEXED\" nbVertices:5=1 TEX_COORD_UV0=\"TEX_COORD_UV0\" skin=\"skin\""
     " skin:18=[9 0.5 1] nbVertices:5=1 COLOR=\"COLOR\" COLOR:18=[8 1 0 0 1]\n",
     "DY_Shape { \n\t2, \n\t\"INDEXED\", \n\n\t1, \n\t\"TEX_COORD_UV0\", \n\t\"skin\", \n"
     "\t9.000000,0.500000,1.000000,\n\n"
     "\t1, \n\t\"COLOR\", \n\t8.000000,1.000000,0.000000,0.000000,1.000000,\n\n}\n\n"},
    {300, 360, R"(DY_PolygonList { 2 "COLOR|NORMAL" "m" 3  2 1  0 1 2  3 4 5  6 7 8 } DY_PolygonList { 0 "" "" 0 })",
     "DY_PolygonList: nbPolygons:5=2 information=\"COLOR|NORMAL\" material=\"m\" nbVertices:5=3 polygonData:16=[2 1]"
     " positionIndices:16=[0 1 2] normalIndices:16=[3 4 5] colorIndices:16=[6 7 8]\n"
     "DY_PolygonList: nbPolygons:5=0 information=\"\" material=\"\" nbVertices:5=0 polygonData:16=[]"
     " positionIndices:16=[]\n",
     "DY_PolygonList { \n\t2, \n\t\"COLOR|NORMAL\", \n\t\"m\", \n\t3, \n\t2,\n\t1,\n\n"
     "\t0,1,\n\t2,\n\n\t3,4,\n\t5,\n\n\t6,7,\n\t8,\n\n}\n\n"
     "DY_PolygonList { \n\t0, \n\t\"\", \n\t\"\", \n\t0, \n}\n\n"},
    {300, 300, R"(DY_TriangleList { 1 "TEX_COORD_UV0|TEX_COORD_UV1" "m" 0 1 2 3 4 5 })",
     "DY_TriangleList: nbTriangles:5=1 information=\"TEX_COORD_UV0|TEX_COORD_UV1\" material=\"m\""
     " positionIndices:16=[0 1 2] textureCoordinatesIndices:16=[3 4 5]\n",
     "DY_TriangleList { \n\t1, \n\t\"TEX_COORD_UV0|TEX_COORD_UV1\", \n\t\"m\", \n\n\t0,1,2,\n\n\t3,4,5,\n\n}\n\n"},
    // Neither the bars nor a set behind a gap in the numbers count.
    {350, 360,
     R"(DY_TriangleList { 1 "TEX_COORD_UV1|TEX_COORD_UV0|TEX_COORD_UV3|NORMAL" "m" 0 1 2 3 4 5 6 7 8 9 1 0 })",
     "DY_TriangleList: nbTriangles:5=1 information=\"TEX_COORD_UV1|TEX_COORD_UV0|TEX_COORD_UV3|NORMAL\" material=\"m\""
     " positionIndices:16=[0 1 2] normalIndices:16=[3 4 5] textureCoordinatesIndices:16=[6 7 8]"
     " textureCoordinatesIndices:16=[9 1 0]\n",
     "DY_TriangleList { \n\t1, \n\t\"TEX_COORD_UV1|TEX_COORD_UV0|TEX_COORD_UV3|NORMAL\", \n\t\"m\", \n\n"
     "\t0,1,2,\n\n\t3,4,5,\n\n\t6,7,8,\n\n\t9,1,0,\n\n}\n\n"},
    {350, 360, R"(DY_PolygonList { 1 "TEX_COORD_UV0|TEX_COORD_UV1" "" 1  1  4 5 6 })",
     "DY_PolygonList: nbPolygons:5=1 information=\"TEX_COORD_UV0|TEX_COORD_UV1\" material=\"\" nbVertices:5=1"
     " polygonData:16=[1] positionIndices:16=[4] textureCoordinatesIndices:16=[5] textureCoordinatesIndices:16=[6]\n",
     "DY_PolygonList { \n\t1, \n\t\"TEX_COORD_UV0|TEX_COORD_UV1\", \n\t\"\", \n\t1, \n\t1,\n\n\t4,\n\n"
     "\t5,\n\n\t6,\n\n}\n\n"},
    {300, 300, R"(DY_TriStripList { 1 "NORMAL" "m" DY_TriStrip { 5  0 1 2 3 4  5 6 7 8 9 } })",
     "DY_TriStripList: nbTriStrips:5=1 information=\"NORMAL\" material=\"m\"\n"
     " DY_TriStrip: nbVertices:5=5 positionIndices:16=[0 1 2 3 4] normalIndices:16=[5 6 7 8 9]\n",
     "DY_TriStripList { \n\t1, \n\t\"NORMAL\", \n\t\"m\", \n\tDY_TriStrip { \n\t\t5\n"
     "\t\t0,1,2,\n\t\t3,\n\t\t4,\n\n\t\t5,6,7,\n\t\t8,\n\t\t9,\n\n\t}\n\n}\n\n"},
    {350, 360, R"(DY_TriStripList { 2 "TEX_COORD_UV" "m" DY_TriStrip { 4  0 1 2 3  4 5 6 7 } DY_TriStrip { 1 8 9 } })",
     "DY_TriStripList: nbTriStrips:5=2 information=\"TEX_COORD_UV\" material=\"m\"\n"
     " DY_TriStrip: nbVertices:5=4 positionIndices:16=[0 1 2 3] textureCoordinatesIndices:16=[4 5 6 7]\n"
     " DY_TriStrip: nbVertices:5=1 positionIndices:16=[8] textureCoordinatesIndices:16=[9]\n",
     "DY_TriStripList { \n\t2, \n\t\"TEX_COORD_UV\", \n\t\"m\", \n"
     "\tDY_TriStrip { \n\t\t4\n\t\t0,1,2,\n\t\t3\n\n\t\t4,5,6,\n\t\t7\n\n\t}\n\n"
     "\tDY_TriStrip { \n\t\t1\n\t\t8,\n\n\t\t9,\n\n\t}\n\n}\n\n"},

    {500, 600, R"(QEL_SubComponentAttributeList a { "POSITION" "FLOAT3" 2 1 2 3 4 5 6 }
                  QEL_SubComponentAttributeList b { "W" "FLOAT" 2 1 2 }
                  QEL_SubComponentAttributeList c { "X" "FLOAT5" 1 1 2 3 4 5 })",
     "QEL_SubComponentAttributeList a: Semantic=\"POSITION\" Type=\"FLOAT3\" NbAttributes:5=2"
     " AttributeArray:18=[1 2 3 4 5 6]\n"
     "QEL_SubComponentAttributeList b: Semantic=\"W\" Type=\"FLOAT\" NbAttributes:5=2 AttributeArray:18=[1 2]\n"
     "QEL_SubComponentAttributeList c: Semantic=\"X\" Type=\"FLOAT5\" NbAttributes:5=1 AttributeArray:18=[1 2 3 4 5]\n",
     "QEL_SubComponentAttributeList a { \n\t\"POSITION\", \n\t\"FLOAT3\", \n\t2, \n\n"
     "\t1.000000,2.000000,3.000000,\n\t4.000000,5.000000,6.000000,\n}\n\n"
     "QEL_SubComponentAttributeList b { \n\t\"W\", \n\t\"FLOAT\", \n\t2, \n\n\t1.000000,\n\t2.000000,\n}\n\n"
     "QEL_SubComponentAttributeList c { \n\t\"X\", \n\t\"FLOAT5\", \n\t1, \n\n"
     "\t1.000000,2.000000,3.000000,4.000000,5.000000\n}\n\n"},
    {500, 600, R"(QEL_VertexList { 2 "P" "W" 2  0 1 2 3 } QEL_VertexList { 0 2 })",
     "QEL_VertexList: Attributes:23=[\"P\" \"W\"] NbVertices:5=2 P:16=[0 2] W:16=[1 3]\n"
     "QEL_VertexList: Attributes:23=[] NbVertices:5=2\n",
     "QEL_VertexList { \n\t2, \n\t\"P\",\"W\",\n\t2, \n\n\t0,1,\n\t2,3,\n}\n\n"
     "QEL_VertexList { \n\t0, \n\t\n\t2, \n\n\t\n\t\n}\n\n"},
    {500, 600, R"(QEL_TriangleList { 1 "N" "m" 2  0 6 1 7 2 8  3 9 4 10 5 11 })",
     "QEL_TriangleList: Attributes:23=[\"N\"] Material=\"m\" NbTriangles:5=2 vertexIndices:16=[0 1 2 3 4 5]"
     " N:16=[6 7 8 9 10 11]\n",
     "QEL_TriangleList { \n\t1, \n\t\"N\",\n\t\"m\", \n\t2, \n\n\t0,6,\n\t1,7,\n\t2,8,\n\n\t3,9,\n"
     "\t4,10,\n\t5,11,\n\n}\n\n"},
    {500, 600, R"(QEL_PolygonList { 1 "N" "m" 3 2  2 0 5 1 6  1 2 7 })",
     "QEL_PolygonList: Attributes:23=[\"N\"] Material=\"m\" NbPolynodes:5=3 NbPolygons:5=2"
     " polygoneNodeCounts:16=[2 1] vertexIndices:16=[0 1 2] N:16=[5 6 7]\n",
     "QEL_PolygonList { \n\t1, \n\t\"N\",\n\t\"m\", \n\t3, \n\t2, \n\n\t2,\n\t0,5,\n\t1,6,\n\n\t1,\n\t2,7,\n\n}\n\n"},
    {500, 600, R"(QEL_TriangleStripList { 0 "" 3 1  3 7 8 9 })",
     "QEL_TriangleStripList: Attributes:23=[] Material=\"\" NbPolynodes:5=3 NbTriangleStrips:5=1"
     " polygoneNodeCounts:16=[3] vertexIndices:16=[7 8 9]\n",
     "QEL_TriangleStripList { \n\t0, \n\t\n\t\"\", \n\t3, \n\t1, \n\n\t3,\n\t7,\n\t8,\n\t9,\n\n}\n\n"},

    {300, 360, R"(QEL_CustomPSet s { "NODE" 5 "b" "Boolean" 1 "s" "Small Integer Number" 300 "i" "Integer" -7
                                     "f" "Floating Point Number" 2.5 "a\"b" "Text" "c\\" })",
     "QEL_CustomPSet s: propagation=\"NODE\" b:0=1 s:2=44 i:9=-7 f:8=2.5 a\"b=\"c\\\"\n",
     "QEL_CustomPSet s { \n\t\"NODE\", \n\t5,\n\t\"b\",\"Boolean\",1, \n\t\"s\",\"Small Integer Number\",44, \n"
     "\t\"i\",\"Integer\",-7, \n\t\"f\",\"Floating Point Number\",2.500000, \n"
     "\t\"a\\\"b\",\"Text\",\"c\\\\\", \n}\n\n"},
    {360, 360, R"(QEL_CustomPSet { "NODE" 1 "propagation" "Boolean" 0 QEL_CustomParamInfo propagation { 0 5 1 } })",
     "QEL_CustomPSet: propagation=\"NODE\" propagation:0=0\n QEL_CustomParamInfo propagation: :0=0 :0=1 :10=1\n",
     "QEL_CustomPSet { \n\t\"NODE\", \n\t1,\n\t\"propagation\",\"Boolean\",0, \n"
     "\tQEL_CustomParamInfo propagation { \n\t\t0,\n\t\t1,\n\t\t1,\n\t}\n\n}\n\n"},
    {500, 600, R"(QEL_CustomPSet { "BRANCH" "kind" 3 "a b" "Text" "" "type" "Floating Point Number" 1 "t" "Text" "x"
                      QEL_CustomParamInfo type { -0.5 1e7 4294967295 }
                      QEL_CustomParamInfo "a b" { "" "c, d" 2 } QEL_CustomParamInfo t { "low" "}" 0 } })",
     "QEL_CustomPSet: propagation=\"BRANCH\" type=\"kind\" a b=\"\" type:8=1 t=\"x\"\n"
     " QEL_CustomParamInfo type: :8=-0.5 :8=1e+07 :10=4294967295\n"
     " QEL_CustomParamInfo a b: =\"\" =\"c, d\" :10=2\n"
     " QEL_CustomParamInfo t: =\"low\" =\"}\" :10=0\n",
     "QEL_CustomPSet { \n\t\"BRANCH\", \n\t\"kind\", \n\t3,\n\t\"a b\",\"Text\",\"\", \n"
     "\t\"type\",\"Floating Point Number\",1.000000, \n\t\"t\",\"Text\",\"x\", \n"
     "\tQEL_CustomParamInfo type { \n\t\t-0.5,\n\t\t1e+07,\n\t\t4294967295,\n\t}\n\n"
     "\tQEL_CustomParamInfo \"a b\" { \n\t\t\"\",\n\t\t\"c, d\",\n\t\t2,\n\t}\n\n"
     "\tQEL_CustomParamInfo t { \n\t\tlow,\n\t\t\"}\",\n\t\t0,\n\t}\n\n}\n\n"},
    {350, 600, R"(QEL_Material m { 2 "surface" "Phong" "a\"" "b\\" })",
     "QEL_Material m: nbConnections:5=2 surface=\"Phong\" a\"=\"b\\\"\n",
     "QEL_Material m { \n\t2, \n\t\"surface\",\"Phong\",\n\t\"a\\\"\",\"b\\\\\",\n}\n\n"},
    {350, 600, R"(QEL_Shader s { "id" 4 5 1 "s" "STRING" "a\"" "b" "BOOLEAN" 1 "f" "FLOAT" 0.5 "y" "BYTE" -3
                                 "i" "INTEGER" 70000 "in" "t\"" "IMAGE" })",
     "QEL_Shader s: ProgID=\"id\" OutputType:5=4 nbParams:5=5 nbConnections:5=1 s=\"a\"\" b:0=1 f:7=0.5 y:1=-3"
     " i:5=70000 in=\"t\"\" in=\"IMAGE\"\n",
     "QEL_Shader s { \n\t\"id\", \n\t4, \n\t5, \n\t1, \n\t\"s\",\"STRING\",\"a\\\"\",\n\t\"b\",\"BOOLEAN\",1,\n"
     "\t\"f\",\"FLOAT\",0.500000,\n\t\"y\",\"BYTE\",-3,\n\t\"i\",\"INTEGER\",70000,\n"
     "\t\"in\",\"t\\\"\",\"IMAGE\",\n}\n\n"},
    {350, 600, R"(QEL_ShaderInstanceData { "o" 1 "path" "STRING" "c:\\" })",
     "QEL_ShaderInstanceData: objectName=\"o\" nbParams:5=1 path=\"c:\\\"\n",
     "QEL_ShaderInstanceData { \n\t\"o\", \n\t1, \n\t\"path\",\"STRING\",\"c:\\\\\",\n}\n\n"},
    {360, 600, R"(QEL_FxOperator { "id" 1 0 1 "in" "op" "SHADER" })",
     "QEL_FxOperator: ProgID=\"id\" OutputType:5=1 nbParams:5=0 nbConnections:5=1 in=\"op\" in=\"SHADER\"\n",
     "QEL_FxOperator { \n\t\"id\", \n\t1, \n\t0, \n\t1, \n\t\"in\",\"op\",\"SHADER\",\n}\n\n"},
    {360, 600, "QEL_ImageData { 2 1 -1 255 } QEL_UserData { 2 1 -1 258 1000 }",
     "QEL_ImageData: NumEntries:5=2 Compression:5=1 ImageData:16=[-1 255]\n"
     "QEL_UserData: DataSize:5=2 NumEntities:5=1 Data:13=[255 2] subElems:16=[1000]\n",
     "QEL_ImageData { \n\t2, \n\t1, \n\t-1,\n\t255,\n}\n\nQEL_UserData { \n\t2, \n\t1, \n\t255,\n\t2,\n\t1000,\n}\n\n"},
    {500, 600,
     "QEL_UserDataBlob { 0 } QEL_UserDataBlob { 8 1 2 3 4 5 6 7 8 } QEL_UserDataBlob { 9 1 2 3 4 5 6 7 8 200 }",
     "QEL_UserDataBlob: Size:5=0 Data:13=[]\nQEL_UserDataBlob: Size:5=8 Data:13=[1 2 3 4 5 6 7 8]\n"
     "QEL_UserDataBlob: Size:5=9 Data:13=[1 2 3 4 5 6 7 8 200]\n",
     "QEL_UserDataBlob { \n\t0, \n\n}\n\nQEL_UserDataBlob { \n\t8, \n\t1,2,3,4,5,6,7,8,\n}\n\n"
     "QEL_UserDataBlob { \n\t9, \n\t1,2,3,4,5,6,7,8,\n\t200,\n}\n\n"},
};
// clang-format on

/// One file with all layouts of a version, and whether a decimal comma is in force.
class LayoutsTest : public testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        // Put in force before the first read, so that reading, describing and writing all run
        // under it. Code that followed the locale would stop at the point in 29.5 when reading,
        // and would write a decimal comma that cannot be told from the commas between values.
        if (std::get<bool>(GetParam())) m_locale.emplace();
        // A fatal failure here keeps the test body from running, so the tests can rely on a
        // complete tree. The read returns 0 although the unknown template Mystery is reported as
        // an error.
        ASSERT_EQ(m_file.ReadText(All(&Layout::read, "\n")), 0);
    }

    // Joins one field of all rows that apply to m_version, in table order. As the same rows are
    // chosen for each field, the results for read, values and written belong together piece by
    // piece. Only the read texts need a separator; the other two fields bring their own line ends.
    std::string All(std::string_view Layout::*text, std::string_view separator = "") const {
        std::string all;
        for (const Layout& layout : kLayouts) {
            if (layout.firstVersion <= m_version && m_version <= layout.lastVersion)
                all += Join(layout.*text, separator);
        }
        return all;
    }

    // Must stay above m_file, whose initializer uses it: members are initialized in the order of
    // their declaration, not in the order in which an initializer names them.
    const int m_version = std::get<int>(GetParam());
    // Empty unless the test parameter asks for the decimal comma. Being declared before m_file, it
    // is destroyed after it, so the parser is also torn down under the same locale.
    std::optional<CommaLocale> m_locale;
    VersionedParser m_file{m_version};
};

// Reading has already happened in SetUp, so this compares the tree first and then the text made
// from it. Were only the text compared, a mistake made alike in reading and writing could cancel
// itself out.
TEST_P(LayoutsTest, ReadsTheValuesAndWritesTheBytes) {
    EXPECT_EQ(m_file.Describe(), All(&Layout::values));
    EXPECT_EQ(m_file.WrittenBody(), All(&Layout::written));
    // Exactly one error for the whole file, after both reading and writing. An additional message
    // from any row, such as one about unread values or counts that disagree, fails the test even
    // if tree and bytes are right.
    EXPECT_THAT(m_file.Errors(), testing::ElementsAre("PLX - Unsupported template (Mystery)"));

    // Keeps the table complete: each type in the schema of this version that has a read callback
    // of its own must occur in the text that was read. A new type with a callback therefore needs
    // a row whose range includes the version, or this loop fails.
    for (const CdotQELTemplate* definition : *m_file.GetTemplateSchema()) {
        if (definition->GetReadCallback() == ReadTemplateGeneric) continue;
        // The space behind the name matters. Without it, DY_TriStripList would also count as a row
        // for DY_TriStrip, and QEL_UserDataBlob as one for QEL_UserData.
        EXPECT_THAT(All(&Layout::read), testing::HasSubstr(Join(definition->TypeName(), " ")));
    }
}

// Saves one tree in three ways and loads each result into a parser of its own. The trees are
// compared rather than the bytes, as a binary file has no text to hold against the table.
TEST_P(LayoutsTest, EveryEncodingGivesTheSameTree) {
    // The line feed that the writer puts behind an opening brace becomes part of an unknown template's text.
    std::string expected = All(&Layout::values);
    // Relies on the Mystery row being in force for every tested version and on its text being the
    // first match. If nothing were found, insert would get npos as its position and throw
    // std::out_of_range. The known types need no such change, since blanks between their values
    // are not part of the tree.
    expected.insert(expected.find("1, \"x\""), "\n");

    const std::pair<std::string, EFileFormat> encodings[] = {{m_file.folder.Path("text.qel"), EFileFormat::kText},
                                                             {m_file.folder.Path("binary.qel"), EFileFormat::kBinary},
                                                             {kMemoryFileName, EFileFormat::kText}};
    for (const auto& [path, format] : encodings) {
        // Set before Save, which is given just the path. The loop leaves m_file in the format of
        // the last entry, so each entry has to state its own.
        m_file.SetFormat(format);
        ASSERT_EQ(m_file.Save(path), 0);
        // A fresh parser, so that nothing left from saving can stand in for what was loaded. It is
        // told the version and the path but not the format; Load has to work that out from the
        // data.
        VersionedParser again(m_version);
        EXPECT_EQ(again.Load(path), 0) << path;
        EXPECT_EQ(again.Describe(), expected) << path;
    }
}

// Five versions with and without the decimal comma give ten runs of each test. The versions are
// the values used as bounds in the table, so both ends of each range are exercised; a row with a
// new bound needs its version added here. The tuple is read by type, with std::get<int> and
// std::get<bool>, which works only while the two types differ.
INSTANTIATE_TEST_SUITE_P(Versions, LayoutsTest,
                         testing::Combine(testing::Values(300, 350, 360, 500, 600), testing::Bool()));

// Comparing trees cannot show this difference, as blank lines carry no values. The polygon list is
// therefore written as binary and looked at as raw text.
TEST(BinaryLayoutTest, PolygonListsAfterVersion30LackTwoEmptyLines) {
    // For 300 a blank line stands behind the node count and another behind the position index; for
    // 360 both are gone, while the one before the closing brace stays. This concerns the binary
    // form alone: the table above has these blank lines in the text form up to version 360.
    const std::pair<int, std::string_view> cases[] = {{300, "\t1,\n\n\t4,\n\n\t5,\n\n}"},
                                                      {360, "\t1,\n\t4,\n\t5,\n\n}"}};
    for (const auto& [version, ending] : cases) {
        VersionedParser file(version);
        ASSERT_EQ(file.ReadText(R"(DY_PolygonList { 1 "NORMAL" "" 1  1 4 5 })"), 0);
        // A type without a definition is read as raw text, which shows the bytes inside the blocks.
        file.Roots().Item(0)->Name() = "Raw";
        // By now the template has been read under its real name, which the reader needs to find
        // the layout, and renamed for the file. The writer still lays it out as a polygon list, so
        // the file holds the bytes of that type under a name that the next parser does not know.
        file.SetFormat(EFileFormat::kBinary);
        ASSERT_EQ(file.Save(file.folder.Path("binary.qel")), 0);

        // This parser keeps the unknown template's content as one piece of text, and writing puts
        // that text back as it is, just as in the Mystery row. Its WrittenBody therefore shows the
        // line breaks of the binary file and not those that the text writer would choose.
        VersionedParser raw(version);
        ASSERT_EQ(raw.Load(file.folder.Path("binary.qel")), 0);
        // Only the ending is compared, as the blank lines in question lie between the node count
        // and the closing brace. Neither ending contains the other, so each version can pass only
        // with its own.
        EXPECT_THAT(raw.WrittenBody(), testing::HasSubstr(ending)) << version;
    }
}

}  // namespace
}  // namespace lanthorn::test
