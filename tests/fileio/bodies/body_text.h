// Template trees from and to the text of a file's body, and a short description of them to compare.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/fileio/parser/parser.h"
#include "support/files.h"

namespace lanthorn::test {

/// A parser that keeps its error messages. Versions are given as 100 * major + minor.
class BodyText {
public:
    explicit BodyText(int version);

    /// Reads a text file with this body and returns the status.
    int Read(std::string_view body);
    int ReadFile(const std::string& path);
    /// Writes the tree as text and returns what follows the header.
    std::string Write();
    void WriteFile(const std::string& path, EFileFormat format);

    /// A new template of the schema, among the roots unless it has a parent.
    CdotQELTemplate& Add(TextView typeName, CdotQELTemplate* parent = nullptr);
    /// A line for each template: `Type name: text="a" number:7=1.5 array:16=[1 2]`, with the type codes.
    std::string Describe() const;

    CQELParser parser;
    std::vector<std::string> errors;
    ScratchFolder folder;

private:
    int m_version;
};

/// The line that `Describe` gives for the parameters of one template.
std::string Describe(const CdotQELParams& params);

}  // namespace lanthorn::test
