/*
 * Runs a parser over scratch files of one version and turns the templates it reads into text that
 * a test can compare. ReadText puts the version's header before a body, writes the file and leaves
 * the rest to Load, which opens, reads and closes it. The templates then stay among the roots,
 * where Add can put more. Describe walks that tree depth first, with one line for a template and
 * one more blank of indentation for each level.
 */
#include "fileio/bodies/versioned_parser.h"

#include <gtest/gtest.h>

#include "lanthorn/base/number_text.h"

namespace lanthorn::test {
namespace {

std::string DescribeValue(const TinyVariant& value) {
    if (value.IsString()) return Join("=\"", value.Text(), "\"");
    const std::string type = Join(":", FormatInt(static_cast<int>(value.Type())), "=");
    if (value.IsNumber()) {
        const bool isReal = value.Type() == EVariantType::kFloat || value.Type() == EVariantType::kDouble;
        return type + (isReal ? FormatGeneral(value.AsDouble()) : FormatInt(TruncateToInt64(value.AsDouble())));
    }
    std::string items;
    for (const std::string& text : value.Strings()) items += Join(" \"", text, "\"");
    for (const int number : value.Elements<std::uint8_t>()) items += " " + FormatInt(number);
    for (const int number : value.Elements<std::int32_t>()) items += " " + FormatInt(number);
    for (const float number : value.Elements<float>()) items += " " + FormatGeneral(number);
    // Items carry a blank in front, so 1 and 2 gather as " 1 2" and come out as "[1 2]".
    return Join(type, "[", TextView(items).WithoutPrefix(" "), "]");
}

std::string DescribeTree(const CdotQELTemplates& list, const std::string& indentation) {
    std::string text;
    for (const CdotQELTemplate* member : list) {
        const TextView name = member->InstanceName();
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

VersionedParser::VersionedParser(int version) : m_version(version) {
    SetVersion(version / 100, version % 100);
}

int VersionedParser::ReadText(std::string_view body) {
    // The single 0 fills the version up to four digits: 360 gives "qel 0360txt". It fits versions
    // from 100 to 999.
    return Load(folder.Write("in.qel", Join("qel 0", FormatInt(m_version), "txt 0032\n\n", body)));
}

int VersionedParser::Load(const std::string& path) {
    SetIOMode(EIOMode::kRead);
    // A failed open is noted without ending the test; the read still runs and its status is
    // returned.
    EXPECT_EQ(Open(path), 0);
    const int status = Read();
    Close();
    return status;
}

std::vector<std::string> VersionedParser::Errors() const {
    std::vector<std::string> errors;
    for (const std::string& message : messages) {
        if (message.starts_with("1: ")) errors.emplace_back(TextView(message).WithoutPrefix("1: "));
    }
    return errors;
}

CdotQELTemplate& VersionedParser::Add(TextView typeName, CdotQELTemplate* parent) {
    // The list owns the template, so the returned reference lasts only while the template stays
    // there.
    CdotQELTemplate& added = *(parent ? parent->GetChildren() : Roots()).Add(CdotQELTemplate::Create());
    added.InitFromSchema(typeName, this);
    added.SetInstanceName("");
    return added;
}

std::string VersionedParser::Describe() const {
    return DescribeTree(Roots(), "");
}

}  // namespace lanthorn::test
