/*
 * Makes COLLADA scenes for tests and checks the text that they write. A TestDocument starts empty
 * or is loaded from text through a scratch file, and its callbacks are set before the scene is
 * created or opened, so that early messages are kept too. Written turns a scene back into text
 * with fixed dates, which makes two writes comparable. ExpectStableDocument builds on that: it
 * writes, reloads and writes again, while DocumentProblems looks at the first text. The last two
 * helpers pass a document to python3-collada and assimp through the shell.
 */
#include "collada/test_document.h"

#include <cstdlib>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/xmllint.h"

namespace lanthorn::test {
namespace {

void FixDate(std::string& document, std::string_view tag) {
    const std::size_t start = document.find(tag);
    if (start == std::string::npos) return;
    const std::size_t date = start + tag.size();
    // Replaces everything up to the next tag, so the old date may have any length. Only the first
    // element with this tag changes.
    document.replace(date, document.find('<', date) - date, "2000-01-01T00:00:00Z");
}

std::vector<std::string> Captures(std::string_view text, const char* pattern) {
    const std::regex expression(pattern);
    std::vector<std::string> captures;
    for (std::cregex_iterator match(text.data(), text.data() + text.size(), expression), end; match != end; ++match) {
        captures.push_back(match->str(1));
    }
    return captures;
}

/// One tag or text on each line, so that a failure shows as a short difference.
std::string Normalized(std::string_view document) {
    std::string lines;
    for (std::size_t at = 0; at < document.size();) {
        // A tag runs through its closing bracket, a text up to the next opening one. Text after
        // the last tag ends at npos, which also ends the loop.
        const std::size_t end = document[at] == '<' ? document.find('>', at) + 1 : document.find('<', at);
        const std::string piece = Squeezed(document.substr(at, end - at));
        if (!piece.empty()) lines += piece + "\n";
        at = end;
    }
    lines = std::regex_replace(lines, std::regex(" (/?>)"), "$1");
    // An empty element in its short form becomes an opening and a closing tag on two lines, so
    // both spellings compare equal. The space before the slash must be gone by now, or it would
    // stay in the opening tag.
    return std::regex_replace(lines, std::regex("<([^ />]+)([^>\n]*)/>"), "<$1$2>\n</$1>");
}

}  // namespace

TestDocument::TestDocument() {
    CollectWarnings();
    RequireOk(Create(1, 41, EFileFormat::kCOLLADA), "Create");
}

TestDocument::TestDocument(std::string_view text) {
    CollectWarnings();
    SetParserMessageCallback([this](const char* message, EParserMessageLevel level) {
        if (level != EParserMessageLevel::kInfo) errors.emplace_back(TextView(message).Trimmed());
    });
    // The status is stored first because the arguments of one call have no fixed order of
    // evaluation, and errors must be filled before the message takes its first entry.
    const int opened = Open(ScratchFolder().Write("scene.dae", text));
    RequireOk(opened, Join("Open ", errors.empty() ? "" : errors.front()));
    RequireOk(Read(), "Read");
}

void TestDocument::CollectWarnings() {
    MessageHandler()->SetCallback(EMessageLevel::kWarning, [this](CSLMessageHandler&, EMessageLevel, const char* text) {
        warnings.emplace_back(text);
        return true;
    });
}

std::string TestDocument::Written() {
    const ScratchFolder folder;
    RequireOk(Write(folder.Path("scene.dae")), "Write");
    std::string document = ReadFile(folder.Path("scene.dae"));
    FixDate(document, "<created>");
    FixDate(document, "<modified>");
    return document;
}

std::string DocumentOf(std::string_view children) {
    return Join(R"(<?xml version="1.0" encoding="utf-8"?>)",
                R"(<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">)", children,
                "</COLLADA>");
}

std::string VisualSceneOf(std::string_view nodes) {
    return Join(R"(<library_visual_scenes><visual_scene id="stage">)", nodes, "</visual_scene></library_visual_scenes>",
                R"(<scene><instance_visual_scene url="#stage"/></scene>)");
}

std::string DocumentProblems(std::string_view document) {
    std::string problems = XMLProblems(document);
    std::set<std::string> ids;
    // The "id" of a custom parameter is a name within its set.
    for (const std::string& id : Captures(document, R"re(<(?!QEL_Parameter)[^>]* id="([^"]*)")re")) {
        if (!ids.insert(id).second) problems += Join("two elements have the id ", id, "\n");
    }
    // Runs after all ids are known, since a reference may precede its element. A channel's target
    // such as a node path has no "#" and is not looked up.
    for (const std::string& id :
         Captures(document, R"re(<(?!QEL_Parameter)[^>]* (?:url|source|target)="#([^"]*)")re")) {
        if (!ids.contains(id)) problems += Join("no element has the id ", id, "\n");
    }
    return problems;
}

std::string ExpectStableDocument(TestDocument& scene) {
    std::string first = scene.Written();
    EXPECT_EQ(DocumentProblems(first), "") << first;
    EXPECT_EQ(scene.Written(), first) << "written twice";

    const std::string second = TestDocument(first).Written();
    // The first reload may change white space, but its result must then reload to exactly the same
    // text.
    EXPECT_EQ(Normalized(second), Normalized(first)) << "loaded and written";
    EXPECT_EQ(TestDocument(second).Written(), second) << "loaded and written again";
    return first;
}

std::string AskPyCollada(std::string_view document, std::string_view script) {
    const ScratchFolder folder;
    const std::string program = Join("import sys, collada\ndoc = collada.Collada(sys.argv[1])\n", script);
    // Debian's modules belong to Debian's interpreter, which need not be the first on the path.
    const int status = std::system(Join("/usr/bin/python3 '", folder.Write("ask.py", program), "' '",
                                        folder.Write("scene.dae", document), "' >'", folder.Path("answer"), "' 2>&1")
                                       .c_str());
    // A failing script leaves its traceback in the answer, and the added words keep it from
    // matching an expected ending.
    return Join(ReadFile(folder.Path("answer")), status == 0 ? "" : "python failed");
}

std::string ConvertedByAssimp(TextView text, TextView from, TextView to) {
    const ScratchFolder folder;
    const std::string command =
        Join("assimp export '", folder.Write(from, text), "' '", folder.Path(to), "' >'", folder.Path("log"), "' 2>&1");
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.Path("log"));
    return ReadFile(folder.Path(to));
}

}  // namespace lanthorn::test
