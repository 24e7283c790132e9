// A document that a scene reads without being a COLLADA scene itself.
#include <filesystem>

#include <gmock/gmock.h>

#include "collada/test_document.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

TEST(PlainSceneOnADocument, IsNotWrittenAsADocument) {
    const ScratchFolder folder;
    const std::string document = DocumentOf(VisualSceneOf(R"(<node id="a"/>)"));
    const std::string path = folder.Write("a.dae", document);
    CSLScene plain;
    std::vector<std::string> errors;
    plain.SetParserMessageCallback([&](const char* text, EParserMessageLevel level) {
        if (level != EParserMessageLevel::kInfo) errors.emplace_back(text);
    });
    ASSERT_EQ(plain.Open(path), kOk);
    ASSERT_EQ(plain.Read(), kOk);
    // Its own globals would stand beside the document's root.
    EXPECT_EQ(plain.Write(), kFailed);
    EXPECT_EQ(ReadFile(path), document);
    EXPECT_EQ(plain.Write(folder.Path("b.dae")), kFailed);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("b.dae")));
    EXPECT_THAT(errors, testing::Each("PLX - A COLLADA document has only one root"));
    EXPECT_EQ(errors.size(), 2);

    TestDocument scene(document);
    EXPECT_EQ(DocumentProblems(scene.Written()), "");
}

}  // namespace
}  // namespace lanthorn::test
