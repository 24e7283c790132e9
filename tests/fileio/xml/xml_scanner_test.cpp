/*
 * Checks an XML scanner by the events it reports. Scanned writes the document to a file, runs the
 * scanner over it with a Recorder as handler and returns the recorded lines, or null when the scan
 * fails, without the events seen up to then. A text may arrive in several pieces, so the Recorder
 * gathers them until another event or the end; that makes the result the same wherever a piece
 * ends.
 */
#include "lanthorn/fileio/xml/xml_scanner.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "lanthorn/base/string.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

/// Writes each event as a line, with the pieces of a text joined into one.
class Recorder final : public XMLScanHandler {
public:
    void StartElement(std::string_view name, std::span<const ScannedAttribute> attributes) override {
        EndText();
        m_events += Join("<", name);
        for (const auto& [attribute, text] : attributes) m_events += Join(" ", attribute, "=[", text, "]");
        m_events += ">\n";
    }
    void EndElement() override {
        EndText();
        m_events += "</>\n";
    }
    void Characters(std::string_view text) override { m_text += text; }
    void ProcessingInstruction(std::string_view target) override {
        EndText();
        m_events += Join("<?", target, ">\n");
    }

    std::string Events() {
        EndText();
        return m_events;
    }

private:
    void EndText() {
        // The exchange empties the collected text as it is taken, so the next event does not write
        // it again. An empty text leaves no line.
        if (!m_text.empty()) m_events += Join("[", std::exchange(m_text, {}), "]\n");
    }

    std::string m_events;
    std::string m_text;
};

/// The events of the document; null when the scanner gives up.
std::optional<std::string> Scanned(std::string_view document) {
    const ScratchFolder folder;
    DYFile file(folder.Write("in.xml", document), EOpenMode::kReadBinary);
    Recorder recorder;
    if (!XMLScanner(file, recorder).Scan()) return std::nullopt;
    return recorder.Events();
}

TEST(XMLScanner, ReadsTextsAndAttributesAsXMLDefinesThem) {
    // Line ends become one newline in texts but a blank in attributes, where \r\n counts once, so
    // "x\r\ny" gives "x y". Characters written as references stay as they are: &#9; remains a tab
    // and &#13; a carriage return. Comments and CDATA bounds make no event, so the text around
    // them is joined. Of a processing instruction only the target is reported, and of the XML
    // declaration nothing.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<r/>", "<r>\n</>\n"},
        {"\xEF\xBB\xBF<?xml version = '1.0' encoding=\"utf-8\" standalone='no' ?>\n<r >\r\n</r >\n",
         "<r>\n[\n]\n</>\n"},
        {"<r a='x\r\ny\rz\tw\n' b=\"it's &lt;&#65;&#x1f989;&#9;&#13;\" c='\"'/>",
         "<r a=[x y z w ] b=[it's <A\xF0\x9F\xA6\x89\t\r] c=[\"]>\n</>\n"},
        {"<r>a\r\nb\rc&amp;&quot;&apos;&gt;]]]x]>\xC3\xA9\xE2\x82\xAC</r>",
         "<r>\n[a\nb\nc&\"'>]]]x]>\xC3\xA9\xE2\x82\xAC]\n</>\n"},
        {"<!-- a - b --><?p  data ?><r><![CDATA[<x>&amp;\r\n]]]]><!---->&#13;<?q?></r><!-- end --> ",
         "<?p>\n<r>\n[<x>&amp;\n]]\r]\n<?q>\n</>\n"},
        {"<a:b xmlns:a='urn:a' a:c='1'><d.e-f_g/></a:b>", "<a:b xmlns:a=[urn:a] a:c=[1]>\n<d.e-f_g>\n</>\n</>\n"},
        {"<r a='1' b='&lt;' c='' d='\t' e='2' ab='3' ba='4'/>",
         "<r a=[1] b=[<] c=[] d=[ ] e=[2] ab=[3] ba=[4]>\n</>\n"},
    };
    for (const auto& [document, events] : cases) EXPECT_EQ(Scanned(document), events) << document;
}

TEST(XMLScanner, GivesUpAtWhatIsBrokenOrNotItsOwn) {
    // A null says only that the scanner gave up, not which of the two groups below the document is
    // in. The entry with a NUL states its length of 8, as the literal would otherwise end at that
    // byte. The last entry stands for the same character as &#65;, which is read elsewhere, but
    // its leading zeros have it refused.
    const std::string_view cases[] = {
        // Broken.
        "",
        "<r>",
        "<r></s>",
        "<ab></a>",
        "<a></ab>",
        "<a></a b>",
        "<r/><r/>",
        "<r/>x",
        "x<r/>",
        "<r>]]></r>",
        "<r><!-- a -- b --></r>",
        "<r><!-- a ---></r>",
        "<r a='1' a='2'/>",
        "<r ab='1' b='&lt;' ab='2'/>",
        "<r a='1'b='2'/>",
        "<r a='<'/>",
        "<r a=1/>",
        "<r a/>",
        "<r>&unknown;</r>",
        "<r>&#0;</r>",
        "<r>&#xD800;</r>",
        "<r>&#x110000;</r>",
        "<r>&#;</r>",
        "<r>&#x;</r>",
        "<r>&#12a;</r>",
        "<r>&amp</r>",
        "<r>\x01</r>",
        "<r a='\x01'/>",
        std::string_view("<r>\0</r>", 8),
        "<r>\xFF</r>",
        "<r>caf\xC3</r>",
        "< r/>",
        "<r/ >",
        "<1/>",
        "<r></ r>",
        "<r/><?xml version='1.0'?>",
        " <?xml version='1.0'?><r/>",
        "<?xml version='1.0' ?><?XML x?><r/>",
        "<?xml?><r/>",
        "<?xml version='1.0' encoding='UTF-8' version='1.0'?><r/>",
        "<?xml version='1.0'encoding='UTF-8'?><r/>",
        "<?xml encoding='UTF-8'?><r/>",
        "\xEF\xBB\xBF\xEF\xBB\xBF<r/>",
        "<r><!DOCTYPE r></r>",
        // Well-formed, but for another reader.
        "<!DOCTYPE r><r/>",
        "<?xml version='1.1'?><r/>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><r/>",
        "<?xml version='1.0' standalone='maybe'?><r/>",
        "<r\xC3\xA9/>",
        "<r>\xC2\x85</r>",
        "<r>\xE2\x80\xA8</r>",
        "<r>\xEF\xBF\xBE</r>",
        "<r>\x7F</r>",
        "<r>&#x85;</r>",
        "<r>&#0000000000000065;</r>",
    };
    for (const std::string_view document : cases) {
        EXPECT_EQ(Scanned(document), std::nullopt) << std::string(document);
    }
}

TEST(XMLScanner, ReadsTheSameWhereverAPieceOfTheFileEnds) {
    const std::string tail =
        "<e a='x\r\ny&amp;\xC3\xA9' b=\"\xF0\x9F\xA6\x89\">t\r\nu]]\xE2\x82\xAC&#x1F989;&lt;"
        "<![CDATA[c\r\nd]]><!-- c --><?p d?></e ></r>\r\n<!-- end -->";
    const std::optional<std::string> expected = Scanned(Join("<r>", tail));
    ASSERT_TRUE(expected);
    // The first piece is 64 KiB; some padding puts each byte of the tail at its end.
    constexpr std::size_t kPiece = 65'536;
    const std::size_t head = std::string_view("<r>").size();
    // The file is 65535 bytes long at first, so the tail ends just within the first piece. Each
    // further blank moves it one byte on, until it starts at offset 65536 and lies wholly in the
    // second piece. In between, the boundary falls inside each line end, reference and tag.
    for (std::size_t padding = kPiece - head - tail.size() - 1; padding <= kPiece - head; ++padding) {
        const std::string document = Join("<r>", std::string(padding, ' '), tail);
        // The padding is a text of r, so its line goes after the first four characters of the
        // expected events, which are the start of r and its newline.
        ASSERT_EQ(Scanned(document), Join("<r>\n[", std::string(padding, ' '), "]\n", expected->substr(4)))
            << "with " << padding << " blanks";
    }

    // Markup longer than a piece makes the room grow.
    const std::string value(200'000, 'v');
    EXPECT_EQ(Scanned(Join("<r a='", value, "'/>")), Join("<r a=[", value, "]>\n</>\n"));
    EXPECT_EQ(Scanned(Join("<r><!--", value, "--></r>")), "<r>\n</>\n");
}

TEST(XMLScanner, FindsWhereLongNamesAndTextsEndAtEveryPlace) {
    // Long runs may be taken many bytes at a time: each end is put at each place of two such steps.
    const std::string_view nameBytes = "aZ09_:-.mQ";
    for (std::size_t length = 1; length <= 40; ++length) {
        // A name may not start with a digit, a hyphen or a dot, so it gets a first letter of its
        // own. The bytes after it repeat in turn, and from a length of 16 on a name holds two
        // colons.
        std::string name = "n";
        for (std::size_t i = 1; i < length; ++i) name += nameBytes[i % nameBytes.size()];
        const std::string run(length, 'v');
        EXPECT_EQ(Scanned(Join("<", name, "/>")), Join("<", name, ">\n</>\n")) << name;
        EXPECT_EQ(Scanned(Join("<", name, " ", name, "='", run, "'></", name, ">")),
                  Join("<", name, " ", name, "=[", run, "]>\n</>\n"))
            << name;
        EXPECT_EQ(Scanned(Join("<r a='", run, "&amp;", run, "\t\"'/>")), Join("<r a=[", run, "&", run, " \"]>\n</>\n"))
            << length;
        // Two closing brackets are plain text as long as no > follows them.
        EXPECT_EQ(Scanned(Join("<r>", run, "]]", run, "&lt;</r>")), Join("<r>\n[", run, "]]", run, "<]\n</>\n"))
            << length;
        // Each of these bytes comes right after a run, which must stop there instead of passing
        // over it.
        for (const std::string_view refused : {"\x01", "\x7F", "\xFF", "<"}) {
            EXPECT_EQ(Scanned(Join("<r a='", run, refused, "'/>")), std::nullopt) << length;
            EXPECT_EQ(Scanned(Join("<", name, refused, "/>")), std::nullopt) << name;
        }
    }
}

}  // namespace
}  // namespace lanthorn::test
