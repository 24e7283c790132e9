/*
 * Feeds text bodies to a parser and checks the tree they give, the messages on the way and the
 * text written back from it. Values are read as the definition of a type asks, and children follow
 * them. Text that does not fit is skipped with a message, kept raw under an unknown type, or makes
 * the read fail and costs the root at hand. ReadBody starts a new list of messages but appends to
 * the roots, which is why loops clear the roots between cases.
 */
#include <gmock/gmock.h>

#include "lanthorn/base/status.h"
#include "support/recording_parser.h"
#include "support/trace_capture.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TemplateIO : public testing::Test {
protected:
    // The messages of one failed read in their exact order, framed by two lines of dashes. Just
    // one template is named, whatever the depth at which the damage lies.
    std::vector<std::string> ErrorBlock(const char* type, const char* instance) const {
        const std::string dashes = "0: " + std::string(73, '-');
        return {dashes,
                "0: Error reading template.",
                Join("1: Template type: ", type),
                Join("1: Instance name: ", instance),
                "1: Error in scene: " + parser.PaddedName(),
                dashes};
    }

    TraceCapture trace;
    RecordingParser parser;
};

// Nested(2) gives "DY_Model { DY_Model { } } ".
std::string Nested(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "DY_Model { ";
    for (int i = 0; i < depth; ++i) body += "} ";
    return body;
}

TEST_F(TemplateIO, LooseTextIsReadAndWrittenInTheStandardLayout) {
    int hookCalls = 0;
    parser.SetTemplateHook([&](CQELParser&) { ++hookCalls; });
    // Commas, semicolons and line ends all separate, a type name may stand in quotes, and a brace
    // inside a string does not close anything.
    ASSERT_EQ(parser.ReadBody("DY_Model a { DY_Instance {\r\n\"}\" }\n\"DY_Null\" b { } };DY_Ambience,{ .5;1,-2 }"),
              kOk);
    EXPECT_EQ(parser.GetError(), kOk);
    // Once for each template, children included: DY_Model, DY_Instance, DY_Null and DY_Ambience.
    EXPECT_EQ(hookCalls, 4);
    EXPECT_THAT(parser.messages, IsEmpty());
    EXPECT_EQ(trace.Text(), "");

    const CdotQELTemplate* model = parser.Roots().Item(0);
    EXPECT_EQ(model->GetChildren().Item(1)->GetParent(), model);
    EXPECT_EQ(parser.Roots().Item(1)->Params().Value("blue").AsFloat(), -2);

    // Its instance name was never set, and it is written with two blanks before the brace;
    // DY_Ambience, which was read without a name, gets one.
    parser.Roots().Add(std::make_unique<CdotQELTemplate>("NeverNamed"));
    EXPECT_EQ(parser.WrittenBody(),
              "DY_Model a { \n\tDY_Instance { \n\t\t\"}\", \n\t}\n\n\tDY_Null b { \n\t}\n\n}\n\n"
              "DY_Ambience { \n\t0.500000, \n\t1.000000, \n\t-2.000000, \n}\n\n"
              "NeverNamed  { \n}\n\n");
}

TEST_F(TemplateIO, InstanceNamesAreQuotedOnlyWhereTheyMustBe) {
    // A quote, backslash or brace further inside a name stays bare. A blank or comma within it, or
    // a brace or quote at its front, calls for quotes, and then a quote in the name gets a
    // backslash.
    const std::pair<const char*, const char*> cases[] = {
        {"a\"b\\c{", "a\"b\\c{"}, {"my cube", "\"my cube\""}, {"a,b", "\"a,b\""}, {"{", "\"{\""},
        {"}", "\"}\""},           {"\"q", R"("\"q")"},
    };
    for (const auto& [name, written] : cases) {
        const std::string body = Join("DY_Null ", written, " { \n}\n\n");
        parser.Roots().Clear();
        ASSERT_EQ(parser.ReadBody(body), kOk) << name;
        EXPECT_EQ(parser.Roots().Item(0)->InstanceName().View(), name);
        EXPECT_EQ(parser.WrittenBody(), body);
    }
}

TEST_F(TemplateIO, AnUnknownTypeKeepsItsBodyAsText) {
    // Braces in strings and in pairs must not end the body early, and 140000 characters make it
    // longer than a block of 131072.
    const std::string raw = "\t1, In { \"{\" \"}\" }\n" + std::string(140000, 'x');
    ASSERT_EQ(parser.ReadBody("DY_Model { 3D_Thing t {\n" + raw + "} DY_Null { } }"), kOk);
    EXPECT_THAT(parser.messages, ElementsAre("1: PLX - Unsupported template (3D_Thing)"));
    EXPECT_TRUE(parser.Roots().Item(0)->GetChildren().Item(0)->IsRawText());
    ASSERT_EQ(parser.UnsupportedTemplates().GetCount(), 1);
    EXPECT_TRUE(parser.UnsupportedTemplates().Find("3D_Thing")->Params().Value("Unknown").Text() == raw);
    EXPECT_TRUE(parser.WrittenBody() == "DY_Model { \n\t3D_Thing t { \n" + raw + "\t}\n\n\tDY_Null { \n\t}\n\n}\n\n");

    ASSERT_EQ(parser.ReadBody("DY_Null { }"), kOk);
    // The list of unsupported templates starts afresh with each read, unlike the roots.
    EXPECT_EQ(parser.UnsupportedTemplates().GetCount(), 0);
    EXPECT_EQ(parser.Roots().GetCount(), 2) << "a second read appends";
}

TEST_F(TemplateIO, ExtraDefinitionsComeAfterTheSchema) {
    // DY_Null is in the schema too, and that definition wins: the root below has no parameters,
    // while Mine gets its n from here.
    for (const char* type : {"Mine", "DY_Null"}) {
        parser.ExtraDefinitions().Add(std::make_unique<CdotQELTemplate>(type))->Params().Add("n", TinyVariant::Int(0));
    }
    ASSERT_EQ(parser.ReadBody("Mine { 7 } DY_Null { }"), kOk);
    EXPECT_EQ(parser.Roots().Item(0)->Params().Value("n").AsInt(), 7);
    EXPECT_EQ(parser.Roots().Item(1)->Params().GetCount(), 0);
}

TEST_F(TemplateIO, UnreadValuesSwallowNeitherChildrenNorTheBrace) {
    // Each text stands once where a child could begin and once behind the last value of DY_Angle.
    // A type name in quotes is a value and not a child, and a group in braces is skipped as a
    // whole.
    for (const char* unread : {"1", "1.5 -2 nan", "\"DY_Null\", \"\" \"}\"", "low,high,3,", "{ a { } }"}) {
        SCOPED_TRACE(unread);
        parser.Roots().Clear();
        ASSERT_EQ(parser.ReadBody(Join("DY_Model { ", unread, " DY_Null { } } DY_Angle { 1 ", unread, " }")), kOk);
        EXPECT_THAT(parser.messages, ElementsAre("1: PLX - Skipped unread values (DY_Model)",
                                                 "1: PLX - Skipped unread values (DY_Angle)"));
        EXPECT_EQ(parser.WrittenBody(), "DY_Model { \n\tDY_Null { \n\t}\n\n}\n\nDY_Angle { \n\t1, \n}\n\n");
    }
    // With no brace behind it, the first word counts as an unsupported type and is dropped. The
    // first closing brace still ends DY_Model, so the second is left over at the top level and
    // skipped there.
    for (const char* words : {"a", "a b", "a b c d"}) {
        parser.Roots().Clear();
        ASSERT_EQ(parser.ReadBody(Join("DY_Model { ", words, " } } DY_Null { }")), kOk) << words;
        EXPECT_THAT(parser.messages,
                    ElementsAre("1: PLX - Unsupported template (a)", "1: PLX - Skipped unread values (top level)"));
        EXPECT_EQ(parser.WrittenBody(), "DY_Model { \n}\n\nDY_Null { \n}\n\n") << words;
    }
}

TEST_F(TemplateIO, TheInnermostDamagedTemplateIsReportedAndItsRootDropped) {
    // In turn: a third value missing before the brace, text that ends among the values, a root
    // left open behind a complete child, a type without its opening brace, and a type name alone.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"DY_Model m { DY_Ambience a { 1, 2, } }", "DY_Ambience", "a"},
        {"DY_Model m { DY_Ambience a { 1, 2", "DY_Ambience", "a"},
        {"DY_Model m { DY_Null n { }", "DY_Model", "m"},
        {"DY_Model m { DY_Null } }", "DY_Null", ""},
        {"DY_Model", "DY_Model", ""},
    };
    for (const auto& [body, type, instance] : cases) {
        SCOPED_TRACE(body);
        parser.Roots().Clear();
        EXPECT_EQ(parser.ReadBody(Join("DY_Null { } ", body)), kBadTemplate);
        EXPECT_EQ(parser.GetError(), kBadTemplate);
        EXPECT_EQ(parser.messages, ErrorBlock(type, instance));
        // The DY_Null in front is complete and stays; the damaged root goes with all its children.
        EXPECT_EQ(parser.Roots().GetTotalCount(), 1);
    }
    EXPECT_THAT(trace.Text(), testing::StartsWith("ERROR : CQELParser::ReadGenericParameters\nERROR : GetNextByte\n"));

    EXPECT_EQ(parser.ReadBody("Unknown u { { }"), kBadTemplate);
    // A superset, since an unknown type may bring messages of its own besides the error block.
    EXPECT_THAT(parser.messages, testing::IsSupersetOf(ErrorBlock("Unknown", "u")));
    EXPECT_EQ(parser.ReadBody("DY_Model m { { "), kBadTemplate);
}

TEST_F(TemplateIO, AReadStartsWithoutAnError) {
    parser.OpenBody("DY_Null { }");
    // Set after the open, so only Read itself can clear the old error.
    parser.SetError(kBadToken);
    EXPECT_EQ(parser.Read(), kOk);
    EXPECT_EQ(parser.GetError(), kOk);
    EXPECT_EQ(parser.Roots().GetCount(), 1);
}

TEST_F(TemplateIO, NestingIsSafeUpToTheLimitAndRefusedBeyond) {
    EXPECT_EQ(parser.ReadBody(Nested(kMaxNestingDepth + 1)), kBadTemplate);
    EXPECT_THAT(parser.messages, testing::Contains("1: PLX - Templates are nested more than 1000 deep"));
    ASSERT_EQ(parser.ReadBody(Nested(kMaxNestingDepth)), kOk);
    // The refused read before left nothing behind, or the count would be higher.
    EXPECT_EQ(parser.Roots().GetTotalCount(), kMaxNestingDepth);
    EXPECT_EQ(parser.Save(parser.folder.Path("deep.qel")), kOk);

    auto deeper = std::make_unique<CdotQELTemplate>("DY_Model");
    // Putting a clone of the deepest allowed tree under a new root makes one level too many
    // without any reading, so the writer has to check the depth for itself.
    deeper->GetChildren().Add(parser.Roots().Item(0)->Clone());
    parser.Roots().Add(std::move(deeper));
    EXPECT_EQ(parser.Save(parser.folder.Path("deep.qel")), kBadTemplate);
}

TEST(TemplatesThatWereRead, OutliveTheirParserAndChangeAsAnyOther) {
    std::vector<std::unique_ptr<CdotQELTemplate>> kept;
    {
        RecordingParser parser;
        std::string transform = "QEL_Transform { 1,2,3,0,0,0,\"XYZ\",1,1,1,0,";
        // With the 11 values above this makes 44 parameters, enough for the check for more than 40
        // below.
        for (int i = 0; i < 33; ++i) transform += "0,";
        ASSERT_EQ(parser.ReadBody("DY_Model a { " + transform + " } } DY_Ambience { .5, 1, -2 } DY_Model b { }"), kOk);
        ASSERT_EQ(parser.Roots().GetCount(), 3);
        // Takes the roots over from the parser, which ends at the next brace.
        kept = parser.Roots().RemoveAll();
    }
    // Parameters made one by one, and in blocks large and small, end in any order after the read.
    CdotQELTemplate& transform = *kept[0]->GetChildren().Item(0);
    ASSERT_GT(transform.Params().GetCount(), 40);
    // Takes out the value 1, so the parameter with 2 moves up to index 0.
    const std::unique_ptr<CdotQELParam> x = transform.Params().Remove(0);
    transform.Params().Add("extra", TinyVariant::Int(7));
    kept[1]->Params().Add("extra", TinyVariant::Int(8), 0);
    kept[2]->GetChildren().Add(kept[0]->GetChildren().Remove(0));
    // Destroys the first two roots, among them the transform's former parent. The transform has
    // moved to the third, which is now kept[0].
    kept.erase(kept.begin(), kept.begin() + 2);

    EXPECT_EQ(x->GetValue().AsFloat(), 1);
    const CdotQELParams& moved = kept[0]->GetChildren().Item(0)->Params();
    EXPECT_EQ(moved.Value(0).AsFloat(), 2);
    EXPECT_EQ(moved.Value("extra").AsInt(), 7);
}

}  // namespace
}  // namespace lanthorn::test
