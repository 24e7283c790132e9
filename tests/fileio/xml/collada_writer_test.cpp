/*
 * Tests the writer callbacks that turn a template tree into COLLADA text, together with the parser
 * that calls them. A test builds a tree under Document's root, gives templates a start and perhaps
 * an end callback, and compares what Document::Write returns, down to tabs and line ends. Where
 * the exact text matters less, the output is checked for well-formed XML or read back into a
 * second Document. Callbacks return a status, and a refusal ends up as the result of the parser's
 * Write.
 */
#include "lanthorn/fileio/xml/collada_writer.h"

#include <bit>
#include <cfloat>
#include <cmath>

#include "document.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

using testing::HasSubstr;
using enum EVariantType;

// Adds a template that is not an element, so that the given callback alone decides how it is
// written. The instance name holds an & to show escaping wherever a writer puts it into an
// attribute. The root owns the template, so the reference lasts as long as the document.
CdotQELTemplate& AddPlain(Document& document, TextView typeName, TemplateWriter writer) {
    auto* added = document.Root().GetChildren().Add(std::make_unique<CdotQELTemplate>(typeName));
    added->SetWriteCallback(writer);
    added->SetInstanceName("a&b");
    return *added;
}

TEST(COLLADAWriter, LaysOutElements) {
    Document document;
    CCOLLADATemplate& root = document.Root();
    CCOLLADATemplate& input = *root.AddChild("input");
    // An empty element writes its attributes, in the order they were added rather than sorted, and
    // drops its parameters, which is why "left out" does not appear.
    input.SetWriteStyle(EWriteStyle::kEmptyElement);
    input.AddAttribute("b", "1");
    input.AddAttribute("a", "2");
    input.AddParameter(nullptr, "left out");

    CCOLLADATemplate& values = *root.AddChild("values");
    TinyVariant truths(kBoolArray);
    truths.Resize(2);
    // Truth values in an array are stored as 16-bit integers. Only the second is set, so "false
    // true" also shows that Resize starts them at zero.
    truths.Elements<std::int16_t>()[1] = 1;
    values.AddParameter(nullptr, truths);
    values.AddParameter(nullptr, kInt, -3);
    values.AddFloatParameter(nullptr, 1.5f);
    // Inside an element a double gives no digits, only the space that separates it from the value
    // before, hence "1.5 " ahead of the closing tag.
    values.AddParameter(nullptr, kDouble, 2);
    // The 2 is the number of values per line, so three floats take two lines. The int array stays
    // on one line, and an empty array still writes its line break.
    root.AddChild("f")->AddParameter(nullptr, TinyVariant::FloatArray(std::array{1.f, 2.f, 3.f}, 2));
    root.AddChild("p")->AddParameter(nullptr, TinyVariant::IntArray(std::array{4, 5}));
    root.AddChild("v")->AddParameter(nullptr, kIntArray);

    EXPECT_EQ(document.Write(),
              "<root>\n"
              "\t<input b=\"1\" a=\"2\"/>\n"
              "\t<values>false true -3 1.5 </values>\n"
              "\t<f>\n\t\t1 2 \n\t\t3\n\t</f>\n"
              "\t<p>4 5\n\t</p>\n"
              "\t<v>\n\t</v>\n"
              "</root>\n");
}

TEST(COLLADAWriter, SpellsNumbersAndTruthsAsTheSchemaDoesAndReadsThemBackExactly) {
    // Covers the edges of float: negative zero, the largest values, the smallest subnormal, the
    // infinities and NaN. The smallest is written as 1e-45, the shortest text that reads back as
    // the same float.
    const std::array<float, 9> floats = {1.33227e-17f, 1.71143e-6f, -0.0f,     FLT_MAX, -FLT_MAX,
                                         FLT_TRUE_MIN, INFINITY,    -INFINITY, NAN};
    Document document;
    CCOLLADATemplate& root = document.Root();
    root.AddChild("float_array")->AddParameter(nullptr, TinyVariant::FloatArray(floats));
    root.AddChild("float")->AddFloatParameter(nullptr, 0.1f);
    root.AddChild("bool")->AddParameter(nullptr, TinyVariant::Bool(true));
    TinyVariant truths(kBoolArray);
    truths.Resize(2);
    truths.Elements<std::int16_t>()[0] = 1;
    root.AddChild("bool2")->AddParameter(nullptr, truths);
    // The same values as parameters of a product are spelt differently: TRUE and FALSE in capitals
    // with a space after each, where elements use lower case.
    CdotQELParams& product = AddPlain(document, "P", WriteTemplateAsCOLLADA).Params();
    product.Add("on", TinyVariant::Bool(true));
    product.Add("flags", truths);
    product.Add("far", TinyVariant::Float(1.71143e-6f));

    const std::string written = document.Write();
    EXPECT_THAT(written, HasSubstr("<float_array>1.33227e-17 1.71143e-06 -0 3.4028235e+38 -3.4028235e+38 1e-45 "
                                   "INF -INF NaN\n\t</float_array>"));
    EXPECT_THAT(written, HasSubstr("<float>0.1</float>\n\t<bool>true</bool>\n\t<bool2>true false</bool2>"));
    EXPECT_THAT(written, HasSubstr("<qel_param sid=\"on\">TRUE </qel_param>\n"
                                   "\t\t\t<qel_param sid=\"flags\">TRUE FALSE </qel_param>\n"
                                   "\t\t\t<qel_param sid=\"far\">1.71143e-06</qel_param>"));

    Document again;
    ASSERT_EQ(again.Read(written), kOk);
    const std::span<const float> read = again.Root().Child("float_array")->Value().Elements<float>();
    // Stops the test on a wrong count, since the loop below indexes both sequences by the same i.
    ASSERT_EQ(read.size(), floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compares bits because == would take -0 for 0. NaN equals nothing, itself included, so it
        // gets a check of its own.
        EXPECT_TRUE(std::isnan(floats[i])
                        ? std::isnan(read[i])
                        : std::bit_cast<std::uint32_t>(read[i]) == std::bit_cast<std::uint32_t>(floats[i]))
            << i << ": " << read[i];
    }
    EXPECT_TRUE(again.Root().Child("bool")->Value().AsBool());
}

TEST(COLLADAWriter, LaysOutTheToolkitsOwnTemplates) {
    Document document;
    CdotQELParams& product = AddPlain(document, "P", WriteTemplateAsCOLLADA).Params();
    product.Add("text", TinyVariant::String("<x>"));
    product.Add("double", TinyVariant::Number(kDouble, 0.25));
    // One 1 followed by seven zeros. With no line length given, the product writer breaks after
    // every third value, giving lines of 3, 3 and 2.
    product.Add("list", TinyVariant::FloatArray(std::array<float, 8>{1}));

    // In a custom set, propagation and type become child elements, even when empty, and the other
    // parameters become QEL_Parameter entries whose type label follows the type of the value. A
    // bool is written as 1 here, not TRUE, and an int array leaves both type and value empty.
    CdotQELParams& set = AddPlain(document, "QEL_CustomPSet", WriteCOLLADACustomPSet).Params();
    set.Add("propagation", TinyVariant::String("NODE"));
    set.Add("type", TinyVariant::String(""));
    set.Add("on", TinyVariant::Bool(true));
    set.Add("small", TinyVariant::Number(kUByte, 200));
    set.Add("long", TinyVariant::Number(kLong, -7));
    set.Add("real", TinyVariant::Float(2));
    set.Add("say", TinyVariant::String("\"hi\""));
    set.Add("odd", TinyVariant(kIntArray));

    // Parameters become attributes after the url made from the instance name. This writer adds
    // neither indent nor line break, so the next element follows on the same line.
    CdotQELParams& info = AddPlain(document, "QEL_CustomParamInfo", WriteCOLLADAParameterInfo).Params();
    info.Add("MinValue", TinyVariant::Float(-1));
    info.Add("Capabilities", TinyVariant::Number(kULong, 3));
    AddPlain(document, "curve", WriteCOLLADAInstanceAnimation);
    // The callback silences only the template itself; its child is still written, at the same
    // depth as usual.
    CCOLLADATemplate::Create(AddPlain(document, "silent", WriteCOLLADANothing), "child");

    EXPECT_EQ(document.Write(),
              "<root>\n"
              "\t\t<P>\n"
              "\t\t\t<qel_param sid=\"text\">\"&lt;x&gt;\" </qel_param>\n"
              "\t\t\t<qel_param sid=\"double\">0.25 </qel_param>\n"
              "\t\t\t<qel_param sid=\"list\">\n\t1 0 0 \n\t0 0 0 \n"
              "\t0 0</qel_param>\n"
              "\t\t</P>\n"
              "\t\t<QEL_CustomPSet name=\"a&amp;b\">\n"
              "\t\t\t<propagation>NODE</propagation>\n"
              "\t\t\t<type></type>\n"
              "\t\t\t<QEL_Parameter id=\"on\" type=\"Boolean\" value=\"1\"/>\n"
              "\t\t\t<QEL_Parameter id=\"small\" type=\"Small Integer Number\" value=\"200\"/>\n"
              "\t\t\t<QEL_Parameter id=\"long\" type=\"Integer\" value=\"-7\"/>\n"
              "\t\t\t<QEL_Parameter id=\"real\" type=\"Floating Point Number\" value=\"2\"/>\n"
              "\t\t\t<QEL_Parameter id=\"say\" type=\"Text\" value=\"&quot;hi&quot;\"/>\n"
              "\t\t\t<QEL_Parameter id=\"odd\" type=\"\" value=\"\"/>\n"
              "\t\t</QEL_CustomPSet>\n"
              "<QEL_ParameterInfo url=\"#a&amp;b\" MinValue=\"-1\" Capabilities=\"3\"/>"
              "\t<instance_animation url=\"#a&amp;b\"/>\n"
              "\t\t<child></child>\n"
              "</root>\n");
}

TEST(COLLADAWriter, LeavesOutSkippedSubtreesUntilTheListIsCleared) {
    Document document;
    ASSERT_EQ(document.Read("<r><X><inner/></X><extra><technique profile='X'/></extra><extra/><kept id='X'/>"
                            "<Y n='1'/><Y n='2'/></r>"),
              kOk);
    // The name X is met in four ways: as a type name, as the profile of a technique inside an
    // extra, as an instance name and as an id. The first three leave the subtree out, while the
    // kept element with that id stays.
    AddPlain(document, "QEL_CustomPSet", WriteCOLLADACustomPSet).SetInstanceName("X");
    document.parser.AddSkippedTemplate("X");
    // Skips this one object rather than a name, so the second Y, of the same type, is still
    // written.
    document.parser.AddSkippedTemplate(*document.Root().Child("Y"));
    EXPECT_EQ(document.Write(), "<r>\n\t<extra></extra>\n\t<kept id=\"X\"></kept>\n\t<Y n=\"2\"></Y>\n</r>\n");
    document.parser.ClearSkippedTemplates();
    // Seven is the X, two extras, kept, two Ys and the custom set, so clearing brings back both
    // the named and the single skips.
    EXPECT_EQ(XPathText(document.Write(), "count(/r/*)"), "7");
}

TEST(COLLADAWriter, AnyCallbacksGiveBalancedXMLAndNoDotQELText) {
    Document document;
    const TemplateWriter writers[] = {nullptr,
                                      WriteTemplateGeneric,
                                      document.parser.FindDefinition("DY_FCurve")->GetWriteCallback(),
                                      WriteCOLLADAElement,
                                      WriteCOLLADAElementEnd,
                                      WriteCOLLADAElementAndEnd,
                                      WriteTemplateAsCOLLADA,
                                      WriteTemplateAsCOLLADAEnd,
                                      WriteCOLLADACustomPSet,
                                      WriteCOLLADAParameterInfo,
                                      WriteCOLLADAInstanceAnimation,
                                      WriteCOLLADATransform,
                                      WriteCOLLADANothing};
    // Tries all 169 pairs of 13 start and end callbacks on a plain template, an empty element and
    // a parent with a child. Pairs that do not belong together, such as an end writer used as
    // start, must still not leave a tag open or close one twice.
    for (const TemplateWriter start : writers) {
        for (const TemplateWriter end : writers) {
            CCOLLADATemplate* empty = document.Root().AddChild("empty");
            CCOLLADATemplate* parent = document.Root().AddChild("parent");
            empty->SetWriteStyle(EWriteStyle::kEmptyElement);
            parent->AddChild("child");
            for (CdotQELTemplate* subject :
                 std::array<CdotQELTemplate*, 3>{&AddPlain(document, "plain", start), empty, parent}) {
                // Some writers produce a url attribute themselves, so a parameter of that name
                // would repeat the attribute, which XML forbids, unless the writer prevents it.
                subject->Params().Add("url", TinyVariant::Int(1));
                subject->SetWriteCallback(start);
                subject->SetWriteEndCallback(end);
            }
        }
    }
    const std::string text = document.Write();
    EXPECT_EQ(XMLProblems(text), "");
    // Matches any one of the three characters, not the sequence, so a single brace or comma
    // anywhere in the output fails the test.
    EXPECT_EQ(text.find_first_of("{,}"), std::string::npos);
}

TEST(COLLADAWriter, CallsAnApplicationsOwnCallbacks) {
    Document document;
    CdotQELTemplate& own = AddPlain(
        document, "own", [](CQELParser& parser, CdotQELTemplate&, int) { return parser.WriteString("<mine>"); });
    own.SetWriteEndCallback([](CQELParser& parser, CdotQELTemplate&, int) { return parser.WriteString("</mine>"); });
    CCOLLADATemplate::Create(own, "child");
    // Text from an application's callback goes out exactly as given, without indent or line break,
    // while the child between the two calls keeps its usual layout.
    EXPECT_EQ(document.Write(), "<root>\n<mine>\t\t<child></child>\n</mine></root>\n");

    own.SetWriteCallback([](CQELParser&, CdotQELTemplate&, int) { return kRefused; });
    // Opens a file and writes through the parser directly, because the status is wanted here and
    // Document::Write gives the text.
    ASSERT_EQ(document.parser.Open(document.folder.Path("refused.dae")), kOk);
    EXPECT_EQ(document.parser.Write(), kRefused);
}

TEST(COLLADAWriter, AnyBytesGiveWellFormedXML) {
    // Holds names XML does not allow, such as one starting with a digit, and byte sequences that
    // are not valid UTF-8 or not permitted as XML characters. Each serves as type name, attribute
    // name, instance name, parameter name and value.
    std::vector<std::string> texts = {"",    "]]>",      "a:b",          "xmlns:",       "xml:a:b",          ":",
                                      "1st", "\xC0\x80", "\xED\xA0\x80", "\xEF\xBF\xBF", "\xF4\x90\x80\x80", "\xE2\x82",
                                      "🦉"};
    // Adds every single byte, zero included; the constructor taking a count keeps a zero byte that
    // a C string would end at.
    for (int byte = 0; byte < 256; ++byte) texts.emplace_back(1, static_cast<char>(byte));

    Document document;
    CCOLLADATemplate& holder = *document.Root().AddChild("attributes");
    for (const std::string& text : texts) {
        // All texts go on one element, so different texts that are cleaned to the same name must
        // not end up as a repeated attribute.
        holder.AddAttribute(text, text);
        document.Root().AddChild(text)->AddParameter(nullptr, text);
        document.Root().AddChild("raw")->AddMarkupParameter(nullptr, text);
        for (const TemplateWriter writer : {WriteTemplateAsCOLLADA, WriteCOLLADACustomPSet, WriteCOLLADAParameterInfo,
                                            WriteCOLLADAInstanceAnimation}) {
            CdotQELTemplate& product = AddPlain(document, text, writer);
            product.SetInstanceName(text);
            // Three parameters of one name test the writers that turn parameters into attributes,
            // where a repeated name would break the XML.
            for (int i = 0; i < 3; ++i) product.Params().Add(text, TinyVariant::String(text));
        }
    }
    const std::string written = document.Write();
    EXPECT_EQ(XMLProblems(written), "");
    EXPECT_EQ(Document().Read(written), kOk);
    // The é comes from the single byte 0xE9, which is not UTF-8 on its own; it is taken as Latin-1
    // and written as a proper character in both name and text.
    EXPECT_THAT(written, HasSubstr("<é>é</é>")) << "a stray byte is Latin-1";
}

TEST(COLLADAWriter, MarkupIsWrittenRawOnlyWhenItIsWellFormed) {
    Document document;
    // Binds the prefix t, so t:good keeps its colon, while the unbound u:bad is written as u_bad.
    document.Root().AddAttribute("xmlns:t", "urn:tool");
    document.Root().AddChild("t:good")->AddMarkupParameter("content", "<code>a &lt; b</code>");
    // Set between content tags these two would pair up and look balanced, so the markup has to be
    // judged on its own. As it fails, it is escaped and written as ordinary text.
    document.Root().AddChild("u:bad")->AddMarkupParameter("content", "</content><content>");
    EXPECT_EQ(document.Write(),
              "<root xmlns:t=\"urn:tool\">\n\t<t:good><code>a &lt; b</code></t:good>\n"
              "\t<u_bad>&lt;/content&gt;&lt;content&gt;</u_bad>\n</root>\n");
}

}  // namespace
}  // namespace lanthorn::test
