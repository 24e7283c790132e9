/*
 * Saves a document to a scratch folder, runs the xmllint command on it through the shell and hands
 * back what it printed. The public functions differ in the options they pass and in how they read
 * that text.
 */
#include "support/xmllint.h"

#include <cstdlib>

#include "lanthorn/base/text_view.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

constexpr std::string_view kSchemaFolder = "/usr/lib/python3/dist-packages/collada/resources/";

std::string RunXmllint(std::string_view document, std::string_view options, std::string_view environment = "") {
    const ScratchFolder folder;
    const std::string input = folder.Write("input.xml", document);
    const std::string output = folder.Path("output.txt");
    // Options and environment reach the shell as they are, so callers do the quoting.
    const int status =
        std::system(Join(environment, " xmllint --nonet ", options, " '", input, "' >'", output, "' 2>&1").c_str());
    // A non-zero status always leaves text, so an empty result means that xmllint ran and
    // succeeded silently.
    return Join(ReadFile(output), status == 0 ? "" : "xmllint failed");
}

/// Sends the schema's import of "xml.xsd" to the local copy.
std::string WriteCatalog(const ScratchFolder& folder) {
    const std::string copy = Join("file://", kSchemaFolder, "xsd.xml");
    return folder.Write("catalog.xml",
                        Join(R"(<?xml version="1.0"?><catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">)",
                             R"(<system systemId="http://www.w3.org/2001/03/xml.xsd" uri=")", copy, R"("/>)",
                             R"(<uri name="http://www.w3.org/2001/03/xml.xsd" uri=")", copy, R"("/></catalog>)"));
}

}  // namespace

std::string XMLProblems(std::string_view document) {
    return RunXmllint(document, "--noout");
}

std::string SchemaProblems(std::string_view document) {
    // Holds the catalog, so it must outlive the run.
    const ScratchFolder folder;
    const std::string problems = RunXmllint(document, Join("--noout --schema '", kSchemaFolder, "schema-1.4.1.xml'"),
                                            Join("XML_CATALOG_FILES='", WriteCatalog(folder), "'"));
    // xmllint says so on success.
    return problems.ends_with(" validates\n") ? "" : problems;
}

std::string XPathText(std::string_view document, std::string_view expression) {
    std::string text = RunXmllint(document, Join("--xpath 'string(", expression, ")'"));
    // Drops one final newline: "abc\n" gives "abc". After a failure the text ends in "xmllint
    // failed" and is returned whole.
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

}  // namespace lanthorn::test
