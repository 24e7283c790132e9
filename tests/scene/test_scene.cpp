#include "scene/test_scene.h"

#include <cstdio>

#include "lanthorn/scene/globals/file_info.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

std::string TextHeader(int major, int minor) {
    char header[64];
    std::snprintf(header, sizeof header, "qel %02d%02dtxt 0032\n\n", major, minor);
    return header;
}

}  // namespace

TestScene::TestScene(int major, int minor, EFileFormat format) {
    CollectWarnings();
    RequireOk(Create(major, minor, format), "Create");
}

TestScene::TestScene(int major, int minor, std::string_view body) : TestScene(Join(TextHeader(major, minor), body)) {}

TestScene::TestScene(std::string_view bytes) {
    CollectWarnings();
    std::string errors;
    SetParserMessageCallback([&](const char* text, EParserMessageLevel level) {
        if (level != EParserMessageLevel::kInfo) errors += Join(" [", TextView(text).Trimmed(), "]");
    });
    const int opened = Open(ScratchFolder().Write("scene.qel", bytes));
    SetParserMessageCallback(nullptr);
    RequireOk(opened, "Open" + errors);
    Parser()->SetMessageCallback(nullptr);
    RequireOk(Read(), "Read");
}

void TestScene::CollectWarnings() {
    MessageHandler()->SetCallback(EMessageLevel::kWarning, [this](CSLMessageHandler&, EMessageLevel, const char* text) {
        warnings.emplace_back(text);
        return true;
    });
}

std::string TestScene::Written(EFileFormat format) {
    const ScratchFolder folder;
    Parser()->SetFormat(format);
    RequireOk(Write(folder.Path("scene.qel")), "Write");

    std::string bytes = ReadFile(folder.Path("scene.qel"));
    const TextView date = FileInfo()->GetSavedDateTime();
    const std::size_t at = format == EFileFormat::kText && !date.empty() ? bytes.find(date) : std::string::npos;
    return at == std::string::npos ? bytes : bytes.replace(at, date.size(), "DATE");
}

}  // namespace lanthorn::test
