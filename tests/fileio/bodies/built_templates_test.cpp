// Writing templates that were built in code, and so may hold what no reader would have put there.
#include <random>

#include <gmock/gmock.h>

#include "fileio/bodies/versioned_parser.h"
#include "lanthorn/fileio/bodies/custom_param_info.h"

namespace lanthorn::test {
namespace {

using enum EVariantType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Shorthand for index columns and node counts, and for an array where a custom value would stand.
TinyVariant Ints(const std::vector<std::int32_t>& values) {
    return TinyVariant::IntArray(values);
}

// Overwrites a parameter that the template already has. The result of Find is used without a
// check, so the name must exist; other parameters go through Params().Add.
void Set(CdotQELTemplate& built, TextView name, TinyVariant value) {
    built.Params().Find(name)->SetValue(std::move(value));
}

TEST(BuiltTemplatesTest, DoubleKnotsKeepTheirPrecision) {
    VersionedParser file(600);
    CdotQELTemplate& curve = file.Add("DY_NurbsCurve");
    TinyVariant& knots = curve.Params().Find("Knots")->GetValue();
    ASSERT_TRUE(knots.Resize(2));
    // This value tells float from double: a 32-bit float near one million moves in steps of
    // 0.0625, so it would hold 1000000.125 and the text would end in .125000.
    knots.Elements<double>()[1] = 1000000.1;
    Set(curve, "nbKnots", TinyVariant::Int(2));

    EXPECT_EQ(file.WrittenBody(),
              "DY_NurbsCurve { \n\t0, \n\t0, \n\t0, \n\t2, \n\t0.000000,1000000.100000,\n\t0, \n}\n\n");
    EXPECT_THAT(file.Errors(), IsEmpty());
}

// Both counts promise more than the data holds. The first polygon takes 2 of the 3 vertex indices;
// the second wants 3 where 1 is left and is dropped. So 2 nodes in 1 polygon are written, with one
// error.
TEST(BuiltTemplatesTest, CountsAreCutToTheDataAndShortColumnsFilled) {
    VersionedParser file(600);
    CdotQELTemplate& list = file.Add("QEL_PolygonList");
    list.SetInstanceName("faces");
    Set(list, "Attributes", TinyVariant::StringArray({"N"}));
    Set(list, "NbPolynodes", TinyVariant::Int(9));
    Set(list, "NbPolygons", TinyVariant::Int(3));
    list.Params().Add("polygoneNodeCounts", Ints({2, 3}));
    list.Params().Add("vertexIndices", Ints({4, 5, 6}));
    // Two rows draw on this column of one value: the first gets 7.5 cut to 7, the second is filled
    // with 0. The array named "unnamed" is not listed in Attributes and gets no column.
    list.Params().Add("N", TinyVariant::FloatArray(std::vector{7.5f}));
    list.Params().Add("unnamed", Ints({8, 8}));

    EXPECT_EQ(file.WrittenBody(),
              "QEL_PolygonList faces { \n\t1, \n\t\"N\",\n\t\"\", \n\t2, \n\t1, \n\n\t2,\n\t4,7,\n\t5,0,\n\n}\n\n");
    EXPECT_THAT(file.Errors(), ElementsAre("PLX - Counts and data disagree in template (QEL_PolygonList faces)"));
}

// In a custom set the written count covers what is written: six values go in, the two arrays are
// left out, and the line says 4.
TEST(BuiltTemplatesTest, ValuesOfEveryTypeGetATypeWordOrAreLeftOut) {
    VersionedParser file(300);
    CdotQELParams& values = file.Add("QEL_CustomPSet").Params();
    values.Add("a", TinyVariant::Number(kByte, -1));
    values.Add("b", Ints({1}));
    values.Add("c", TinyVariant::Number(kUShort, 65535));
    values.Add("d", TinyVariant::StringArray({"x"}));
    values.Add("e", TinyVariant(kPointer));
    values.Add("f", TinyVariant::Float(2.5f));
    EXPECT_EQ(file.WrittenBody(),
              "QEL_CustomPSet { \n\t\"\", \n\t4,\n\t\"a\",\"Integer\",-1, \n\t\"c\",\"Integer\",65535, \n"
              "\t\"e\",\"Integer\",0, \n\t\"f\",\"Floating Point Number\",2.500000, \n}\n\n");

    VersionedParser shaders(350);
    CdotQELTemplate& data = shaders.Add("QEL_ShaderInstanceData");
    // Here the count is a stored parameter, and the array d keeps its row as INTEGER 0, so four
    // rows follow the 4. The unsigned byte 200 comes out as 200 - 256 = -56.
    Set(data, "nbParams", TinyVariant::Int(4));
    data.Params().Add("a", TinyVariant::Number(kUByte, 200));
    data.Params().Add("b", TinyVariant::Number(kDouble, 0.25));
    data.Params().Add("c", TinyVariant::Number(kShort, -2));
    data.Params().Add("d", Ints({1}));
    EXPECT_THAT(shaders.WrittenBody(), HasSubstr("\t\"a\",\"BYTE\",-56,\n\t\"b\",\"FLOAT\",0.250000,\n"
                                                 "\t\"c\",\"INTEGER\",-2,\n\t\"d\",\"INTEGER\",0,\n}"));
}

TEST(BuiltTemplatesTest, FileInfoBeforeVersion3HasNoOriginator) {
    VersionedParser file(300);
    Set(file.Add("DY_FileInfo"), "originator", TinyVariant::String("tool"));
    // Lowered only after the originator is set, so that the template holds a value which the
    // writer, going by the version at the time of writing, has to leave out.
    file.SetVersion(2, 0);
    EXPECT_THAT(file.WrittenBody(), testing::EndsWith("DY_FileInfo { \n\t\"\", \n\t\"\", \n\t\"\", \n}\n\n"));
}

TEST(BuiltTemplatesTest, RangeTextsGoByTheType) {
    const std::tuple<EVariantType, const char*, const char*> cases[] = {
        {kBool, "256", "1"},     {kByte, "255", "-1"},      {kUByte, "-1", "255"},
        {kShort, "65535", "-1"}, {kUShort, "-1", "65535"},  {kUInt, "-1", "4294967295"},
        {kLong, "2.9", "2"},     {kFloat, "1e-5", "1e-05"}, {kDouble, "1234567e300", "1.23457e+306"},
        {kString, "", "\"\""},
    };
    for (const auto& [type, text, formatted] : cases) {
        // The parsed result is dereferenced at once, so each row needs a type that can be parsed.
        // Numbers are cut to their type: 255 as a signed byte is -1. A bool tests for nonzero
        // instead, as the low byte of 256 would be 0.
        EXPECT_EQ(FormatCustomParamValue(*ParseCustomParamValue(text, type)), formatted) << text;
    }
    EXPECT_EQ(ParseCustomParamValue("1", kIntArray), nullptr);
    EXPECT_EQ(FormatCustomParamValue(CdotQELParam()), std::nullopt);
}

/// Replaces, drops and adds parameters at random.
void Scramble(CdotQELParams& params, std::mt19937& random) {
    static const TinyVariant kValues[] = {
        TinyVariant::Int(-1),
        TinyVariant::Int(1),
        TinyVariant::Int(2),
        TinyVariant::Float(1000),
        TinyVariant::String("ORDERED"),
        TinyVariant::String("FLOAT5"),
        TinyVariant::String("NORMAL|TEX_COORD_UV0"),
        TinyVariant::String("\"}\\"),
        TinyVariant::StringArray({"a\"", ""}),
        Ints({1, 2, -1, 3, 1, 1, 1}),
        TinyVariant::FloatArray(std::vector{2.f, 1e30f, 3.f, 4.f, 5.f}),
        TinyVariant(kPointer),
    };
    const auto anyValue = [&] { return kValues[random() % std::size(kValues)]; };
    for (CdotQELParam* param : params) {
        if (random() % 4 != 0) param->SetValue(anyValue());
    }
    // Adding 1 keeps the divisor above zero for an empty set, and also lets the index fall one
    // past the last parameter.
    if (random() % 4 == 0) params.Remove(random() % (params.GetCount() + 1));
    for (int extra = random() % 6; extra > 0; --extra) params.Add("v", anyValue());
}

TEST(BuiltTemplatesTest, WhateverATemplateHoldsIsWrittenSoThatItReadsBack) {
    constexpr int kTemplatesOfEachType = 60;
    // Default-constructed, so each run draws the same sequence and a failure can be repeated. All
    // versions share it: one more definition or draw changes the values that follow.
    std::mt19937 random;
    for (const int version : {300, 360, 600}) {
        VersionedParser file(version);
        CdotQELTemplate& parent = file.Add(version < 500 ? "DY_TriStripList" : "DY_Model");
        for (const CdotQELTemplate* definition : *file.GetTemplateSchema()) {
            // The range of a custom value is not read without that value.
            if (definition->GetWriteCallback() == WriteTemplateGeneric || definition->IsNamed("QEL_CustomParamInfo")) {
                continue;
            }
            file.Add(definition->TypeName(), &parent);
            for (int i = 0; i < kTemplatesOfEachType; ++i) {
                Scramble(file.Add(definition->TypeName(), &parent).Params(), random);
            }
        }

        VersionedParser again(version);
        // Only success, errors and the number of templates are compared. Values may differ, since
        // the writer can cut counts, fill columns and leave values out.
        EXPECT_EQ(again.ReadText(file.WrittenBody()), 0) << version;
        EXPECT_THAT(again.Errors(), IsEmpty()) << version;
        EXPECT_EQ(again.Roots().GetTotalCount(), file.Roots().GetTotalCount()) << version;
    }
}

}  // namespace
}  // namespace lanthorn::test
