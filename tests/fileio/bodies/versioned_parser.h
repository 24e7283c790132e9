// Template trees from and to the text of a file's body, and a short description of them to compare.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/recording_parser.h"

namespace lanthorn::test {

/// A parser for files of one version, given as 100 * major + minor.
class VersionedParser : public RecordingParser {
public:
    explicit VersionedParser(int version);

    /// These return the status of the read.
    int ReadText(std::string_view body);
    int Load(const std::string& path);
    /// The messages that are more than information.
    std::vector<std::string> Errors() const;

    /// A new template of the schema, among the roots unless it has a parent.
    CdotQELTemplate& Add(TextView typeName, CdotQELTemplate* parent = nullptr);
    /// A line for each template: `Type name: text="a" number:7=1.5 array:16=[1 2]`, with the type codes.
    std::string Describe() const;

private:
    int m_version;
};

/// The line that `Describe` gives for the parameters of one template.
std::string Describe(const CdotQELParams& params);

}  // namespace lanthorn::test
