/*
 * Checks the type definitions that CreateSchemaTemplates adds to a list for a given major and
 * minor version. The tests look at how many types there are, their order and unique names, and for
 * version 6.0 also at the parameters of chosen types.
 */
#include "lanthorn/fileio/schema/schema.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "fileio/bodies/versioned_parser.h"

namespace lanthorn::test {
namespace {

TEST(SchemaTest, EachVersionDefinesItsTypesOnceAndInOrder) {
    struct Version {
        int major, minor, count;
        const char* eleventh;
        const char* last;
    };
    const Version versions[] = {
        {3, 0, 50, "DY_FCurve", "QEL_Extrapolation"},    {3, 50, 53, "DY_FCurve", "QEL_ShaderInstanceData"},
        {3, 60, 67, "DY_Fog", "QEL_ClusterInfo"},        {5, 0, 73, "DY_Fog", "QEL_Limit"},
        {6, 0, 84, "DY_Fog", "QEL_ActionClipContainer"},
    };
    for (const Version& version : versions) {
        SCOPED_TRACE(version.last);
        CdotQELTemplates schema;
        CreateSchemaTemplates(schema, version.major, version.minor);
        ASSERT_EQ(schema.GetCount(), version.count);
        EXPECT_EQ(schema.Item(10)->TypeName(), version.eleventh);
        EXPECT_EQ(schema.Item(version.count - 1)->TypeName(), version.last);
        EXPECT_EQ(schema.Find("DY_Mesh") != nullptr, version.major == 3);

        // The set drops repeated names, so its size equals the count just when no type is defined
        // twice.
        std::set<std::string_view> names;
        for (const CdotQELTemplate* definition : schema) names.insert(definition->TypeName());
        EXPECT_EQ(std::ssize(names), version.count);
    }
}

TEST(SchemaTest, OtherVersionsDefineNothing) {
    CdotQELTemplates schema;
    // One list takes all four calls, so a single type from any of them would show in the count.
    // INT_MAX would overflow in arithmetic that combines the two numbers.
    for (const auto& [major, minor] : {std::pair{3, 5}, {4, 0}, {1, 41}, {INT_MAX, 0}}) {
        CreateSchemaTemplates(schema, major, minor);
    }
    EXPECT_EQ(schema.GetCount(), 0);
}

TEST(SchemaTest, ParametersHaveTheirNamesTypesAndPlaces) {
    CdotQELTemplates schema;
    CreateSchemaTemplates(schema, 6, 0);
    EXPECT_EQ(Describe(schema.Find("QEL_StaticValues")->Params()), " active:0=0 param=\"\" value:8=0");
    EXPECT_EQ(schema.Find("DY_Model")->Params().GetCount(), 0);

    // The sixteen matrix entries fill places 17 to 32 without a gap.
    const std::tuple<const char*, const char*, int> places[] = {
        {"QEL_Transform", "dyscaling", 10},         {"QEL_Transform", "pcposx", 23},
        {"QEL_Transform", "nscloriz", 43},          {"DY_Texture2D", "projectionMatrix11", 17},
        {"DY_Texture2D", "projectionMatrix44", 32}, {"DY_Texture2D", "roughness", 40},
    };
    for (const auto& [type, name, index] : places)
        EXPECT_EQ(schema.Find(type)->Params().FindIndex(name), index) << name;

    // Comparing the whole list also fixes the number of parameters, fifteen, and their order.
    std::vector<int> words;
    for (const CdotQELParam* param : schema.Find("DY_Material")->Params())
        words.push_back(param->GetValue().SecondType());
    EXPECT_EQ(words, (std::vector{4, 4, 4, 4, 7, 4, 4, 4, 0, 0, 0, 6, 4, 4, 4}));
}

TEST(SchemaTest, SixtyTypesOfVersion6HaveTheGenericLayout) {
    CdotQELTemplates schema;
    CreateSchemaTemplates(schema, 6, 0);
    int generic = 0;
    // Each type that matches adds 1. The sum alone would not show one type losing the layout while
    // another gains it, so DY_Scene is also checked by name.
    for (const CdotQELTemplate* definition : schema) generic += HasGenericLayout(*definition);
    EXPECT_EQ(generic, 60);
    EXPECT_TRUE(HasGenericLayout(*schema.Find("DY_Scene")));
}

}  // namespace
}  // namespace lanthorn::test
