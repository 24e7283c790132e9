/*
 * Loads, edits and writes custom parameter sets, and compares the result with the text or with a
 * second load. A set holds a list of typed parameters; descriptors with limits and f-curves are
 * tied to them by parameter name. The tests therefore concentrate on duplicate and unknown names,
 * on renaming, and on removal. Other cases cover what each file version can store, how a value is
 * converted to its parameter's type, and the COLLADA form of a set.
 */
#include "lanthorn/scene/custom/custom_pset.h"

#include <gmock/gmock.h>

#include "lanthorn/scene/animation/fcurve.h"
#include "scene/test_scene.h"
#include "support/files.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::HasSubstr;
using testing::Not;

// The set declares three parameters, each as name, type and value. Descriptors hold minimum,
// maximum and capabilities. "size" has two of them, "count" has none, and "odd" is not a known
// propagation.
constexpr std::string_view kProps = R"(DY_Model MDL-m { QEL_CustomPSet Props { "odd" "kind" 3
    "size" "Floating Point Number" 2.5  "count" "Integer" 4  "label" "Text" "x"
    QEL_CustomParamInfo size { -1 9 5 } QEL_CustomParamInfo size { 0 0 0 } QEL_CustomParamInfo label { a z 1 } } })";

TinyVariant MinimumOf(const CSLVariantParameter& parameter) {
    TinyVariant value;
    EXPECT_EQ(parameter.GetInfo()->GetMinValue(&value), kOk);
    return value;
}

TEST(CustomPSet, LoadsParametersAndDescriptors) {
    TestScene scene(5, 0, kProps);
    CSLCustomPSet& set = *scene.Model("m").FindCustomPSet("Props");
    const auto parameters = set.GetParameterList();
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(scene.Model("m").ParameterFromName("Props.count"), parameters[1]);
    // The parameter "count" exists, but a curve type such as kRoll does not lead to it, whatever
    // name comes along.
    EXPECT_EQ(set.GetParameterForFCurve(EFCurveType::kRoll, "count"), nullptr);
    // Of the two descriptors for "size" the first is used, so the minimum is -1 and not 0.
    EXPECT_EQ(MinimumOf(*parameters[0]).AsDouble(), -1);
    EXPECT_EQ(parameters[0]->GetInfo()->GetCapabilities(), 5u);
    EXPECT_EQ(parameters[1]->GetInfo(), nullptr);
    EXPECT_EQ(MinimumOf(*parameters[2]).Text(), "a");

    // The rename must reach the descriptor too, because the name is all that ties them together in
    // the file. The unknown propagation is written as "NODE".
    parameters[2]->SetName("title");
    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr(R"(Props { "NODE", "kind", 3,)"));
    EXPECT_THAT(written, HasSubstr("QEL_CustomParamInfo title { a, z, 1, }"));
}

// "label" occurs both as a parameter and as a descriptor name, so its absence from the text proves
// that both are gone. Removing index 0 then leaves "count" alone, and the written count drops to
// 1.
TEST(CustomPSet, RemovesAParameterWithItsDescriptor) {
    TestScene scene(5, 0, kProps);
    CSLCustomPSet& set = *scene.Model("m").FindCustomPSet("Props");
    EXPECT_EQ(set.RemoveParameter(3), kBadArgument);
    EXPECT_EQ(set.RemoveParameter(-1), kBadArgument);
    EXPECT_EQ(set.RemoveParameter(2), kOk);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("label")));
    EXPECT_EQ(set.RemoveParameter(0), kOk);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"("kind", 1, "count","Integer",4,)"));
    set.ClearParameters();
    // An emptied set is still written, and loads again as a set with no parameters.
    EXPECT_EQ(TestScene(scene.Written()).Model("m").FindCustomPSet("Props")->GetParameterCount(), 0);
}

// Parameters p0 to p199 each get a descriptor with minimum i and a curve with value i at frame 0.
// A second p150 with value -1 makes 201 parameters. Two more curves follow: another one for p150,
// and one for a name that does not exist.
TEST(CustomPSet, LinksTheCurvesAndDescriptorsOfALongListAndFollowsARename) {
    constexpr int kCount = 200;
    std::string values;
    std::string children;
    for (int i = 0; i < kCount; ++i) {
        const std::string number = FormatInt(i);
        values += Join(" p", number, " Integer 0");
        children += Join(" QEL_CustomParamInfo p", number, " { ", number, " 0 0 }");
        children += Join(" DY_FCurve { m p", number, " LINEAR 1 1 1  0 ", number, " }");
    }
    TestScene scene(6, 0,
                    Join("DY_Model MDL-m { QEL_CustomPSet s { NODE kind 201", values, " p150 Integer -1", children,
                         " DY_FCurve { m p150 LINEAR 1 1 1  0 -2 } DY_FCurve { m lost LINEAR 1 1 1  0 -3 } } }"));
    CSLCustomPSet& set = *scene.Model("m").FindCustomPSet("s");
    const auto parameters = set.GetParameterList();
    // 202 curves are in the text, but the second one for p150 and the one for "lost" are not
    // connected.
    EXPECT_EQ(set.GetFCurveCount(), kCount);
    set.EvaluateFCurves(0);
    for (int i = 0; i < kCount; ++i) {
        // For p150 this gives 150, not the -2 of its second curve.
        EXPECT_EQ(parameters[i]->GetFloatValue(), i);
        EXPECT_EQ(MinimumOf(*parameters[i]).AsInt(), i);
    }
    EXPECT_EQ(parameters[kCount]->GetFloatValue(), -1) << "the first of a name wins";

    parameters[7]->SetName("seven");
    EXPECT_EQ(set.ParameterFromName("seven"), parameters[7]);
    EXPECT_EQ(set.ParameterFromName("p7"), nullptr);
    // The curve is found under the new name after a reload, so the rename also reached the name
    // that the curve stores in the file.
    EXPECT_NE(TestScene(scene.Written()).Model("m").FindCustomPSet("s")->FindParameterFCurve("seven"), nullptr);
}

TEST(CustomPSet, HasATypeAndDescriptorsWhereTheVersionDoes) {
    const struct {
        int major, minor;
        const char* written;
    } cases[] = {
        {3, 0, R"(s { "BRANCH", 1, "n","Integer",4, })"},
        {3, 60, R"(s { "BRANCH", 1, "n","Integer",4, QEL_CustomParamInfo n { 4, 9, 0, } })"},
        {5, 0, R"(s { "BRANCH", "kind", 1, "n","Integer",4, QEL_CustomParamInfo n { 4, 9, 0, } })"},
    };
    for (const auto& [major, minor, written] : cases) {
        SCOPED_TRACE(written);
        TestScene scene(major, minor);
        CSLCustomPSet& set = *scene.Root()->AddModel()->AddCustomPSet();
        set.SetName("s");
        set.SetPropagation(CSLCustomPSet::EPropagationType::kBranch);
        EXPECT_EQ(set.SetType("kind"), major == 5);
        CSLVariantParameter& parameter = *set.AddParameter();
        parameter.SetName("n");
        parameter.SetValue(TinyVariant::Int(4));
        // In 3.0 no descriptor can be made, so null is an expected result here.
        if (CSLQELCustomParamInfo* info = set.CreateCustomParamInfo(0)) {
            EXPECT_EQ(info->SetMaxValue(TinyVariant::Int(9)), kOk);
            // A limit must have the type of its parameter, so a float is refused for an integer.
            // The written minimum stays at 4, which is also the parameter's value.
            EXPECT_EQ(info->SetMinValue(TinyVariant::Float(1)), kBadArgument);
        }
        // Null either way: in 3.0 for the version, later because the parameter already has a
        // descriptor. Index 1 in the next call lies past the only parameter.
        EXPECT_EQ(set.CreateCustomParamInfo(0), nullptr);
        EXPECT_EQ(set.CreateCustomParamInfo(1), nullptr);
        EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(written));

        const TestScene reread(scene.Written());
        EXPECT_EQ(reread.Root()->GetChildrenList()[0]->ParameterFromName("s.n")->GetFloatValue(), 4);
    }
}

// Limits of these types are refused even when they match the parameter's type. The descriptors
// exist all the same, and the scene must load again from both text and binary. The pointer
// parameter is left without a name on purpose, while the others are called "2" and "3".
TEST(CustomPSet, ReadsBackDescriptorsOfValuesThatFilesCannotHold) {
    TestScene scene(6, 0);
    CSLCustomPSet& set = *scene.Root()->AddModel()->AddCustomPSet();
    for (const EVariantType type : {EVariantType::kPointer, EVariantType::kUShort, EVariantType::kIntArray}) {
        CSLVariantParameter& parameter = *set.AddParameter();
        parameter.SetValue(TinyVariant(type));
        if (type != EVariantType::kPointer) parameter.SetName(FormatInt(set.GetParameterCount()));
        EXPECT_EQ(set.CreateCustomParamInfo(set.GetParameterCount() - 1)->SetMinValue(TinyVariant(type)), kBadArgument);
    }
    EXPECT_NO_THROW(TestScene(scene.Written()));
    EXPECT_NO_THROW(TestScene(scene.Written(EFileFormat::kBinary)));
}

// Setting a float converts it to the type that the parameter already has. Fractions are cut
// towards zero, so -2.7 becomes -2. Small types wrap: 200 in a signed byte is 200 - 256 = -56, and
// 257.9 in an unsigned one is 257 - 256 = 1. A string reads as 0.
TEST(VariantParameter, KeepsItsTypeWhenACurveDrivesIt) {
    using enum EVariantType;
    const struct {
        EVariantType type;
        float set, read;
    } cases[] = {{kBool, 2.7f, 2},   {kByte, 200, -56},     {kUByte, 257.9f, 1}, {kUInt, 3e9f, 3e9f},
                 {kLong, -2.7f, -2}, {kDouble, 2.7f, 2.7f}, {kString, 5, 0}};
    CdotQELTemplate source;
    // The parameter works on entry 0 of the template's list, so that entry has to exist first.
    source.Params().Add(CdotQELParam::Create());
    CSLVariantParameter parameter(&source, 0);
    for (const auto& [type, set, read] : cases) {
        parameter.SetValue(TinyVariant(type));
        parameter.SetFloatValue(set);
        EXPECT_EQ(parameter.GetValue().Type(), type);
        EXPECT_EQ(parameter.GetFloatValue(), read) << static_cast<int>(type);
    }
}

TEST(CustomPSet, ReadsACOLLADAElementAndWritesItsContentOnce) {
    const test::ScratchFolder folder;
    CSLScene scene;
    ASSERT_EQ(scene.Open(folder.Write("in.dae", R"(<?xml version="1.0"?><COLLADA version="1.4.1">
        <QEL_CustomPSet name="Props"><propagation>INHERITED</propagation><type>kind</type>
            <QEL_Parameter id="size" type="Floating Point Number" value="2.5"/>
            <QEL_Parameter id="label" type="Text" value="x"/>
            <QEL_Parameter id="odd" type="Matrix" value="7"/>
            <QEL_ParameterInfo url="#size" MinValue="-0.5" MaxValue="9" Capabilities="4294967295"/>
            <QEL_ParameterInfo url="#lost" MinValue="1"/><QEL_ParameterInfo/>
        </QEL_CustomPSet></COLLADA>)")),
              kOk);
    // The set is built directly on the element found in the parsed file, without a model around
    // it, so the test calls Synchronize itself before writing.
    CSLCustomPSet set(&scene, nullptr, scene.Parser()->Roots().Item(0)->GetChildren().Find("QEL_CustomPSet"));

    EXPECT_EQ(set.GetPropagation(), CSLCustomPSet::EPropagationType::kInherited);
    // The parameter with the unknown type "Matrix" is kept in the list, but is written as a
    // Boolean with value 0.
    ASSERT_EQ(set.GetParameterCount(), 3);
    EXPECT_EQ(MinimumOf(*set.GetParameterList()[0]).Type(), EVariantType::kFloat);
    set.ParameterFromName("size")->SetFloatValue(3);
    ASSERT_EQ(set.Synchronize(), kOk);
    ASSERT_EQ(scene.Write(folder.Path("out.dae")), kOk);
    // The content appears once, with the changed size of 3. The descriptor for "lost" and the one
    // without a url are gone. Capabilities of 4294967295 have all 32 bits set, which prints as -1
    // when signed.
    EXPECT_THAT(Squeezed(test::ReadFile(folder.Path("out.dae"))),
                HasSubstr(R"(<QEL_CustomPSet name="Props"> <propagation>INHERITED</propagation> <type>kind</type> )"
                          R"(<QEL_Parameter id="size" type="Floating Point Number" value="3"/> )"
                          R"(<QEL_Parameter id="label" type="Text" value="x"/> )"
                          R"(<QEL_Parameter id="odd" type="Boolean" value="0"/> )"
                          R"(<QEL_ParameterInfo url="#size" MinValue="-0.5" MaxValue="9" )"
                          R"(Capabilities="-1"/> </QEL_CustomPSet>)"));
}

}  // namespace
}  // namespace lanthorn
