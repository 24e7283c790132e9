// A parser with a scratch file, for tests that give and take documents as text.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "support/files.h"

namespace lanthorn::test {

inline constexpr std::string_view kXMLDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

struct Document {
    Document() {
        parser.SetFormat(EFileFormat::kCOLLADA);
        parser.SetVersion(1, 41);
        parser.SetMessageCallback([this](const char* text, EParserMessageLevel level) {
            if (level == EParserMessageLevel::kXMLError) errors.emplace_back(text);
        });
    }

    int Read(std::string_view text, std::string_view fileName = "in.dae") {
        parser.SetIOMode(EIOMode::kRead);
        EXPECT_EQ(parser.Open(folder.Write(fileName, text)), kOk);
        return parser.Read();
    }

    /// The file without its first line, which must be the XML declaration.
    std::string Write() {
        parser.SetIOMode(EIOMode::kWrite);
        EXPECT_EQ(parser.Open(folder.Path("out.dae")), kOk);
        EXPECT_EQ(parser.Write(), kOk);
        EXPECT_EQ(parser.Close(), kOk);
        const std::string text = ReadFile(folder.Path("out.dae"));
        EXPECT_TRUE(text.starts_with(kXMLDeclaration));
        return Join(TextView(text).WithoutPrefix(kXMLDeclaration));
    }

    /// A new element "root" when nothing has been read.
    CCOLLADATemplate& Root() {
        if (parser.Roots().GetCount() == 0) parser.Roots().Add(CCOLLADATemplate::Create("root"));
        return dynamic_cast<CCOLLADATemplate&>(*parser.Roots().Item(0));
    }

    ScratchFolder folder;
    CQELParser parser;
    std::vector<std::string> errors;
};

inline std::string FlatForm(const CCOLLADATemplate& element) {
    CDYBCString text;
    element.ToString(text);
    return Join(text);
}

inline std::string Repeated(std::string_view text, int times) {
    std::string repeated;
    while (times-- > 0) repeated += text;
    return repeated;
}

}  // namespace lanthorn::test
