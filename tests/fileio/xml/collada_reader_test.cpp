#include <cmath>
#include <numeric>

#include "document.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/fileio/xml/value_types.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using enum EVariantType;

std::string HandWritten() {
    return ReadFile(DataPath("xml/hand_written.dae"));
}

void ExpectHandWrittenValues(CCOLLADATemplate& root) {
    EXPECT_EQ(root.Attribute("xmlns"), "http://www.collada.org/2005/11/COLLADASchema");
    EXPECT_EQ(root.Attribute("xmlns:t"), "urn:tool");
    EXPECT_EQ(root.Params().GetCount(), 0);
    EXPECT_EQ(root.FindPath({"asset", "author"})->Text(), "Zoë & Sons <art>");
    EXPECT_EQ(root.FindPath({"asset", "comments"})->Text(), "a < b and 🦉 ");

    const CCOLLADATemplate& geometry = *root.FindDescendant("geometry");
    EXPECT_EQ(geometry.Attributes().Value(0).Text(), "größe");
    EXPECT_EQ(geometry.Attributes().Value(1).Text(), "立方体 \"1\"\n");
    EXPECT_THAT(geometry.Child("float_array")->Value().Elements<float>(), ElementsAre(0.5f, -12.5f, 0, 0));
    EXPECT_THAT(geometry.Child("p")->Integers(), ElementsAre(0, 1, 2));
    EXPECT_EQ(root.FindDescendant("t:rig")->Text(), "beforeafter");

    // The floats of other tools stay text, however their techniques nest.
    std::vector<std::string> floats;
    for (const CCOLLADATemplate* element : root.Descendants("float")) {
        floats.push_back(element->Value().IsString() ? Join("'", element->Text())
                                                     : FormatInt(element->Value().AsInt()));
    }
    EXPECT_THAT(floats, ElementsAre("'1", "'2", "'3", "'4", "'5", "6", "7", "'8", "'9", "10"));
}

TEST(COLLADAReader, ReadsAHandWrittenDocumentAndItsRewrite) {
    Document first;
    int elements = 0;
    first.parser.SetTemplateHook([&](CQELParser&) { ++elements; });
    ASSERT_EQ(first.Read(HandWritten(), "säule 1%20.dae"), kOk) << first.parser.GetParseErrorText().View();
    ExpectHandWrittenValues(first.Root());
    EXPECT_EQ(FormatInt(elements), XPathText(HandWritten(), "count(//*)"));

    const std::string rewrite = first.Write();
    EXPECT_EQ(XMLProblems(rewrite), "");
    EXPECT_EQ(XPathText(rewrite, "namespace-uri(/*)"), "http://www.collada.org/2005/11/COLLADASchema");
    EXPECT_EQ(XPathText(rewrite, "/*/*[1]/*[1]"), "Zoë & Sons <art>");

    Document second;
    ASSERT_EQ(second.Read(rewrite), kOk);
    ExpectHandWrittenValues(second.Root());
    EXPECT_EQ(second.Write(), rewrite);
}

TEST(COLLADAReader, AttributeValuesAndTextsOfEveryLengthAndScriptArriveWhole) {
    const std::string values[] = {
        "",
        "a",
        Repeated("x", 15) + "é",
        Repeated("x", 16),
        Repeated("x", 16) + "é" + Repeated("x", 20),
        Repeated("x", 17) + "🦉",
        Repeated("x", 33),
        Repeated("x", 63),
        Repeated("x", 64),
        Repeated("x", 65),
        "größe",
        Repeated("x", 64) + "é",
        Repeated("x", 63) + "🦉",
        "🦉" + Repeated("x", 200),
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        Document document;
        ASSERT_EQ(document.Read(Join("<r a='", value, "'><c before='", Repeated("y", 20), "' b='", value,
                                     "' after='z'/><text>", value, "</text></r>")),
                  kOk);
        EXPECT_EQ(document.Root().Attribute("a"), value);
        EXPECT_FALSE(document.Root().Attribute("a").IsNull());
        // The attributes of an element are converted one behind the other.
        const CCOLLADATemplate& c = *document.Root().Child("c");
        EXPECT_EQ(c.Attribute("before"), Repeated("y", 20));
        EXPECT_EQ(c.Attribute("b"), value);
        EXPECT_EQ(c.Attribute("after"), "z");
        if (!value.empty()) {
            EXPECT_EQ(document.Root().Child("text")->Text(), value);
        }
    }
}

TEST(COLLADAReader, EachOfManyNamesStaysItsOwn) {
    // Enough names that their table grows several times while names are in use.
    constexpr int kCount = 300;
    std::string text = "<r>";
    for (int i = 0; i < kCount; ++i) text += Join("<e", FormatInt(i), " a", FormatInt(i), "='", FormatInt(i), "'/>");
    Document document;
    ASSERT_EQ(document.Read(Join(text, Repeated("<e7 a7='again'/>", 3), "</r>")), kOk);
    const std::vector<CCOLLADATemplate*> children = document.Root().Children();
    ASSERT_EQ(std::ssize(children), kCount + 3);
    for (int i = 0; i < kCount + 3; ++i) {
        const int number = i < kCount ? i : 7;
        ASSERT_EQ(children[i]->TypeName(), Join("e", FormatInt(number))) << i;
        ASSERT_EQ(children[i]->Attributes().Item(0)->Name().View(), Join("a", FormatInt(number))) << i;
        ASSERT_EQ(children[i]->Attribute(Join("a", FormatInt(number))), i < kCount ? FormatInt(i) : "again") << i;
    }
}

TEST(COLLADAReader, APrefixedAttributeNeverHidesAnother) {
    Document document;
    ASSERT_EQ(document.Read("<?xml version='1.1'?><r xmlns:t='urn:t' xmlns:u='' id='a' t:id='b' t:x='c'/>"), kOk);
    EXPECT_EQ(document.Write(), "<r xmlns:t=\"urn:t\" id=\"a\" t:id=\"b\" t:x=\"c\"></r>\n");
}

TEST(COLLADAReader, ForeignNamesKeepTheirPrefixesAndNamespaces) {
    Document document;
    ASSERT_EQ(document.Read(R"(<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema"
        xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:a a.xsd">
        <c:asset xmlns:c="http://www.collada.org/2005/11/COLLADASchema"/>
        <extra><technique profile="Z" xmlns:z="urn:z"><z:thing z:attr="1" plain="2"><z:inner/></z:thing></technique>
        </extra></COLLADA>)"),
              kOk);
    CCOLLADATemplate& root = document.Root();
    EXPECT_EQ(root.Attribute("xsi:schemaLocation"), "urn:a a.xsd");
    // COLLADA's own elements go by the names that its readers look for.
    EXPECT_NE(root.Child("asset"), nullptr);
    const CCOLLADATemplate* thing = root.FindDescendant("z:thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->Attribute("z:attr"), "1");
    EXPECT_EQ(thing->Attribute("plain"), "2");
    EXPECT_NE(thing->Child("z:inner"), nullptr);

    const std::string rewrite = document.Write();
    const std::pair<const char*, const char*> kNamespaces[] = {
        {R"(namespace-uri(/*/@*[local-name()="schemaLocation"]))", "http://www.w3.org/2001/XMLSchema-instance"},
        {R"(namespace-uri(/*/*[1]))", "http://www.collada.org/2005/11/COLLADASchema"},
        {R"(namespace-uri(//*[local-name()="thing"]))", "urn:z"},
        {R"(namespace-uri(//*[local-name()="thing"]/@*[local-name()="attr"]))", "urn:z"},
        {R"(namespace-uri(//*[local-name()="inner"]))", "urn:z"},
        {R"(count(//*[local-name()="thing"]/@*[local-name()="plain" and namespace-uri()=""]))", "1"},
    };
    for (const auto& [path, uri] : kNamespaces) EXPECT_EQ(XPathText(rewrite, path), uri) << path << "\n" << rewrite;
}

/// What a read leaves: its status, its warnings and errors with the file's path taken out, the warnings for the scene
/// and the flat form of each root.
struct Outcome {
    int status = kOk;
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    std::vector<std::string> roots;

    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& outcome, std::ostream* out) {
        *out << "status " << outcome.status;
        for (const std::string& message : outcome.messages) *out << "\n  message: " << message;
        for (const std::string& warning : outcome.warnings) *out << "\n  warning: " << warning;
        for (const std::string& root : outcome.roots) *out << "\n  root: " << root.substr(0, 300);
    }
};

/// A template hook takes every document through the library's namespaces and its own decoding, which check every
/// rule themselves; without one, most documents are read a faster way that must come to the same.
Outcome ReadOutcome(std::string_view text, bool throughNamespaces) {
    Document document;
    Outcome outcome;
    const std::string path = document.folder.Path("in.dae");
    document.parser.SetMessageCallback([&](const char* message, EParserMessageLevel level) {
        if (level == EParserMessageLevel::kInfo) return;
        std::string shown = message;
        for (std::size_t at = shown.find(path); at != shown.npos; at = shown.find(path)) {
            shown.replace(at, path.size(), "in.dae");
        }
        outcome.messages.push_back(shown);
    });
    if (throughNamespaces) document.parser.SetTemplateHook([](CQELParser&) {});
    outcome.status = document.Read(text);
    outcome.warnings = document.parser.ReadWarnings();
    for (const CdotQELTemplate* root : document.parser.Roots()) {
        outcome.roots.push_back(FlatForm(dynamic_cast<const CCOLLADATemplate&>(*root)));
    }
    return outcome;
}

/// The outcome, which must be the same through the library's namespaces.
Outcome ReadBothWays(std::string_view text) {
    const Outcome outcome = ReadOutcome(text, false);
    EXPECT_EQ(outcome, ReadOutcome(text, true));
    return outcome;
}

TEST(COLLADAReader, HoldsEveryDocumentToTheRulesOfNamespaces) {
    // Each breaks a rule that only namespaces make, late in the document, after elements that break none, and after
    // a warning for the scene that must not be given twice.
    const std::string plain = Join("<float_array id='f' count='1'>1 2</float_array>", Repeated("<e a='1'>x</e>", 50));
    const struct {
        std::string text;
        const char* reason;
        std::size_t roots;
    } broken[] = {
        {Join("<r>", plain, "<t:e/></r>"), "prefix 't'", 0},
        {Join("<r>", plain, "<e t:a='1'/></r>"), "prefix 't'", 0},
        {Join("<r>", plain, "<e xmlns='http://www.w3.org/2000/xmlns/'/></r>"), "xmlns", 0},
        {Join("<r>", plain, "<?t:pi?></r>"), "colon", 0},
        {Join("<r>", plain, "</r><?t:pi?>"), "colon", 1},
        {Join("<r>", plain, "</r><r/>"), "line 1", 1},
    };
    for (const auto& [text, reason, roots] : broken) {
        SCOPED_TRACE(text.substr(text.size() - 60));
        const Outcome outcome = ReadBothWays(text);
        EXPECT_EQ(outcome.status, kParseFailed);
        EXPECT_THAT(outcome.messages, ElementsAre(HasSubstr(reason), "Error while parsing file\n"));
        EXPECT_THAT(outcome.warnings, ElementsAre(HasSubstr("\"f\" holds more numbers")));
        ASSERT_EQ(outcome.roots.size(), roots);
    }

    // A prefix that comes late, once declared, is kept like any other.
    Document late;
    ASSERT_EQ(late.Read(Join("<r xmlns='urn:r'>", plain, "<t:e xmlns:t='urn:t' t:a='2'/></r>")), kOk);
    ASSERT_EQ(late.parser.Roots().GetCount(), 1);
    EXPECT_EQ(late.Root().Children().size(), 52u);
    EXPECT_EQ(late.Root().Child("t:e")->Attribute("t:a"), "2");
    EXPECT_EQ(late.parser.ReadWarnings().size(), 1u);
}

TEST(COLLADAReader, ReadsEveryKindOfMarkupAsNamespacesWould) {
    const std::string documents[] = {
        "<?xml version='1.0'?><!-- caf\xC3\xA9 --><?tool x?><r><![CDATA[<a> & \xF0\x9F\xA6\x89]]>&lt;&#233;&#x1F989;"
        "<!-- x --><?p d?></r><!-- end --><?end?>",
        "<?xml version='1.1'?><r a='x\xC2\x85y'>l\xC2\x85m\xE2\x80\xA8n\r\no</r>",
        "<r a='x\ty\nz\r\n' b=' &#9; '>a\rb\r\n</r>",
        "<r><xmlns/><e xmlns=''/><e xmlns='urn:e'><f/></e></r>",
        "<!DOCTYPE r [<!ENTITY e 'caf\xC3\xA9'>]><r>&e;</r>",
        "\xEF\xBB\xBF<r>\xEF\xBB\xBF</r>",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadBothWays(text).status, kOk);
    }
}

TEST(COLLADAReader, ReadsThePlainestDocumentsAsTheLibraryWould) {
    const std::string body = Repeated("<e a='1'>x</e>", 50);
    const std::string documents[] = {
        "<?xml version='1.0' encoding='UTF-8'?>\r\n<r a='x\r\ny&#10;&amp;' b=\"&#x1F989; \"><e/>\r\n"
        "<float_array count='3'>1\r\n2&#32;3</float_array><name>caf\xC3\xA9 \r</name>\r\n</r>\r\n",
        "<r><e><![CDATA[a]]>b&lt;c<!-- x --><?p q?>d</e> <e>\r\r</e></r>",
        // Blanks in pieces of their own before the text, before children and between them.
        "<r>\n\t<e>  <![CDATA[ ]]>&#32;\r\n x <f/> y </e>\n<translate>\n 1 2\t3 </translate> <e> <f/>x<f/> <f/>y "
        "</e>\r\n</r>",
        Join("<r>", body, "<?t:pi?></r>"),
        Join("<r>", body, "]]></r>"),
        Join("<r>", body, "<!-- a -- b --></r>"),
        Join("<r>", body, "<e a='1' a='2'/></r>"),
        Join("<r>", body, "<e a='1'b='2'/></r>"),
        Join("<r>", body, "</e></r>"),
        Join("<r>", body, "&unknown;</r>"),
        Join("<r>", body, "&#xFFFE;</r>"),
        Join("<r>", body, "</r>x"),
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text.substr(0, 60) + text.substr(text.size() - std::min<std::size_t>(text.size(), 30)));
        ReadBothWays(text);
    }

    // Lists long enough to be read as they arrive, in pieces that end wherever the readers' pieces do.
    std::string floats;
    std::string indices;
    for (int i = 0; i < 40'000; ++i) {
        floats += Join(FormatInt(i % 97), i % 1000 == 999 ? ",5" : ".25", i % 3 == 0 ? "\r\n" : " ");
        indices += Join(FormatInt(i), i % 5 == 0 ? ",\t" : " ");
    }
    const Outcome lists =
        ReadBothWays(Join("<r><float_array id='f' count='50000'>", floats, "</float_array><p>", indices,
                          "</p><float_array id='g' count='1000'>", floats, "</float_array></r>"));
    EXPECT_THAT(lists.warnings,
                ElementsAre(HasSubstr("\"f\" has a comma between digits"), HasSubstr("\"g\" holds more numbers"),
                            HasSubstr("\"g\" has a comma between digits")));
}

TEST(COLLADAReader, TakesTheSchemaInstanceOfTheRootAsNamespacesWould) {
    constexpr std::string_view kInstance = "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'";
    const std::string body = Repeated("<e a='1'>x</e>", 50);
    const std::pair<std::string, int> cases[] = {
        {Join("<COLLADA xmlns='urn:c' ", kInstance, " xsi:schemaLocation='urn:c c.xsd'>", body, "</COLLADA>"), kOk},
        {Join("<r xsi:schemaLocation='urn:c c.xsd' ", kInstance, ">", body, "</r>"), kOk},
        {Join("<r ", kInstance, ">", body, "<e xsi:noNamespaceSchemaLocation='c.xsd'/></r>"), kOk},
        {Join("<r ", kInstance, " xsi:type='t'/>"), kOk},
        {Join("<r ", kInstance, "><xsi:e/></r>"), kOk},
        {Join("<r xmlns='urn:r' ", kInstance, ">", Repeated("<n xmlns='urn:n'>", kMaxNestingDepth - 1),
              Repeated("</n>", kMaxNestingDepth - 1), "</r>"),
         kOk},
        {Join("<r>", body, "<e ", kInstance, " xsi:schemaLocation='urn:c c.xsd'/></r>"), kOk},
        {"<r xmlns:xsi='urn:other' xsi:schemaLocation='urn:c c.xsd'/>", kOk},
        {Join("<r>", body, "<e xsi:schemaLocation='urn:c c.xsd'/></r>"), kParseFailed},
        {Join("<r><e ", kInstance, "/>", body, "<e xsi:schemaLocation='urn:c c.xsd'/></r>"), kParseFailed},
        {"<r xmlns:xsi='' xsi:schemaLocation='urn:c c.xsd'/>", kParseFailed},
        {Join("<r ", kInstance, " ", kInstance, "/>"), kParseFailed},
        {Join("<r ", kInstance, " xsi:schemaLocation='a' xsi:schemaLocation='b'/>"), kParseFailed},
    };
    for (const auto& [text, status] : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        EXPECT_EQ(ReadBothWays(text).status, status);
    }

    Document document;
    ASSERT_EQ(document.Read(cases[0].first), kOk);
    EXPECT_EQ(document.Root().Attributes().GetCount(), 3);
    EXPECT_EQ(document.Root().Attribute("xmlns:xsi"), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(document.Root().Attribute("xsi:schemaLocation"), "urn:c c.xsd");
}

TEST(COLLADAReader, ReadsEachByteAsTheDocumentIsEncoded) {
    // Far enough in that the library has read much of the document before it meets the byte.
    const std::string ascii = Repeated("<e a='1'>x</e>", 10'000);
    const std::pair<std::string, const char*> cases[] = {
        {Join("<r>", ascii, "<e a='caf\xC3\xA9'/></r>"), "caf\xC3\xA9"},
        {Join("\xEF\xBB\xBF<r>", ascii, "<e a='caf\xC3\xA9'/></r>"), "caf\xC3\xA9"},
        {Join("<?xml version='1.0' encoding = \"Utf-8\"?><r>", ascii, "<e a='caf\xC3\xA9'/></r>"), "caf\xC3\xA9"},
        {Join("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><r>", ascii, "<e a='caf\xC3\xA9'/></r>"),
         "caf\xC3\xA9"},
        {Join("<?xml version='1.0' encoding='ISO-8859-1'?><r>", ascii, "<e a='caf\xE9'/></r>"), "caf\xC3\xA9"},
        // Bytes that would be UTF-8 too.
        {Join("\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><r>", ascii, "<e a='\xC3\xA9'/></r>"),
         "\xC3\x83\xC2\xA9"},
        {Join("<?xml version='1.0' encoding='windows-1252'?><r>", ascii, "<e a='\x80'/></r>"), "\xE2\x82\xAC"},
        {Join("<r>", ascii, "<e a='caf'/></r><!-- caf\xC3\xA9 -->"), "caf"},
        {Join("<r>", ascii, "<e a='\xEF\xBF\xBD\xF4\x8F\xBF\xBD'/></r>"), "\xEF\xBF\xBD\xF4\x8F\xBF\xBD"},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        ReadBothWays(text);
        Document document;
        ASSERT_EQ(document.Read(text), kOk) << document.parser.GetParseErrorText().View();
        EXPECT_EQ(document.Root().Children().back()->Attribute("a"), value);
        EXPECT_EQ(document.Root().Children().size(), 10'001u);
    }

    // Bytes that the declaration does not allow, and a declaration that the bytes contradict. The library says what
    // is wrong with a sequence, but not where.
    const std::pair<std::string, const char*> broken[] = {
        {Join("<r>", ascii, "\xFF</r>"), "line 1, char 140004"},
        {Join("<r>", ascii, "\xC0\xAF</r>"), "invalid byte"},
        {Join("<r>", ascii, "\x80</r>"), "invalid byte"},
        {Join("<r>", ascii, "\xED\xA0\x80</r>"), "irregular bytes"},
        {Join("<r>", ascii, "\xF4\x90\x80\x80</r>"), "invalid bytes"},
        {Join("<r>", ascii, "\xEF\xBF\xBE</r>"), "invalid character 0xFFFE"},
        {Join("<r>", ascii, "caf\xC3"), "input ended"},
        {Join("\xEF\xBB\xBF\xEF\xBB\xBF<r>", ascii, "</r>"), "invalid document structure"},
        {Join("<?xml version='1.0' encoding='IBM037'?><r>", ascii, "</r>"), "line 1"},
    };
    for (const auto& [text, reason] : broken) {
        SCOPED_TRACE(text.substr(text.size() - 20));
        const Outcome outcome = ReadBothWays(text);
        EXPECT_EQ(outcome.status, kParseFailed);
        EXPECT_THAT(outcome.messages, ElementsAre(HasSubstr(reason), "Error while parsing file\n"));
        EXPECT_TRUE(outcome.roots.empty());
    }
    const Outcome contradicted = ReadBothWays(Join("<?xml version='1.0' encoding='UTF-16'?><r>", ascii, "</r>"));
    EXPECT_EQ(contradicted.status, kOk);
    EXPECT_THAT(contradicted.messages, ElementsAre(HasSubstr("'UTF-16'")));

    // The library leaves out a sequence that the end of the file cuts, as if the file ended before it.
    const Outcome cut = ReadBothWays(Join("<r>", ascii, "</r>\xE2\x82"));
    EXPECT_EQ(cut.status, kOk);
    EXPECT_EQ(cut.roots.size(), 1u);
}

TEST(COLLADAReader, ReadsNamesAndTextsOfEveryScriptExactly) {
    // Long enough to be read in many pieces, each of which is likely to cut a sequence of one length or another.
    const std::string text = Repeated("é€🦉", 40'000);
    Document document;
    ASSERT_EQ(document.Read(Join("<größe 名前='立方体' a='🦉'><text>", text, "</text><ñ/></größe>")), kOk)
        << document.parser.GetParseErrorText().View();
    CCOLLADATemplate& root = document.Root();
    EXPECT_EQ(root.TypeName(), "größe");
    ASSERT_EQ(root.Attributes().GetCount(), 2);
    EXPECT_EQ(root.Attributes().Item(0)->Name().View(), "名前");
    EXPECT_EQ(root.Attributes().Value(0).Text(), "立方体");
    EXPECT_EQ(root.Attribute("a"), "🦉");
    EXPECT_TRUE(root.Child("text")->Text() == text);
    EXPECT_NE(root.Child("ñ"), nullptr);
}

TEST(COLLADAReader, TakesTheSchemasAndTheCLibrarysInfinitiesAndNaN) {
    Document document;
    ASSERT_EQ(document.Read("<float_array>INF -INF NaN inf -inf nan</float_array>"), kOk);
    const std::vector<float> floats = document.Root().Floats();
    ASSERT_EQ(floats.size(), 6u);
    EXPECT_THAT(std::vector(floats.begin(), floats.begin() + 2), ElementsAre(INFINITY, -INFINITY));
    EXPECT_TRUE(std::isnan(floats[2]) && std::isnan(floats[5]));
    EXPECT_THAT(std::vector(floats.begin() + 3, floats.begin() + 5), ElementsAre(INFINITY, -INFINITY));
}

TEST(COLLADAReader, TypesContentByNameOrTypeAttribute) {
    const struct {
        const char* element;
        EVariantType type;
        int values;
        std::vector<float> numbers;
    } cases[] = {
        {"<translate>1 2</translate>", kFloat, 3, {1, 2, 0}},
        {"<rotate>1,2\t3\n4 5</rotate>", kFloat, 4, {1, 2, 3, 4}},
        {"<color>1 0 0 0.5</color>", kFloat, 4, {1, 0, 0, 0.5}},
        {"<color>1 2 3 4 5</color>", kFloat, 3, {1, 2, 3}},
        {"<scale count='2000000000'>1 2 3 4</scale>", kFloat, 3, {1, 2, 3}},
        {"<translate count='2'>1 2 3</translate>", kFloat, 3, {1, 2, 0}},
        {"<skew count='0'>1 x 3 4 5 6 7 8</skew>", kFloat, 7, {1, 0, 3, 4, 5, 6, 7}},
        {"<matrix>1 2</matrix>", kFloat, 16, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"<float_array>1x +2 junk 3</float_array>", kFloatArray, 1, {1, 2, 0, 3}},
        {"<float_array count='2'>1 2 3</float_array>", kFloatArray, 1, {1, 2}},
        {"<v count='-5'>-1 2.9</v>", kIntArray, 1, {-1, 2}},
        {"<p type='float3'>1.5 2</p>", kFloatArray, 1, {1.5, 2, 0}},
        {"<translate type='ListOfFloats'>1 2</translate>", kFloatArray, 1, {1, 2}},
        {"<xfov type='other'> 4.5 6</xfov>", kFloat, 1, {4.5}},
        {"<int>7.9</int>", kInt, 1, {7}},
        {"<int2x2>1 2 3</int2x2>", kIntArray, 1, {1, 2, 3, 0}},
        {"<float3x2>1</float3x2>", kFloatArray, 1, {1, 0, 0, 0, 0, 0}},
        {"<bool> TRUE </bool>", kBool, 1, {1}},
        {"<bool>1</bool>", kBool, 1, {1}},
        {"<bool>truly</bool>", kBool, 1, {0}},
        {"<bool4>true 0 1</bool4>", kBoolArray, 1, {1, 0, 1, 0}},
        {"<float1x2>1 2</float1x2>", kString, 1, {1, 2}},
        {"<Name_array count='2000000000'>3</Name_array>", kString, 1, {3}},
        {"<float> \n</float>", kPointer, 0, {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.element);
        Document document;
        ASSERT_EQ(document.Read(expected.element), kOk);
        EXPECT_EQ(document.Root().Value().Type(), expected.type);
        EXPECT_EQ(document.Root().Params().GetCount(), expected.values);
        EXPECT_EQ(document.Root().Floats(), expected.numbers);
    }
}

TEST(COLLADAReader, ReadsListsOfAnyLengthWithoutACount) {
    for (const int length : {1023, 1024, 1025, 40'000, 70'001}) {
        SCOPED_TRACE(length);
        std::string indices;
        std::string values;
        for (int i = 0; i < length; ++i) {
            indices += Join(FormatInt(i), i % 7 == 0 ? "\n" : " ");
            values += Join(FormatInt(i), ".5 ");
        }
        Document document;
        ASSERT_EQ(document.Read(Join("<r><p>", indices, "</p><float_array>", values, "</float_array></r>")), kOk);
        const std::vector<std::int32_t> read = document.Root().Child("p")->Integers();
        const std::vector<float> floats = document.Root().Child("float_array")->Floats();
        ASSERT_EQ(std::ssize(read), length);
        ASSERT_EQ(std::ssize(floats), length);
        for (int i = 0; i < length; ++i) {
            ASSERT_EQ(read[i], i);
            ASSERT_EQ(floats[i], i + 0.5f);
        }
    }
}

TEST(COLLADAReader, ValueTypeTablesGiveTheirCodes) {
    const std::pair<const char*, int> codes[] = {{"node", 0},    {"roll", 3},    {"tangen.y", 3}, {"falloff", 6},
                                                 {"color", 9},   {"vcount", 11}, {"diffuse", 15}, {"float2x1", 22},
                                                 {"int4x4", 52}, {"bool1", 1},   {"bool2x3", 62}};
    for (const auto& [name, code] : codes) EXPECT_EQ(static_cast<int>(GetCOLLADAValueTypeByName(name)), code) << name;
    EXPECT_EQ(GetCOLLADAValueCountByName("matrix"), 16);
    EXPECT_EQ(GetCOLLADAValueCountByName("float3"), 1);
    EXPECT_EQ(GetCOLLADAValueTypeName(74), "bool4x4");
    EXPECT_TRUE(GetCOLLADAValueTypeName(75).IsNull());
}

TEST(COLLADAReader, ReadsTheToolkitsOwnTypesByTheirDefinitions) {
    Document document;
    ASSERT_EQ(document.Read(R"(<r><QEL_Limit>"rot \"x\"", true; -1.5</QEL_Limit><DY_FCurve>1 2</DY_FCurve></r>)"), kOk);
    const CdotQELParams& limit = document.Root().Child("QEL_Limit")->Params();
    ASSERT_EQ(limit.GetCount(), 5);
    EXPECT_EQ(limit.Value("parameter").Text(), "rot \"x\"");
    EXPECT_TRUE(limit.Value("minactive").AsBool());
    EXPECT_EQ(limit.Value("minlimit").AsFloat(), -1.5f);
    EXPECT_EQ(limit.Value("maxlimit").AsFloat(), 0) << "the text is used up";
    EXPECT_EQ(document.Root().Child("DY_FCurve")->Text(), "1 2") << "it has a reader of its own";
}

TEST(COLLADAReader, TakesVersionAndSchemaFromTheDocument) {
    const std::tuple<const char*, int, int> versions[] = {
        {"1.4.0", 1, 40}, {"1.4.1", 1, 41}, {"2", 2, 0}, {"6.0", 6, 0}};
    Document document;
    for (const auto& [text, major, minor] : versions) {
        ASSERT_EQ(document.Read(Join("<COLLADA version='", text, "'><x version='9'/></COLLADA>")), kOk);
        EXPECT_EQ(document.parser.GetMajorVersion(), major) << text;
        EXPECT_EQ(document.parser.GetMinorVersion(), minor) << text;
    }
    const CdotQELTemplates& schema = *document.parser.GetTemplateSchema();
    EXPECT_EQ(schema.GetCount(), 84);
    EXPECT_EQ(std::ranges::count_if(schema,
                                    [](const CdotQELTemplate* definition) {
                                        return definition->GetWriteCallback() == WriteTemplateAsCOLLADA &&
                                               definition->GetWriteEndCallback() == WriteTemplateAsCOLLADAEnd;
                                    }),
              60);

    ASSERT_EQ(document.Read("qel 0600txt 0032\n\n", "next.qel"), kOk);
    EXPECT_EQ(document.parser.FindDefinition("DY_Ambience")->GetWriteCallback(), WriteTemplateGeneric);
}

TEST(COLLADAReader, LongTextsSurviveBeingDeliveredInPieces) {
    std::vector<std::int32_t> indices(50'000);
    std::iota(indices.begin(), indices.end(), 0);
    std::string list;
    for (const int index : indices) list += FormatInt(index) + ' ';
    // Three UTF-16 units a round, so some piece ends inside a surrogate pair.
    const std::string text = Repeated("x", 1000) + Repeated("🦉a", 100'000);

    Document document;
    ASSERT_EQ(document.Read(Join("<r><p>", list, "</p><text>", text, "</text></r>")), kOk);
    EXPECT_TRUE(document.Root().Child("p")->Integers() == indices);
    EXPECT_TRUE(document.Root().Child("text")->Text() == text);
}

TEST(COLLADAReader, OpensNoOtherFile) {
    Document document;
    const std::string secret = document.folder.Write("secret.txt", "secret");
    EXPECT_EQ(document.Read(Join("<!DOCTYPE r [<!ENTITY e SYSTEM 'file://", secret, "'>]><r>&e;</r>")), kParseFailed);
    EXPECT_EQ(document.parser.Roots().GetCount(), 0);

    // Loading this as a DTD or as a schema would be a fatal error.
    const std::string broken = document.folder.Write("broken", "<<<");
    EXPECT_EQ(document.Read(Join("<!DOCTYPE r SYSTEM 'file://", broken, "'><r/>")), kOk);
    EXPECT_EQ(document.Read(Join("<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' ",
                                 "xsi:noNamespaceSchemaLocation='file://", broken, "'/>")),
              kOk);
}

/// Twelve entities, each ten times the one before; `reference` starts a reference to one.
std::string EntityTower(std::string_view kind, std::string_view reference) {
    std::string tower = Join("<!DOCTYPE r [<!ENTITY ", kind, "e0 ''>");
    for (int i = 1; i < 12; ++i) {
        tower += Join("<!ENTITY ", kind, "e", FormatInt(i), " '", Repeated(Join(reference, FormatInt(i - 1), ";"), 10),
                      "'>");
    }
    return tower;
}

/// Copies of the text, each with its number in place of the "$".
std::string Numbered(std::string_view text, int count) {
    const std::size_t mark = text.find('$');
    std::string copies;
    for (int i = 0; i < count; ++i) copies += Join(text.substr(0, mark), FormatInt(i), text.substr(mark + 1));
    return copies;
}

TEST(COLLADAReader, AppliesAnInternalDTD) {
    Document document;
    ASSERT_EQ(document.Read(R"(<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY % unit "<!ENTITY m 'meter'>">%unit;
                               <!ATTLIST r id ID #IMPLIED unit CDATA "&m;">]><r id=" a "/>)"),
              kOk);
    EXPECT_EQ(document.Write(), "<r id=\"a\" unit=\"meter\"></r>\n");

    // Whatever stands before it, and however the text is encoded.
    const std::string dtd = "<!DOCTYPE r [<!ATTLIST r unit CDATA 'm'>]>";
    const std::string prologs[] = {
        "\xEF\xBB\xBF" + dtd,
        "<?xml version='1.0'?>\n<!-- <r/> -->\n<?tool <r/>?>" + dtd,
        "<?xml version='1.0' encoding='UTF-16'?>" + dtd,
    };
    for (const std::string& prolog : prologs) {
        std::string text = prolog + "<r/>";
        if (prolog.find("UTF-16") != std::string::npos) {
            std::string wide = "\xFF\xFE";
            for (const char byte : text) wide += {byte, '\0'};
            text = wide;
        }
        Document another;
        ASSERT_EQ(another.Read(text), kOk) << prolog;
        EXPECT_EQ(another.Root().Attribute("unit"), "m") << prolog;
    }
}

TEST(COLLADAReader, RefusesHostileDocumentsWithAReason) {
    const std::pair<std::string, const char*> cases[] = {
        {EntityTower("", "&e") + "]><r>&e11;</r>", "expands to too much text"},
        {EntityTower("", "&#38;e") + "<!ATTLIST r a CDATA '&e11;'>]><r/>", "expands to too much text"},
        {EntityTower("% ", "&#37;e") + "%e11;]><r/>", "parameter entities"},
        {"<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>", "undeclared entity"},
        {Join("<!DOCTYPE r [<!ENTITY e '", Repeated("x", 50'000), "'>]><r a='", Repeated("&e;", 9000), "'/>"),
         "too much"},
        {Join("<!DOCTYPE r [<!ENTITY e 'x'>]><r>", Repeated("&e;", 20'000), "</r>"), "entity expansions"},
        {Join("<!DOCTYPE r [<!ATTLIST r", Numbered(" a$ CDATA #IMPLIED", 300), ">]><r/>"), "attribute declarations"},
        {Join("<!DOCTYPE r [<!ATTLIST e a CDATA '", Repeated("x", 9000), "'>]><r>", Repeated("<e/>", 9000), "</r>"),
         "default attributes"},
        {Join("<r", Numbered(" xmlns:n$='urn:n'", 2000), "/>"), "namespace declarations"},
        {Repeated("<node>", 100'000), "nested more than 1000 deep"},
        {"<float_array count='2000000000'>1</float_array>", "count of 'float_array'"},
        {"<p count='4294967297'>1</p>", "count of 'p'"},
        {Join("<r>", Repeated("<p count='900'>1</p>", 50), "</r>"), "count of 'p'"},
        {"<?xml version='1.0' encoding='no-such-encoding'?><r/>", "encoding"},
        {"<r>\xFF</r>", "line 1"},
        {"<r/><r/>", "line 1"},
        {"", "line 1"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text.substr(0, 100));
        Document document;
        EXPECT_EQ(document.Read(text), kParseFailed);
        EXPECT_THAT(document.errors, ElementsAre(HasSubstr(reason), "Error while parsing file\n"));
    }
}

TEST(COLLADAReader, TakesManyNamespacesManyEscapesAndTheDeepestAllowedNesting) {
    Document document;
    EXPECT_EQ(Document().Read(Join("<r>", Repeated("<e xmlns:t='urn:t'/>", 2000), "</r>")), kOk);
    const std::string text = Repeated("&amp;&#65;", 20'000);
    ASSERT_EQ(document.Read(Repeated("<n>", kMaxNestingDepth) + text + Repeated("</n>", kMaxNestingDepth)), kOk);
    EXPECT_EQ(document.Root().FindDescendant("n", kMaxNestingDepth - 2)->Text().size(), 40'000u);
    EXPECT_THAT(document.Write(), HasSubstr("&amp;A</n>"));
}

TEST(COLLADAReader, ReportsWhereTheDocumentIsBroken) {
    Document document;
    EXPECT_EQ(document.Read("<a>\n<b></a>"), kParseFailed);
    ASSERT_EQ(document.errors.size(), 2u);
    EXPECT_THAT(document.errors[0], testing::StartsWith(Join("Fatal Error at file ", document.folder.Path("in.dae"),
                                                             ", line 2, char 6, Message: ")));
    EXPECT_EQ(document.parser.GetParseErrorText().View(), document.errors[0]);
}

TEST(COLLADAReader, ACutDocumentFailsAndLeavesNoRoot) {
    const std::string whole = HandWritten();
    Document document;
    for (std::size_t length = 1; length < whole.rfind('>'); length += 13) {
        ASSERT_EQ(document.Read(whole.substr(0, length)), kParseFailed) << length;
        ASSERT_EQ(document.parser.Roots().GetCount(), 0) << length;
    }
    EXPECT_EQ(document.Read(whole), kOk);
}

}  // namespace
}  // namespace lanthorn::test
