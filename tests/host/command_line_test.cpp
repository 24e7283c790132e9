/*
 * Runs the host's command line in process and checks its exit code, its two output streams and the
 * JSON file it writes. The fixture adds an importer of ".fake" assets to the real components, and
 * a test scripts it by assigning m_import before a run. Each call of Run replaces m_out and
 * m_errors, so they have to be checked before the next one. BuildJson and ExpectFailure both go
 * through Run and share one JSON path in a scratch folder. Two tests write to /dev/full, which
 * ties them to systems that have that device.
 */
#include "host/tool/command_line.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/content/model_content.h"
#include "lanthorn/pipeline/components.h"
#include "lanthorn/scene/core/scene.h"
#include "support/content.h"
#include "support/files.h"
#include "support/pic_file.h"
#include "support/trace_capture.h"

namespace host {
namespace {

using namespace lanthorn::test;
using nlohmann::json;
using testing::HasSubstr;

using ImportFunction = std::function<std::unique_ptr<NodeContent>(BuildContext&)>;

// Ignores the path it is given, so a ".fake" asset need not exist on disk.
struct ScriptedImporter : ContentImporter<NodeContent> {
    explicit ScriptedImporter(ImportFunction function) : import(std::move(function)) {}
    std::unique_ptr<NodeContent> Import(const std::string&, BuildContext& context) override { return import(context); }

    ImportFunction import;
};

/// Runs the real components, and an importer of ".fake" files that does what the test says.
class CommandLine : public testing::Test {
protected:
    CommandLine() {
        // The factory reads m_import through the fixture when an importer is created, not here.
        // That is why a test can still replace the function after construction.
        m_components.Importers.push_back(
            {"Fake", {".fake"}, false, [this] { return std::make_unique<ScriptedImporter>(m_import); }});
    }

    // Puts a program name in front, as in a real argv. The pointers borrow from the strings in
    // arguments, which outlive the call.
    int Run(const std::vector<std::string>& arguments) {
        std::vector<const char*> pointers = {"lanthorn-host"};
        for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
        std::ostringstream out, errors;
        const int exitCode = RunCommandLine(pointers, m_components, out, errors);
        m_out = out.str();
        m_errors = errors.str();
        return exitCode;
    }

    // Expects a build without a word on the error stream, then parses the file. Malformed JSON
    // throws and so fails the test. The file is overwritten by the next call, but the returned
    // value is independent of it.
    json BuildJson(const std::string& asset) {
        EXPECT_EQ(Run({"--json", m_json, asset}), kExitBuilt);
        EXPECT_EQ(m_errors, "");
        return json::parse(ReadFile(m_json));
    }

    // Also requires the scratch folder to be empty afterwards, which proves that no JSON file was
    // left. A test that calls this must therefore not have put files of its own there.
    void ExpectFailure(const std::string& asset, const std::string& reason) {
        EXPECT_EQ(Run({"--json", m_json, asset}), kExitNotBuilt);
        EXPECT_THAT(m_errors, HasSubstr(asset + ": error: " + reason));
        EXPECT_EQ(m_out, "");
        EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path("")));
    }

    ComponentDeclarations m_components = LT4XNA::GetComponentDeclarations();
    ImportFunction m_import = [](BuildContext&) { return MakeNode<NodeContent>("root"); };
    const ScratchFolder m_folder;
    // Initialised from m_folder, so it has to stay declared after it.
    const std::string m_json = m_folder.Path("out.json");
    std::string m_out;
    std::string m_errors;
};

// Builds root, then the bone "arm" at x = 2, then the mesh "skin" at z = 5. The numbers reappear
// in the expected JSON and summary, so a change here has to be carried over there.
std::unique_ptr<NodeContent> MakeSkinnedScene(BuildContext&) {
    auto material = std::make_shared<EffectMaterialContent>();
    material->Name = "glass";
    material->Effect.Filename = "/fx/glass.fx";
    material->OpaqueData.Add("Lit", true);
    // An 8-bit integer is a character type to a stream, so this shows that it is written as the
    // number -2.
    material->OpaqueData.Add("Passes", std::int8_t{-2});
    // As a double, 0.1F is about 0.10000000149. The expected 0.1 is met only if the float is
    // written by its shortest decimal form.
    material->OpaqueData.Add("Tint", Vector3{1, 0.1F, 0});
    material->Textures.Add("Map", {"/tex/a.pic", "a.pic"});

    auto mesh = MakeTriangle("skin", Move(0, 0, 5));
    mesh->Geometry[0].Material = material;
    // Vertex 1 gets the weight 0.5. The table has three vertices, so 0 and 2 are listed with the
    // weight 0 for the same bone.
    const BoneWeightTable::Influence influence = {1, 0.5F};
    const auto weights = std::make_shared<const BoneWeightTable>(std::vector<std::string>{"arm"}, 3,
                                                                 [&](std::size_t) { return std::span(&influence, 1); });
    // The table is handed over together with its entries, since the local pointer ends with this
    // function.
    mesh->Geometry[0].Channels = {{"Weights0", std::vector{(*weights)[0], (*weights)[1], (*weights)[2]}, weights}};

    auto root = MakeNode<NodeContent>("root");
    root->Children.Add(MakeNode<BoneContent>("arm", Move(2, 0, 0))).Children.Add(std::move(mesh));
    AnimationContent& wave = root->Animations->Add("wave", {});
    // Too large for 32 bits, so a narrowed duration would show. At 10,000 ticks a millisecond it
    // is 500000.0001 ms, which the summary prints as 500000.
    wave.Duration = 5'000'000'001;
    wave.Channels.Add("arm", {}).Add({-3, kQuarterTurn});
    return root;
}

TEST_F(CommandLine, ShowsASceneAsImportedAndItsModel) {
    m_import = MakeSkinnedScene;
    json built = BuildJson("scene.FAKE");

    EXPECT_EQ(built["scene"]["kind"], "node");
    EXPECT_EQ(built["scene"]["children"][0]["kind"], "bone");
    // The matrix is written row by row with the translation in the last row. The negative time of
    // the keyframe is kept.
    EXPECT_EQ(built["scene"]["animations"], json::parse(R"({"wave": {"duration": 5000000001, "channels":
        {"arm": [{"time": -3, "transform": [0,1,0,0, -1,0,0,0, 0,0,1,0, 0,0,0,1]}]}}})"));
    EXPECT_EQ(built["scene"]["children"][0]["children"][0], json::parse(R"({
        "name": "skin", "kind": "mesh", "transform": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1],
        "children": [], "animations": {}, "positions": [[1,0,0], [0,1,0], [0,0,1]],
        "geometry": [{
            "material": {"name": "glass", "kind": "effect", "effect": "/fx/glass.fx",
                         "opaqueData": {"Lit": true, "Passes": -2, "Tint": [1, 0.1, 0]},
                         "textures": {"Map": {"name": "a.pic", "filename": "/tex/a.pic"}}},
            "corners": [0, 1, 2],
            "channels": {"Weights0": [[{"bone": "arm", "weight": 0}], [{"bone": "arm", "weight": 0.5}],
                                      [{"bone": "arm", "weight": 0}]]}}]})"));
    EXPECT_EQ(built["model"]["boneNames"], json::parse(R"(["arm"])"));
    // The inverse of the arm's place in the scene: moved by 2 along x, it gets -2 in the last row.
    // The root and the mesh carry no weights and are not among the model's bone names.
    EXPECT_EQ(built["model"]["boneInvBindPoses"], json::parse("[[1,0,0,0, 0,1,0,0, 0,0,1,0, -2,0,0,1]]"));
    EXPECT_EQ(m_out, R"(Nodes (3)
  root
    arm (bone)
      skin (mesh)
Meshes (1)
  skin: 1 triangle, 3 vertices, 1 part, Weights0
Materials (1)
  glass: effect /fx/glass.fx, Map = /tex/a.pic
Bones (1)
  arm
Animations (1)
  wave: 500000 ms, 1 channel, 1 keyframe
)");
}

TEST_F(CommandLine, BuildsTheSampleAlikeFromTextAndBinary) {
    const std::string text = m_folder.Write("text.qel", ReadFile(SourcePath("samples/lantern.qel")));
    const std::string binary = m_folder.Path("binary.qel");
    lanthorn::CSLScene scene;
    ASSERT_EQ(scene.Open(text) | scene.Read(), lanthorn::kOk);
    scene.Parser()->SetFormat(lanthorn::EFileFormat::kBinary);
    ASSERT_EQ(scene.Write(binary), lanthorn::kOk);
    // Without this check, a format switch that did nothing would leave two text files to compare,
    // and the test would pass for the wrong reason.
    ASSERT_THAT(ReadFile(binary), testing::StartsWith("qel 0600bin"));

    // Starts after the direct use of the scene above, so the trace covers just the two builds,
    // which must write nothing to it.
    const TraceCapture trace;
    const json built = BuildJson(text);
    EXPECT_EQ(built["model"]["boneNames"], json::parse(R"(["hook", "body"])"));
    EXPECT_EQ(built, BuildJson(binary));
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(CommandLine, PrintsForTheSampleWhatTheReadmeShows) {
    ASSERT_EQ(Run({SourcePath("samples/lantern.qel")}), kExitBuilt);
    const std::string root = SourcePath("");
    // Cuts the source folder out wherever it occurs, leaving paths as the README prints them. A
    // change to the summary's layout or to the sample therefore needs the README changed too.
    for (std::size_t at; (at = m_out.find(root)) != std::string::npos;) m_out.erase(at, root.size());
    EXPECT_THAT(ReadFile(SourcePath("README.md")), HasSubstr("$ scripts/run\n" + m_out));
}

TEST_F(CommandLine, ShowsATextureFromRowZero) {
    // The first scanline in the file is the bottom row, so the pixel with red 255 and alpha 51
    // comes second in the JSON, as 1 and 51 / 255 = 0.2. The packet holds red and alpha, and the
    // missing green and blue read as 0.
    const std::string image = m_folder.Write("a.pic", PicFile(1, 2, {0, 8, 0, 0x90}, {255, 51, 0, 255}));
    EXPECT_EQ(BuildJson(image),
              json::parse(R"({"texture": {"width": 1, "height": 2, "pixels": [[0,0,0,1], [1,0,0,0.2]]}})"));
    EXPECT_EQ(m_out, "Texture: 1 x 2, RGBA\n");
}

TEST_F(CommandLine, WritesValidJsonForAnyNameAndNumber) {
    using Limits = std::numeric_limits<float>;
    const std::string longName(100'000, 'x');
    // Pairs of the name given and the name expected after parsing. Valid UTF-8 comes back
    // unchanged. In the other names a cut-off sequence, an overlong form, a surrogate and a code
    // point above U+10FFFF come back with each byte as the Latin-1 character of that value, so E9
    // 74 E9 becomes "été".
    const std::pair<std::string, std::string> names[] = {
        {"\"\\\n\x1B", "\"\\\n\x1B"}, {"é€😀", "é€😀"},          {"\xE9t\xE9", "été"},         {"\xE2\xA9", "â©"},
        {"\xE0\x80\xAF", "à\u0080¯"}, {"\xED\xB0\xB1", "í°±"}, {"\xF4\xB0\xB1\xB2", "ô°±²"}, {longName, longName},
    };
    for (const auto& name : names) {
        m_import = [&](BuildContext&) {
            return MakeNode<NodeContent>(name.first.c_str(),
                                         Move(Limits::quiet_NaN(), -Limits::infinity(), Limits::max()));
        };
        json scene = BuildJson("a.fake")["scene"];
        EXPECT_EQ(scene["name"], name.second);
        // JSON has no notation for NaN or infinity, so both become null. Elements 12 to 14 are the
        // translation.
        EXPECT_TRUE(scene["transform"][12].is_null() && scene["transform"][13].is_null());
        // The shortest decimal that gives back the largest float. The exact value widened to
        // double would be a different number and fail here.
        EXPECT_EQ(scene["transform"][14], 3.4028235e38);
        // An escape character in a name must not reach the terminal through the summary, though
        // the JSON keeps it in escaped form.
        EXPECT_EQ(m_out.find('\x1B'), std::string::npos);
    }
}

TEST_F(CommandLine, GivesTheReasonAndLeavesNoFileWhenNothingIsBuilt) {
    ExpectFailure("a.txt", "no importer is declared for the extension \".txt\"");
    ExpectFailure("missing.pic", "the file does not exist");

    struct FailingProcessor : ContentProcessor<NodeContent, ModelContent> {
        ModelContent Process(NodeContent&, BuildContext&) override { throw std::bad_alloc(); }
    };
    // Relies on the first declared processor being the one that handles node content. It stays
    // replaced for the rest of the test, yet the last case reports the importer's failure, so a
    // null node ends the run before processing.
    m_components.Processors[0].Create = [] { return std::make_unique<FailingProcessor>(); };
    ExpectFailure("a.fake", "out of memory");

    m_import = [](BuildContext& context) {
        // Blanks and line ends after a problem are trimmed, and the empty problem that follows
        // prints no line at all.
        context.ReportProblem("Bad header   \n");
        context.ReportProblem("\n");
        return nullptr;
    };
    ExpectFailure("a.fake", "the importer returned no node");
    EXPECT_EQ(m_errors, "a.fake: Bad header\na.fake: error: the importer returned no node\n");
}

TEST_F(CommandLine, FailsWhenTheJsonCannotBeWritten) {
    const std::string asset = m_folder.Write("a.fake", "precious");
    // /dev/full can be opened, but writes to it fail for lack of space.
    std::filesystem::create_symlink("/dev/full", m_json);
    // Three ways to fail: the folder is missing, so the file cannot be opened; the device takes no
    // data; and the output is the asset itself, which has to keep its content.
    for (const std::string& path : {m_folder.Path("missing/out.json"), m_json, asset}) {
        EXPECT_EQ(Run({"--json", path, asset}), kExitNotBuilt) << path;
        EXPECT_THAT(m_errors, HasSubstr(path));
    }
    EXPECT_EQ(ReadFile(asset), "precious");
}

TEST_F(CommandLine, FailsWhenTheSummaryCannotBeWritten) {
    const std::string asset = m_folder.Write("a.fake", "");
    const char* const arguments[] = {"lanthorn-host", asset.c_str()};
    // Run collects output in a string stream, which has no such failure, so RunCommandLine is
    // called directly. A file stream buffers short output, so the error may not appear until a
    // flush.
    std::ofstream full("/dev/full");
    std::ostringstream errors;
    EXPECT_EQ(RunCommandLine(arguments, m_components, full, errors), kExitNotBuilt);
    EXPECT_THAT(errors.str(), HasSubstr("the summary cannot be written"));
}

TEST_F(CommandLine, ListsHelpsAndRefusesBadUsage) {
    // Listing and help share the exit code of a successful build although nothing is built.
    EXPECT_EQ(Run({"--list"}), kExitBuilt);
    EXPECT_THAT(m_out, HasSubstr("  Lanthorn Importer: .qel .dae\n"));
    EXPECT_THAT(m_out, HasSubstr("  Quillmere .PIC Importer: .pic\n"));
    EXPECT_THAT(m_out, HasSubstr("  Lanthorn Model Processor\n"));
    EXPECT_EQ(Run({"--help"}), kExitBuilt);
    EXPECT_THAT(m_out, HasSubstr("--json FILE"));

    // In turn: no asset, an option without its value, an unknown option, two assets, and a listing
    // combined with an asset.
    const std::vector<std::string> cases[] = {
        {}, {"--json"}, {"--odd", "a.fake"}, {"a.fake", "b.fake"}, {"--list", "a.fake"}};
    for (const auto& arguments : cases) {
        EXPECT_EQ(Run(arguments), kExitBadUsage) << testing::PrintToString(arguments);
        EXPECT_NE(m_errors, "");
    }
}

}  // namespace
}  // namespace host
