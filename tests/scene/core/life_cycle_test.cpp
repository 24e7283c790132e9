// Opening, creating, writing and closing a scene, and what it tells the user meanwhile.
#include <filesystem>

#include <gmock/gmock.h>

#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "scene/test_scene.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::ReadFile;
using test::TestScene;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Models that many levels deep, without the transforms and visibilities that a load gives them.
std::string NestedModels(int depth) {
    // The header stands for version 6.0 as text. A depth of 2 gives "DY_Model MDL-m1 { DY_Model
    // MDL-m2 { } }", so the innermost model is named after the depth.
    std::string text = "qel 0600txt 0032\n\n";
    for (int level = 1; level <= depth; ++level) text += Join("DY_Model MDL-m", FormatInt(level), " { ");
    for (int level = 1; level <= depth; ++level) text += "} ";
    return text;
}

// Gives each test its own scene, folder and trace, and collects the parser's messages in the order
// they arrive. Tests find the same event from two sides: the messages are what a client's callback
// receives, and the trace holds the log lines.
class SceneLifeCycle : public testing::Test {
protected:
    SceneLifeCycle() {
        // The callback keeps a pointer to the fixture. The level goes in front of the text, so a
        // test can match both in one string, as in "1 PLX - ...".
        m_scene.SetParserMessageCallback([this](const char* text, EParserMessageLevel level) {
            m_messages.push_back(Join(FormatInt(static_cast<int>(level)), " ", text));
        });
    }

    std::vector<std::string> LastFourMessages() const {
        // With fewer than four messages this returns them all and doesn't step back past the
        // beginning.
        return {m_messages.end() - std::min<std::ptrdiff_t>(4, std::ssize(m_messages)), m_messages.end()};
    }

    // A file error comes as four messages: a rule of 73 dashes at level 0, the label with the
    // path, the advice at level 1, and the rule again. The path is padded with spaces to 450
    // characters, so a path of 30 gets 420 of them, and it is taken by value for that reason.
    static auto IsFileError(TextView label, std::string path, TextView advice) {
        const std::string separator = "0 " + std::string(73, '-');
        path.resize(450, ' ');
        return ElementsAre(separator, Join("1 ", label, path), Join("1 ", advice), separator);
    }

    // The order matters. The folder has to exist before m_good is written into it, and the scene
    // comes last so that it is destroyed first, while m_messages can still take what its callback
    // reports.
    test::ScratchFolder m_folder;
    test::TraceCapture m_trace;
    const std::string m_good = m_folder.Write("good.qel", "qel 0600txt 0032\nDY_Model MDL-box { }");
    std::vector<std::string> m_messages;
    CSLScene m_scene;
};

// Goes through two kinds of failure, a file that isn't there and one that lacks a closing brace,
// and then opens a good file with the same scene. Neither failure may leave a parser, a file name
// or a model behind.
TEST_F(SceneLifeCycle, ExplainsAFailedOpenAndCanBeUsedAgain) {
    const std::string missing = m_folder.Path("missing.qel");
    EXPECT_EQ(m_scene.Open(missing), kFailed);
    EXPECT_THAT(LastFourMessages(),
                IsFileError("Error accessing file: ", missing, "Verify that the file exists, and is readable."));
    EXPECT_THAT(m_trace.Take(), HasSubstr("ERROR : CQELParser::Open\n"));

    const std::string cut = m_folder.Write("cut.qel", "qel 0600txt 0032\nDY_Model MDL-cut { DY_Visibility { }");
    // The missing brace already shows in Open, because that is where the templates are parsed.
    EXPECT_NE(m_scene.Open(cut), kOk);
    EXPECT_THAT(LastFourMessages(),
                IsFileError("Error reading file: ", cut, "File may be corrupted. Try re-exporting."));
    EXPECT_EQ(m_scene.Create(4, 0, EFileFormat::kText), kFailed);
    EXPECT_EQ(m_scene.Parser(), nullptr);
    EXPECT_EQ(m_scene.FileName().View(), "");

    ASSERT_EQ(m_scene.Open(m_good), kOk);
    // Open only parses. The objects, the root included, come with Read.
    EXPECT_EQ(m_scene.Root(), nullptr);
    ASSERT_EQ(m_scene.Read(), kOk);
    EXPECT_NE(m_scene.FindModel("box"), nullptr);
    EXPECT_EQ(m_scene.FindModel("cut"), nullptr);
}

// Without a file or a parser there is nothing to read, write, close or add to. With a file open, a
// second Open or Create is refused until Close.
TEST_F(SceneLifeCycle, RefusesWhatItsStateDoesNotAllow) {
    EXPECT_THAT((std::array{m_scene.Read(), m_scene.Write(), m_scene.Write(m_good), m_scene.Close()}),
                testing::Each(kFailed));
    EXPECT_EQ(m_scene.AddFog(), nullptr);

    ASSERT_EQ(m_scene.Open(m_good), kOk);
    const CQELParser* parser = m_scene.Parser();
    EXPECT_EQ(m_scene.Open(m_good), kFailed);
    EXPECT_EQ(m_scene.Create(6, 0, EFileFormat::kText), kFailed);
    EXPECT_EQ(m_scene.Create(m_good, 6, 0, EFileFormat::kText), kFailed);
    // The call reports kOk, but the scene keeps the parser it has, so a caller can't tell from the
    // result that its own parser wasn't used.
    EXPECT_EQ(m_scene.AttachParser(std::make_unique<CQELParser>()), kOk);
    EXPECT_EQ(m_scene.Parser(), parser);
}

TEST_F(SceneLifeCycle, ReadsAgainAndReopensInAnotherVersion) {
    int templatesRead = 0;
    m_scene.SetParserTemplateHook([&](CQELParser&) { ++templatesRead; });
    ASSERT_EQ(m_scene.Open(m_good), kOk);
    // The hook has run before Read is called, which shows that parsing belongs to Open.
    EXPECT_GE(templatesRead, 1);
    ASSERT_EQ(m_scene.Read(), kOk);
    // Counted after the first Read, since loading gives the model templates that the file didn't
    // have. The second Read must replace the objects and must not add those templates once more.
    const int templateCount = m_scene.Parser()->Roots().GetTotalCount();
    ASSERT_EQ(m_scene.Read(), kOk);
    EXPECT_EQ(m_scene.Root()->GetChildrenCount(), 1);
    EXPECT_EQ(m_scene.Parser()->Roots().GetTotalCount(), templateCount);
    ASSERT_EQ(m_scene.Close(), kOk);
    EXPECT_EQ(m_scene.Root(), nullptr);

    // The registry still knows the camera, but this version keeps it as raw text.
    ASSERT_EQ(m_scene.Open(m_folder.Write("old.qel", "qel 0300txt 0032\nDY_Model m { QEL_Camera { 1 } }")), kOk);
    ASSERT_EQ(m_scene.Read(), kOk);
    EXPECT_NE(m_scene.GetCallbacks("QEL_Camera"), nullptr);
    EXPECT_EQ(test::RequiredModel(m_scene, "m").Primitive(), nullptr);
}

// Creating with a name writes the file at once, with nothing but the header: 3 and 50 become
// "0350".
TEST_F(SceneLifeCycle, CreatingWithANameWritesAnEmptyFileAndKeepsTheName) {
    const std::string path = m_folder.Path("new.qel");
    ASSERT_EQ(m_scene.Create(path, 3, 50, EFileFormat::kText), kOk);
    EXPECT_EQ(ReadFile(path), "qel 0350txt 0032\n\n");
    EXPECT_EQ(m_scene.GetCallbacks("DY_Model"), nullptr);

    // Writing to another path, whether it works or not, doesn't change the scene's own name. The
    // file created first therefore stays empty until Write is called without a path.
    EXPECT_NE(m_scene.Write(m_folder.Path("no/such/folder.qel")), kOk);
    ASSERT_EQ(m_scene.Write(m_folder.Path("copy.qel")), kOk);
    EXPECT_THAT(ReadFile(path), Not(HasSubstr("DY_Scene")));
    ASSERT_EQ(m_scene.Write(), kOk);
    EXPECT_THAT(ReadFile(path), HasSubstr("DY_Scene"));
}

TEST_F(SceneLifeCycle, ReadsTheTreeOfAnAttachedParser) {
    auto parser = std::make_unique<CQELParser>();
    // The caller has to open and read the file before handing the parser over, because the scene's
    // Read starts from the finished templates. Ownership moves to the scene, which takes the name
    // "NoName" and not the parser's path.
    parser->SetIOMode(EIOMode::kRead);
    ASSERT_EQ(parser->Open(m_good), kOk);
    ASSERT_EQ(parser->Read(), kOk);

    ASSERT_EQ(m_scene.AttachParser(std::move(parser)), kOk);
    ASSERT_EQ(m_scene.Read(), kOk);
    EXPECT_EQ(m_scene.FileName().View(), "NoName");
    EXPECT_NE(m_scene.FindModel("box"), nullptr);
}

TEST_F(SceneLifeCycle, AFailedSynchronizationIsTracedAndLeavesTheFileAlone) {
    struct FailingSet : CSLCustomPSet {
        using CSLCustomPSet::CSLCustomPSet;
        // Returns its error without tracing anything, so every line expected below comes from the
        // code that called it.
        int Synchronize() override { return kWrongType; }
    };
    ASSERT_EQ(m_scene.Open(m_good), kOk);
    ASSERT_EQ(m_scene.Read(), kOk);
    CSLModel& box = test::RequiredModel(m_scene, "box");
    box.ConnectCustomPSet(box.CreateChild<FailingSet>("QEL_CustomPSet"));
    const std::string before = ReadFile(m_good);
    // Empties the capture, so that the last check sees only what the write traces.
    m_trace.Take();

    // The objects are synchronized before the file is touched, so their error code is returned
    // unchanged and the old content survives. The trace runs from the innermost object outwards.
    EXPECT_EQ(m_scene.Write(), kWrongType);
    EXPECT_EQ(ReadFile(m_good), before);
    EXPECT_EQ(m_trace.Take(),
              "ERROR : CSLCustomPSet::Synchronize\nERROR : CSLTemplate::Synchronize\n"
              "ERROR : CSLModel::Synchronize\nERROR : CSLModel::Synchronize\n");
}

// The bound is 1000 levels. With 999 nested models, the transform and visibility of m999 stand on
// level 1000 and just fit, and the copy that is written must be readable too.
TEST_F(SceneLifeCycle, WhatReadsAtTheNestingBoundAlsoWritesAndReadsAgain) {
    // Each model's transform and visibility stand one level below it.
    ASSERT_EQ(m_scene.Open(m_folder.Write("deepest.qel", NestedModels(kMaxNestingDepth - 1))), kOk);
    ASSERT_EQ(m_scene.Read(), kOk);
    const std::string copy = m_folder.Path("copy.qel");
    ASSERT_EQ(m_scene.Write(copy), kOk);
    CSLScene again;
    ASSERT_EQ(again.Open(copy), kOk);
    ASSERT_EQ(again.Read(), kOk);
    EXPECT_NE(again.FindModel("m999"), nullptr);

    // A client's model below the deepest one fails the write before it starts.
    test::RequiredModel(m_scene, "m999").AddModel();
    m_messages.clear();
    EXPECT_EQ(m_scene.Write(copy), kBadTemplate);
    EXPECT_THAT(m_messages, testing::Contains("1 PLX - Templates are nested more than 1000 deep"));
    EXPECT_FALSE(std::filesystem::exists(copy));
    ASSERT_EQ(m_scene.Close(), kOk);

    // The parser takes this file, but its models' parts would go beyond the bound.
    ASSERT_EQ(m_scene.Open(m_folder.Write("deeper.qel", NestedModels(kMaxNestingDepth))), kOk);
    m_messages.clear();
    // With 1000 nested models the file itself is within the bound, but the parts that loading
    // gives to m1000 would stand on level 1001.
    EXPECT_EQ(m_scene.Read(), kBadTemplate);
    EXPECT_THAT(m_messages, ElementsAre("1 PLX - Templates are nested more than 1000 deep"));
}

TEST(SceneTrace, GivesTheReasonBeforeTheFailedOperation) {
    test::TraceCapture trace;
    const test::ScratchFolder folder;
    // The header is in capitals where the parser expects "qel", which is enough to reject the
    // file.
    const std::string path = folder.Write("bad.qel", "QEL 0600txt 0032\n\n");
    CSLScene scene;
    EXPECT_EQ(scene.Open(path), kFailed);
    EXPECT_EQ(trace.Take(), Join("Header format incorrect in file: ", path, "\nERROR : CQELParser::Open\n",
                                 "Error accessing file: ", path, "\nVerify that the file exists, and is readable.\n"));

    ASSERT_EQ(scene.Create(6, 0, EFileFormat::kText), kOk);
    // On Linux /dev/full can be opened, but writing to it fails for lack of space. The error
    // therefore only shows when the buffered output is flushed, and the trace names Close.
    EXPECT_EQ(scene.Write("/dev/full"), kFailed);
    EXPECT_EQ(trace.Take(),
              "Unrecognized format: /dev/full\nError writing file: /dev/full\nERROR : CQELParser::Close\n");

    // A callback of the client's own takes the messages instead.
    scene.Parser()->SetMessageCallback(nullptr);
    // With the message callback gone the two explanations disappear, while the ERROR line is
    // traced independently of it.
    EXPECT_EQ(scene.Write("/dev/full"), kFailed);
    EXPECT_EQ(trace.Take(), "ERROR : CQELParser::Close\n");
}

TEST(SceneObjects, OptionalOnesComeAndGoWithTheirTemplates) {
    TestScene scene(3, 60);
    const std::string bare = scene.Written();
    // A new 3.60 scene already has an image library but no fog and no envelope list, hence the
    // different results.
    EXPECT_THAT((std::array{scene.RemoveFog(), scene.RemoveEnvelopeList(), scene.RemoveImageLibrary()}),
                ElementsAre(kNotFound, kNotFound, kOk));

    EXPECT_TRUE(scene.AddFog() && scene.AddEnvelopeList() && scene.AddImageLibrary());
    // Adding returns null when the object exists, so || goes on to the next call and all three are
    // tried.
    EXPECT_FALSE(scene.AddFog() || scene.AddEnvelopeList() || scene.AddImageLibrary());
    const TestScene again(scene.Written());
    EXPECT_TRUE(again.Fog() && again.EnvelopeList() && again.GetImageLibrary());

    EXPECT_EQ(scene.RemoveFog() | scene.RemoveEnvelopeList() | scene.RemoveImageLibrary(), kOk);
    // The first text was written with the initial image library and this one without it. They are
    // equal, so an empty library leaves nothing in the file.
    EXPECT_EQ(scene.Written(), bare);
    // Version 3.50 can't hold an image library.
    EXPECT_EQ(TestScene(3, 50).AddImageLibrary(), nullptr);
}

// Models taken out of the tree belong to the caller. One comes from the first load and one from
// the second, and both must stay usable after the scene is gone.
TEST(SceneObjects, ThoseOfALoadOutliveTheSceneInAnyOrder) {
    std::unique_ptr<CSLModel> first;
    std::unique_ptr<CSLModel> second;
    {
        TestScene scene(6, 0, "DY_Model MDL-a { } DY_Model MDL-b { } DY_Model MDL-c { }");
        ASSERT_EQ(scene.Root()->RemoveChild(&scene.Model("b"), first), kOk);
        ASSERT_EQ(scene.Read(), kOk);
        // The second Read builds from the templates again, so b is back as a new object while the
        // first one stays with the caller.
        EXPECT_EQ(scene.Root()->GetChildrenCount(), 3);
        ASSERT_EQ(scene.Root()->RemoveChild(&scene.Model("c"), second), kOk);
    }
    // Their templates and parents went with the scene, and their names stayed.
    EXPECT_EQ(first->GetName(), "b");
    EXPECT_EQ(first->Template(), nullptr);
    EXPECT_EQ(first->Parent(), nullptr);
    first.reset();
    EXPECT_EQ(second->GetName(), "c");
    EXPECT_EQ(second->QELTransform()->Template(), nullptr);
}

TEST(SceneTemplates, OnlyThoseInTheTreeAreRemovedOrMoved) {
    TestScene scene(6, 0, "DY_Model MDL-a { DY_Model MDL-b { } }");
    CdotQELTemplate stranger("DY_Null");
    EXPECT_EQ(scene.RemoveTemplate(&stranger), kNotFound);
    EXPECT_EQ(scene.MoveTemplate(&stranger, nullptr), kNotFound);
    // b lies inside a, so this move would put a template below itself.
    EXPECT_EQ(scene.MoveTemplate(scene.Model("a").Template(), scene.Model("b").Template()), kBadArgument);

    EXPECT_EQ(scene.RemoveTemplate(scene.Model("a").Template()), kOk);
    // Removing a template takes its whole subtree along. The object b is still found, but it no
    // longer has a template.
    EXPECT_EQ(scene.Model("b").Template(), nullptr);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("DY_Model")));
}

TEST(MessageHandler, PrintsAllButInformationUntilItsCallbacksAreReplaced) {
    CSLMessageHandler handler;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Runs through all six levels. Start and end go to standard output, the three kinds of failure
    // to standard error, and information is dropped by default.
    for (int level = 0; level <= 5; ++level) handler.ReportMessage(static_cast<EMessageLevel>(level), "text");

    // SetCallback returns the callback it replaces. Installed for information, the former warning
    // printer writes "Info:" to standard output, so label and stream follow the reported level.
    // Without a callback, ReportMessage returns false.
    const auto printer = handler.SetCallback(EMessageLevel::kWarning, nullptr);
    const bool reportedSilently = handler.ReportMessage(EMessageLevel::kWarning, "dropped");
    handler.SetCallback(EMessageLevel::kInfo, printer);
    handler.ReportMessage(EMessageLevel::kInfo, "news");

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nStart\n\nEnd\n\n\tInfo: news\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\tFatal Error: text\n\n\tError: text\n\n\tWarning: text\n");
    EXPECT_FALSE(reportedSilently);
}

}  // namespace
}  // namespace lanthorn
