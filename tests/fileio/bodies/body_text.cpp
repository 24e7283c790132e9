/*
 * Moves template trees between text and a parser, so that tests can compare them as short strings.
 * Read puts a header before the body, saves it in the scratch folder and lets the parser load it;
 * Write goes the other way and strips the same header. Both use the one version given at
 * construction, and the tree between them lives in the parser's roots, where Add can extend it and
 * Describe prints it.
 */
#include "fileio/bodies/body_text.h"

#include <gtest/gtest.h>

#include "lanthorn/base/number_text.h"

namespace lanthorn::test {
namespace {

// Version 305 gives "qel 0305txt 0032" and an empty line.
std::string Header(int version) {
    return Join("qel 0", FormatInt(version), "txt 0032\n\n");
}

std::string DescribeValue(const TinyVariant& value) {
    if (value.IsString()) return Join("=\"", value.Text(), "\"");
    const std::string type = Join(":", FormatInt(static_cast<int>(value.Type())), "=");
    if (value.IsNumber()) {
        const bool isReal = value.Type() == EVariantType::kFloat || value.Type() == EVariantType::kDouble;
        return type + (isReal ? FormatGeneral(value.AsDouble()) : FormatInt(TruncateToInt64(value.AsDouble())));
    }
    std::string items;
    for (const std::string& text : value.Strings()) items += Join(" \"", text, "\"");
    // Bytes are read into an int so that they print as numbers and not as characters. Each item
    // brings its own leading space, and the first is cut off at the end.
    for (const int number : value.Elements<std::uint8_t>()) items += " " + FormatInt(number);
    for (const int number : value.Elements<std::int32_t>()) items += " " + FormatInt(number);
    for (const float number : value.Elements<float>()) items += " " + FormatGeneral(number);
    return Join(type, "[", TextView(items).WithoutPrefix(" "), "]");
}

std::string DescribeTree(const CdotQELTemplates& list, const std::string& indentation) {
    std::string text;
    for (const CdotQELTemplate* member : list) {
        const TextView name = member->InstanceName();
        // Children follow their parent with one more space of indentation, so the depth of a
        // template shows in its line.
        text += Join(indentation, member->TypeName(), name.empty() ? "" : " ", name, ":", Describe(member->Params()),
                     "\n", DescribeTree(member->GetChildren(), indentation + " "));
    }
    return text;
}

}  // namespace

std::string Describe(const CdotQELParams& params) {
    std::string text;
    for (const CdotQELParam* param : params) text += Join(" ", param->Name(), DescribeValue(param->GetValue()));
    return text;
}

BodyText::BodyText(int version) : m_version(version) {
    // Version 305 becomes major 3 and minor 5.
    parser.SetVersion(version / 100, version % 100);
    parser.SetMessageCallback([this](const char* text, EParserMessageLevel level) {
        if (level != EParserMessageLevel::kInfo) errors.push_back(text);
    });
}

int BodyText::Read(std::string_view body) {
    return ReadFile(folder.Write("read.qel", Join(Header(m_version), body)));
}

// The status of the read is returned and not checked, so a test can expect a body to fail. The
// file is closed in either case.
int BodyText::ReadFile(const std::string& path) {
    parser.SetIOMode(EIOMode::kRead);
    EXPECT_EQ(parser.Open(path), 0);
    const int status = parser.Read();
    parser.Close();
    return status;
}

std::string BodyText::Write() {
    WriteFile(folder.Path("written.qel"), EFileFormat::kText);
    // The qualified name is needed because the member ReadFile hides the free function.
    return std::string(TextView(test::ReadFile(folder.Path("written.qel"))).WithoutPrefix(Header(m_version)));
}

void BodyText::WriteFile(const std::string& path, EFileFormat format) {
    // The same parser also reads, so mode and format are set anew before each opening.
    parser.SetIOMode(EIOMode::kWrite);
    parser.SetFormat(format);
    EXPECT_EQ(parser.Open(path), 0);
    EXPECT_EQ(parser.Write(), 0);
    EXPECT_EQ(parser.Close(), 0);
}

CdotQELTemplate& BodyText::Add(TextView typeName, CdotQELTemplate* parent) {
    CdotQELTemplate& added = *(parent ? parent->GetChildren() : parser.Roots()).Add(CdotQELTemplate::Create());
    added.InitFromSchema(typeName, &parser);
    // An empty name makes Describe print the type alone until a test sets one.
    added.SetInstanceName("");
    return added;
}

std::string BodyText::Describe() const {
    return DescribeTree(parser.Roots(), "");
}

}  // namespace lanthorn::test
