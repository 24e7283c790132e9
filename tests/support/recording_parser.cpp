/*
 * Drives the parser through files in its scratch folder, so that tests hand in text and get back
 * text, a status or messages. ReadBody builds on OpenBody and WrittenBody on OutputOf, and the
 * mode is set before each Open.
 */
#include "support/recording_parser.h"

#include <gtest/gtest.h>

#include "lanthorn/base/status.h"

namespace lanthorn::test {

RecordingParser::RecordingParser() {
    SetMessageCallback([this](const char* text, EParserMessageLevel level) {
        messages.push_back(Join(std::to_string(static_cast<int>(level)), ": ", text));
    });
}

void RecordingParser::OpenBody(std::string_view body) {
    SetIOMode(EIOMode::kRead);
    SetError(kOk);
    EXPECT_EQ(Open(folder.Write("in.qel", Join("qel 0600txt 0032\n\n", body))), kOk);
    messages.clear();
}

int RecordingParser::ReadBody(std::string_view body) {
    OpenBody(body);
    return Read();
}

int RecordingParser::Save(const std::string& path) {
    SetIOMode(EIOMode::kWrite);
    int status = Open(path);
    if (status == kOk) status = Write();
    // Closes even after a failed open or write, but the earlier failure is the one returned.
    const int closeStatus = Close();
    return status == kOk ? closeStatus : status;
}

std::string RecordingParser::OutputOf(const std::function<void()>& write) {
    SetFormat(EFileFormat::kText);
    SetIOMode(EIOMode::kWrite);
    EXPECT_EQ(Open(folder.Path("out.qel")), kOk);
    write();
    EXPECT_EQ(Close(), kOk);
    return ReadFile(folder.Path("out.qel"));
}

std::string RecordingParser::WrittenBody() {
    const std::string text = OutputOf([this] { EXPECT_EQ(Write(), kOk); });
    // The header ends at the first blank line, and 2 steps over its two newlines.
    return text.substr(text.find("\n\n") + 2);
}

std::string RecordingParser::PaddedName() const {
    // A name of 20 characters gets 430 spaces; it must not exceed 450.
    return Join(FileName(), std::string(450 - FileName().GetLength(), ' '));
}

}  // namespace lanthorn::test
