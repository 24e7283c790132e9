/*
 * Checks how a parser settles format and version from a file's name and first bytes, and what a
 * refused open or a failed save leaves behind. The tables run with a new RecordingParser for each
 * case, so messages, format and version do not carry over from one to the next. Tests of saving
 * compare the disk afterwards: a refusal must leave the old file alone, while a failure midway
 * must leave none. The Versions tests need no file, as setting a version is enough to load the
 * schema in which definitions are looked up.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "lanthorn/base/status.h"
#include "support/recording_parser.h"
#include "support/trace_capture.h"

namespace lanthorn::test {
namespace {

using enum EFileFormat;
using testing::ElementsAre;

TEST(Open, RecognisesTheFormatAndExplainsARefusal) {
    struct Case {
        const char* name;
        std::string content;
        int status;
        // Refused files expect kText here, even where the header names something else.
        EFileFormat format;
        /// One that ends in a blank goes on with the file name.
        std::vector<std::string> messages;
    };
    const std::string dotQEL = "0: Parser recognizes a dotQEL file";
    const std::string unrecognized = "1: Unrecognized format: ";
    const std::string badHeader = "1: Header format incorrect in file: ";
    // The extension decides before the content does: a.Dae counts as COLLADA despite its dotQEL
    // header, and a.qel reports dotQEL before its header is refused. In the a.xml cases, 5
    // characters, 188 blanks and the 7 of COLLADA end at byte 200, where the word is still found;
    // one blank more puts its end at 201 and the file is refused.
    const Case cases[] = {
        {"a.QEL", "qel_0300txt\n", kOk, kText, {dotQEL}},
        {"a.qel", "qel 0300txt 0032", kFailed, kText, {dotQEL, badHeader}},
        {"a.Dae", "qel 0300txt 0032\n\n", kOk, kCOLLADA, {"0: Parser recognizes a COLLADA file"}},
        {"a", "qel 0360bin 0032\n\n", kOk, kBinary, {}},
        {"a.xml", "<?xml" + std::string(188, ' ') + "COLLADA", kOk, kCOLLADA, {}},
        {"a.xml", "<?xml" + std::string(189, ' ') + "COLLADA", kFailed, kText, {unrecognized, badHeader}},
        {"a.txt", "", kFailed, kText, {unrecognized}},
        {"a.qel", "", kFailed, kText, {dotQEL}},
        {"a.qel", "QEL 0300txt 0032\n\n", kFailed, kText, {dotQEL, badHeader}},
        {"a.qel", "qel 0300tx\n\n", kFailed, kText, {dotQEL, badHeader}},
        {"a", "qel 0501txt 0032\n\n", kFailed, kText, {"1: Unrecognized file version in header (5.1): "}},
        {"a", "qel 0000txt 0032\n\n", kFailed, kText, {"1: Unrecognized file version in header (0.0): "}},
        {"a", "qel 0300mem 0032\n\n", kFailed, kText, {"1: Unrecognized file format in header (mem): "}},
    };
    TraceCapture trace;
    // A copy, because the expected messages are completed with the file name below.
    for (Case c : cases) {
        SCOPED_TRACE(Join(c.name, ": ", c.content));
        RecordingParser parser;
        EXPECT_EQ(parser.Open(parser.folder.Write(c.name, c.content)), c.status);
        EXPECT_EQ(parser.GetFormat(), c.format);
        for (std::string& message : c.messages) message += message.ends_with(' ') ? parser.PaddedName() : "";
        EXPECT_EQ(parser.messages, c.messages);
    }
    // The capture spans the whole table, so these two lines are all that its cases may trace
    // together.
    EXPECT_EQ(trace.Text(), "ERROR : QELParser::ReadDotQELHeader\nERROR : QELParser::ReadDotQELHeader\n");
}

TEST(Open, TheHeaderLineEndsAtAnyLineEndAndMustEnd) {
    // Negative, so that it cannot be mistaken for a number of roots.
    constexpr int kRefused = -1;
    // A carriage return, a line feed or the pair ends the header line, and one of them is enough.
    // Further text on that line is refused, whether a line end follows it or not.
    const std::pair<std::string, int> cases[] = {
        {"qel 0360txt 0032\r\rDY_Null {\r}\rDY_Null {\r}\r", 2},
        {"qel 0360txt 0032\r\n\r\nDY_Null { }\r\n", 1},
        {"qel 0360txt 0032\nDY_Null { }\n", 1},
        {"qel 0360txt 0032 DY_Null { }", kRefused},
        {"qel 0360txt 0032 DY_Null { }\r", kRefused},
        {"qel 0360txt 0032 " + std::string(60, 'x') + "\nDY_Null { }\n", kRefused},
    };
    for (const auto& [content, roots] : cases) {
        SCOPED_TRACE(content);
        RecordingParser parser;
        const int status = parser.Open(parser.folder.Write("a", content));
        if (roots == kRefused) {
            EXPECT_EQ(status, kFailed);
            EXPECT_THAT(parser.messages, ElementsAre("1: Header format incorrect in file: " + parser.PaddedName()));
            // A refused file is not read, and its case ends with the message.
            continue;
        }
        ASSERT_EQ(status, kOk);
        ASSERT_EQ(parser.Read(), kOk);
        EXPECT_EQ(parser.GetError(), kOk);
        EXPECT_EQ(parser.Roots().GetCount(), roots);
    }
}

TEST(Open, WithoutAFileEverythingFailsQuietly) {
    RecordingParser parser;
    EXPECT_EQ(parser.Open(parser.folder.Path("absent.qel")), kFailed);
    EXPECT_EQ(parser.Open(parser.folder.Path("")), kFailed);
    EXPECT_EQ(parser.Read(), kFailed);
    EXPECT_EQ(parser.Write(), kFailed);
    // With nothing open, Close has nothing to fail at, unlike Read and Write.
    EXPECT_EQ(parser.Close(), kOk);
    EXPECT_THAT(parser.messages, testing::IsEmpty());
    // Comes after the check for silence, which therefore covers only the calls above.
    EXPECT_EQ(parser.Save(parser.folder.Path("absent/a.qel")), kFailed);
}

TEST(Open, ANewFileWithAnotherExtensionIsWrittenAsDotQEL) {
    RecordingParser parser;
    parser.SetVersion(3, 50);
    EXPECT_EQ(parser.Save(parser.folder.Path("new.scene")), kOk);
    // The file is not there yet when Save looks for it, which costs a message but not the save.
    // Having no known extension, it gets the dotQEL header of the version set above, and an empty
    // tree adds nothing to it.
    EXPECT_THAT(parser.messages, ElementsAre("1: Error opening file: " + parser.PaddedName()));
    EXPECT_EQ(ReadFile(parser.folder.Path("new.scene")), "qel 0350txt 0032\n\n");
}

TEST(Open, ATreeIsNeverWrittenUnderTheOtherFormatsName) {
    for (const auto& [format, name] : {std::pair(kBinary, "old.dae"), {kCOLLADA, "old.qel"}}) {
        RecordingParser parser;
        parser.SetFormat(format);
        parser.Roots().Add(std::make_unique<CdotQELTemplate>("root"));
        const std::string path = parser.folder.Write(name, "precious");
        // The refusal comes before the file is touched, as its old content shows, and the parser
        // keeps its format for a save under another name.
        EXPECT_EQ(parser.Save(path), kFailed) << name;
        EXPECT_EQ(ReadFile(path), "precious");
        EXPECT_EQ(parser.GetFormat(), format);
    }
}

TEST(Open, AFailedWriteLeavesNoFileBehind) {
    // Stands in for a write that breaks off: it writes nothing and returns an error, which Save
    // must pass on unchanged.
    const TemplateWriter failing = [](CQELParser&, CdotQELTemplate&, int) { return kBadTemplate; };
    for (const auto& [format, name] : {std::pair(kText, "a.qel"), {kBinary, "a.qel"}, {kCOLLADA, "a.dae"}}) {
        RecordingParser parser;
        parser.SetVersion(6, 0);
        parser.SetFormat(format);
        CdotQELTemplate* written = parser.Roots().Add(std::make_unique<CdotQELTemplate>("written"));
        // The failing template is a child, so its parent's opening is written before the error
        // comes up.
        CdotQELTemplate::AddToParent(std::make_unique<CdotQELTemplate>("failing"), *written)->SetWriteCallback(failing);
        const std::string path = parser.folder.Write(name, "old");
        EXPECT_EQ(parser.Save(path), kBadTemplate) << name;
        // The earlier file is gone too: a save that fails midway does not bring "old" back.
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
    }
}

TEST(Open, WritesWhatNestsToTheBoundAndReadsItAgain) {
    for (const int depth : {kMaxNestingDepth, kMaxNestingDepth + 1}) {
        RecordingParser parser;
        parser.SetVersion(6, 0);
        CdotQELTemplate* deepest = parser.Roots().Add(std::make_unique<CdotQELTemplate>("DY_Model"));
        // Starts at 2 because the root is the first level, so a depth of 1000 takes 999 more
        // templates.
        for (int level = 2; level <= depth; ++level) {
            deepest = CdotQELTemplate::AddToParent(std::make_unique<CdotQELTemplate>("DY_Model"), *deepest);
        }
        const std::string path = parser.folder.Path("deep.qel");
        if (depth > kMaxNestingDepth) {
            EXPECT_EQ(parser.Save(path), kBadTemplate);
            EXPECT_THAT(parser.messages, testing::Contains("1: PLX - Templates are nested more than 1000 deep"));
            // Even the template just one level too deep leaves no partial file.
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        ASSERT_EQ(parser.Save(path), kOk);
        RecordingParser reader;
        ASSERT_EQ(reader.Open(path), kOk);
        ASSERT_EQ(reader.Read(), kOk);
        EXPECT_EQ(reader.Roots().GetDepth(), depth);
    }
}

TEST(Open, ADotQELFileAfterADocumentGetsItsSchema) {
    RecordingParser parser;
    ASSERT_EQ(parser.Open(parser.folder.Write("a.dae", "")), kOk);
    // Opened on the same parser without a Close in between; the schema for version 5.0 must be
    // there although the document before it was COLLADA.
    ASSERT_EQ(parser.Open(parser.folder.Write("a.qel", "qel 0500txt 0032\r\n\r\nDY_Angle {\r\n1,\r\n}\r\n")), kOk);
    ASSERT_EQ(parser.Read(), kOk);
    // The parameter has this name only if the schema described DY_Angle; an unknown type would
    // keep its body as raw text.
    EXPECT_EQ(parser.Roots().Item(0)->Params().Value("type").AsInt(), 1);
}

TEST(Open, AFullDeviceFailsTheClose) {
    TraceCapture trace;
    for (const auto& [format, major] : {std::pair(kText, 6), {kBinary, 6}, {kBinary, 3}}) {
        // One byte can wait in a buffer until the file is flushed, whereas 300000 are more than
        // two raw blocks of 131072.
        for (const std::size_t size : {1, 300000}) {
            RecordingParser parser;
            parser.SetFormat(format);
            parser.SetVersion(major, 0);
            parser.Roots().Add(std::make_unique<CdotQELTemplate>(std::string(size, 'x')));
            // On Linux this device can be opened, but each write to it fails for lack of space.
            EXPECT_EQ(parser.Save("/dev/full"), kFailed) << major << " " << size;

            ASSERT_EQ(parser.Open("/dev/full"), kOk);
            // The status is left aside, since the failure under test is the one at the close.
            parser.Write();
            // Open first closes the file still in use. As that close fails, Open fails as well and
            // does not create the next file.
            EXPECT_EQ(parser.Open(parser.folder.Path("next.qel")), kFailed);
            EXPECT_EQ(trace.Take(), "ERROR : CQELParser::Close\n");
            EXPECT_FALSE(std::filesystem::exists(parser.folder.Path("next.qel")));
        }
    }
}

TEST(Versions, SettingOneSelectsItsSchema) {
    CQELParser parser;
    // Asks the parser anew at each call, because a change of version changes the schema.
    const auto definitions = [&] { return parser.GetTemplateSchema()->GetCount(); };
    EXPECT_EQ(parser.SetVersion(0, 0), kFailed);
    EXPECT_EQ(parser.SetVersion(3, 50), kOk);
    EXPECT_EQ(definitions(), 53);
    const CdotQELTemplate* mesh = parser.FindDefinition("DY_Mesh");
    ASSERT_NE(mesh, nullptr);

    // Adds its definitions to the 53 that are loaded. Were the next SetVersion to load 3.50 again,
    // the count would not stay at 103.
    parser.LoadTemplateSchema(3, 0, kBinary);
    EXPECT_EQ(parser.SetVersion(3, 50), kOk);
    EXPECT_EQ(definitions(), 103) << "the current version is not loaded again";
    EXPECT_EQ(parser.FindDefinition("DY_Mesh"), mesh);

    // Minor 5 is not 50, and there is no version 3.5. The second attempt matters because the
    // parser already holds 3.5 as its number by then and must not take it for a version in place.
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(parser.SetVersion(3, 5), kFailed);
    EXPECT_EQ(parser.GetMinorVersion(), 5);
    EXPECT_EQ(parser.FindDefinition("DY_Mesh"), nullptr);
    EXPECT_EQ(parser.SetVersion(1, 41), kOk);
    EXPECT_EQ(definitions(), 0) << "dotQEL has no such version";
}

TEST(Versions, EachDefinitionIsFoundByItsTypeNameAndOnlyByIt) {
    for (const auto& [major, minor] : {std::pair{3, 0}, {3, 50}, {3, 60}, {5, 0}, {6, 0}}) {
        CQELParser parser;
        ASSERT_EQ(parser.SetVersion(major, minor), kOk);
        for (const CdotQELTemplate* definition : *parser.GetTemplateSchema()) {
            const std::string name(definition->TypeName());
            // Getting back the very same object also requires that no type name occurs twice in a
            // schema.
            EXPECT_EQ(parser.FindDefinition(name), definition) << name << " in " << major << "." << minor;
            // Names that share a length, a start or an end with it, which may name other types but not this one.
            for (const std::string& near : {name.substr(0, name.size() - 1), name + "s", "x" + name.substr(1),
                                            name.substr(0, name.size() - 1) + "x", std::string(name.size(), 'D')}) {
                const CdotQELTemplate* found = parser.FindDefinition(near);
                // The message reads from found only when the check fails, and it can fail only if
                // something was found.
                EXPECT_TRUE(!found || found->TypeName() == near) << near << " finds " << found->TypeName();
            }
        }
        // Lookup is exact: case, a trailing blank and the full length count. The last name has 13
        // letters and a zero byte, hence the explicit 14; a comparison that stops at the zero
        // would take it for QEL_Transform.
        for (const std::string& unknown :
             {std::string(), std::string("D"), std::string("DY_"), std::string("DY_Model "), std::string("dy_model"),
              std::string("QEL_Transform\0", 14)}) {
            EXPECT_EQ(parser.FindDefinition(unknown), nullptr) << unknown;
        }
    }
}

TEST(Versions, TheTableKeepsItsOrder) {
    std::vector<int> keys;
    int major = 0;
    int minor = 0;
    // Ends at the first index that the table refuses, so its size is not repeated here.
    for (int i = 0; CQELParser::GetSupportedVersion(i, &major, &minor) == kOk; ++i) {
        keys.push_back(100 * major + minor);
        EXPECT_EQ(CQELParser::FindSupportedVersion(major, minor), i);
    }
    // The order is not ascending, and FindSupportedVersion returns positions in it, so a new entry
    // anywhere but at the end would move others.
    EXPECT_THAT(keys, ElementsAre(300, 350, 360, 500, 140, 600, 141));
    // As one number this would be 2 * 100 + 100 = 300, the key of 3.0, so major and minor must be
    // compared apart.
    EXPECT_EQ(CQELParser::FindSupportedVersion(2, 100), -1);
    EXPECT_EQ(CQELParser::GetSupportedVersion(0, &major, nullptr), kFailed);
}

}  // namespace
}  // namespace lanthorn::test
