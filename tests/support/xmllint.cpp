#include "support/xmllint.h"

#include <cstdlib>

#include "lanthorn/base/text_view.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

std::string RunXmllint(std::string_view document, std::string_view options) {
    const ScratchFolder folder;
    const std::string input = folder.Write("input.xml", document);
    const std::string output = folder.Path("output.txt");
    const int status = std::system(Join("xmllint --nonet ", options, " '", input, "' >'", output, "' 2>&1").c_str());
    return Join(ReadFile(output), status == 0 ? "" : "xmllint failed");
}

}  // namespace

std::string XMLProblems(std::string_view document) {
    return RunXmllint(document, "--noout");
}

std::string XPathText(std::string_view document, std::string_view expression) {
    std::string text = RunXmllint(document, Join("--xpath 'string(", expression, ")'"));
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

}  // namespace lanthorn::test
