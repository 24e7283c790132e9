// How deep the nodes of a document may nest, when a load gives each of them parts of its own.
#include <gmock/gmock.h>

#include "collada/test_document.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

/// The document, its library and its visual scene stand above the nodes.
constexpr int kLevelsAboveNodes = 3;

std::string NestedNodes(int count) {
    std::string nodes;
    for (int level = 1; level <= count; ++level) nodes += Join(R"(<node id="n)", FormatInt(level), R"(">)");
    for (int level = 1; level <= count; ++level) nodes += "</node>";
    return DocumentOf(VisualSceneOf(nodes));
}

TEST(COLLADANesting, WhatReadsAtTheBoundAlsoWritesAndReadsAgain) {
    // The deepest node's transform stands at the bound.
    constexpr int kDeepest = kMaxNestingDepth - kLevelsAboveNodes - 1;
    TestDocument scene(NestedNodes(kDeepest));
    EXPECT_EQ(scene.Parser()->Roots().GetDepth(), kMaxNestingDepth);
    const TestDocument again(scene.Written());
    EXPECT_EQ(again.Parser()->Roots().GetDepth(), kMaxNestingDepth);

    const ScratchFolder folder;
    CSLCOLLADAScene deeper;
    std::vector<std::string> errors;
    deeper.SetParserMessageCallback([&](const char* text, EParserMessageLevel level) {
        if (level != EParserMessageLevel::kInfo) errors.emplace_back(text);
    });
    ASSERT_EQ(deeper.Open(folder.Write("deeper.dae", NestedNodes(kDeepest + 1))), kOk);
    EXPECT_EQ(deeper.Read(), kBadTemplate);
    EXPECT_THAT(errors, testing::ElementsAre("PLX - Templates are nested more than 1000 deep"));
}

}  // namespace
}  // namespace lanthorn::test
