// Bodies whose counts or values are not what their type asks for.
#include <gmock/gmock.h>

#include "fileio/bodies/versioned_parser.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/legacy_geometry.h"
#include "support/trace_capture.h"

namespace lanthorn::test {
namespace {

// Each body breaks one rule of its template type, and the result must be a failed read with no
// tree, whatever valid text comes after it.
TEST(DamagedBodiesTest, BadCountsAndWordsFailTheTemplate) {
    // Many bodies hold just as many values as a careless calculation would ask for, so that
    // running out of input does not hide the mistake. 1431655766 triangles need 4294967298
    // indices, which is 2 in 32 bits, and two follow. A curve key takes 1 + 65536 * 65536 numbers,
    // which wraps to 1, and one follows. Among the node counts, -1 and 2 do add up to the promised
    // 1, so the sum alone is not enough: each count has to be checked for its sign.
    const std::pair<int, std::string_view> cases[] = {
        // Negative counts, also where their product is not
        {600, R"(DY_Cluster { "" "" "" -1 })"},
        {600, R"(DY_FCurve { "" "" "" -1 -1 1  0 0 })"},
        {600, R"(DY_FCurve { "" "" "" -1 1 1 })"},
        {600, R"(DY_IK_Root { -1 "e" })"},
        {600, R"(QEL_CustomPSet { "" "" -1 })"},
        {600, R"(QEL_Shader { "" 0 0 -1 })"},
        {600, R"(QEL_VertexList { 0 -1 })"},
        {600, R"(QEL_PolygonList { 0 "" 0 -1 })"},
        {300, R"(DY_Shape { -1 "ORDERED" })"},
        // Products that wrap to a small number in 32 or 64 bits
        {600, R"(QEL_TriangleList { 0 "" 1431655766  0 0 })"},
        {600, R"(DY_FCurve { "" "" "" 65536 65536 1  0 })"},
        {600, R"(DY_FCurve { "" "" "" 2147483647 2147483647 2147483647 })"},
        {600, R"(DY_NurbsCurve { 0 0 0 0 1073741824 })"},
        {350, R"(DY_Shape { 1 "ORDERED" 1073741824 "COLOR" })"},
        // Counts beyond 32 bits, which would be cut to 1, 0 and 1
        {600, R"(DY_Cluster { "" "" "" 4294967297  5 })"},
        {600, R"(DY_IK_Root { 4294967296 "e" })"},
        {600, R"(DY_Constraint { "" "" -4294967295 "a" })"},
        // Huge counts with little behind them
        {600, R"(QEL_UserDataBlob { 2147483647 1 })"},
        {600, R"(DY_Constraint { "" "" 2147483647 "a" })"},
        {600, R"(QEL_Material { 2147483647 "a" "b" })"},
        {600, R"(QEL_PolygonList { 1 "N" "" 2147483647 2147483647  2147483647 0 })"},
        {300, R"(DY_Shape { 2147483647 "ORDERED" })"},
        // Node counts that miss their total
        {600, R"(QEL_PolygonList { 0 "" 2 1  3 0 1 2 })"},
        {600, R"(QEL_TriangleStripList { 0 "" 4 1  3 0 1 2 })"},
        {600, R"(QEL_PolygonList { 0 "" 1 2  -1  2 0 1 })"},
        {300, R"(DY_PolygonList { 1 "" "" 2  3  0 1 })"},
        {360, R"(DY_PolygonList { 2 "" "" 2  3 -1  0 1 })"},
        // The closing brace in place of a value
        {600, R"(QEL_TriangleList { 0 "" 1  0 1 })"},
        {600, R"(QEL_CustomPSet { "" "" })"},
        {600, R"(QEL_CustomPSet { "" "" 1 "v" "Text" "" QEL_CustomParamInfo v { a b } })"},
        {350, R"(DY_Shape { 1 "ORDERED" 0 "TEX_COORD_UV0" })"},
        // Unknown type words
        {600, R"(QEL_CustomPSet { "" "" 1 "v" "integer" 1 })"},
        {600, R"(QEL_ShaderInstanceData { "" 1 "v" "VECTOR" 1 })"},
    };
    const TraceCapture trace;
    for (const auto& [version, body] : cases) {
        SCOPED_TRACE(body);
        VersionedParser file(version);
        EXPECT_EQ(file.ReadText(Join(body, " DY_Null { } DY_Null { }\n")), kBadTemplate);
        EXPECT_THAT(file.Errors(), testing::Contains(testing::StartsWith("Template type: ")));
        // Not even the two DY_Null templates behind the damaged one are kept.
        EXPECT_EQ(file.Describe(), "");
    }
}

TEST(DamagedBodiesTest, StripsTakeOnlySoMuchInformation) {
    // Bars alone name no index list, so the strip needs nothing but its count of 0 and the length
    // is all that matters.
    const std::string longest(kMaxStripInformationLength, '|');
    const auto list = [](TextView information) {
        return Join("DY_TriStripList { 1 ", information, " m DY_TriStrip { 0 } }");
    };
    VersionedParser file(350);
    EXPECT_EQ(file.ReadText(list(longest + '|')), kBadTemplate);
    ASSERT_EQ(file.ReadText(list(longest)), kOk);
    EXPECT_EQ(file.Save(file.folder.Path("out.qel")), kOk);
    // The same tree was saved just before, so the one extra character is what makes this save
    // fail. The writer thus refuses information that the reader would not take back.
    file.Roots().Item(0)->Params().Find("information")->GetValue().SetText(longest + '|');
    EXPECT_EQ(file.Save(file.folder.Path("out.qel")), kBadTemplate);
}

// A vertex without attributes has no values to read, so a huge count is accepted, yet each vertex
// is written as a blank line. The allowance belongs to the whole body: were it granted per list,
// three lists would give about three times the size. The tolerance of 200 leaves room for the
// headers.
TEST(DamagedBodiesTest, VertexListsWithoutAttributesShareOneAllowanceOfBlankLines) {
    const std::string list = "QEL_VertexList { 0 2147483647 } ";
    VersionedParser file(600);
    ASSERT_EQ(file.ReadText(list + list + list), kOk);
    EXPECT_NEAR(file.WrittenBody().size(), TokenWriter::kMaxBlankBytes, 200);
}

// The outer set holds v twice, as Integer and then as Text, and its nested set holds a Boolean v.
// The nested range 0 to 7 reads as 0 and 1, since 7 is nonzero. The last range follows both nested
// sets but belongs to the outer one, so 3 and 4 are read as Integer again.
TEST(DamagedBodiesTest, ARangeDescribesTheFirstValueOfItsNameInItsOwnSet) {
    VersionedParser file(360);
    ASSERT_EQ(file.ReadText(R"(QEL_CustomPSet { NODE 2  v Integer 1  v Text x  QEL_CustomParamInfo v { 1 2 0 }
                                   QEL_CustomPSet { NODE 1  v Boolean 1  QEL_CustomParamInfo v { 0 7 0 } }
                                   QEL_CustomPSet { NODE 0 }  QEL_CustomParamInfo v { 3 4 0 } })"),
              kOk);
    EXPECT_THAT(file.Describe(), testing::AllOf(testing::HasSubstr(":0=0 :0=1"), testing::HasSubstr(":9=3 :9=4")));
}

// Leftover values are a milder case than a bad count: the read succeeds with exactly one error,
// and both nested templates and the next root are still found. The strip shows that its index
// lists depend on a surrounding list; alone it keeps none of its values, not even its count.
TEST(DamagedBodiesTest, UnreadValuesAreReportedAndSpareWhatFollows) {
    const std::tuple<int, std::string_view, std::string_view> cases[] = {
        {300, R"(DY_Shape { 1, "OTHER", 1, "POSITION", 1, 2, 3, })", "DY_Shape: nbShapeArrays:5=1 type=\"OTHER\"\n"},
        {300, "DY_TriStrip { 3 0,1,2, }", "DY_TriStrip:\n"},
        {600, R"(QEL_SubComponentAttributeList { "S", "INT", 1, 7, })",
         "QEL_SubComponentAttributeList: Semantic=\"S\" Type=\"INT\" NbAttributes:5=1\n"},
        {600, "DY_Light { 1, 0,0,0, 0,0,0, 9, DY_Null { } }",
         "DY_Light: type:5=1 red:7=0 green:7=0 blue:7=0 posx:7=0 posy:7=0 posz:7=0\n DY_Null:\n"},
        {600, R"(QEL_CustomPSet { "NODE", "t", 0, QEL_CustomParamInfo type { low, high, 0, } })",
         "QEL_CustomPSet: propagation=\"NODE\" type=\"t\"\n QEL_CustomParamInfo type:\n"},
    };
    for (const auto& [version, body, values] : cases) {
        SCOPED_TRACE(body);
        VersionedParser file(version);
        EXPECT_EQ(file.ReadText(Join(body, " DY_Angle { 1 }\n")), kOk);
        EXPECT_EQ(file.Describe(), Join(values, "DY_Angle: type:5=1\n"));
        EXPECT_THAT(file.Errors(), testing::ElementsAre(testing::HasSubstr("unread values")));
    }
}

}  // namespace
}  // namespace lanthorn::test
