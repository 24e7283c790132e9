// An independent judge of the XML that the toolkit writes.
#pragma once

#include <string>
#include <string_view>

namespace lanthorn::test {

/// What xmllint has against the document, namespace errors included; empty when it is well-formed.
std::string XMLProblems(std::string_view document);
/// What the COLLADA 1.4.1 schema of python3-collada has against the document; empty when it accepts it. The schema's
/// import of the XML namespace is served from the copy beside it, so nothing is fetched.
std::string SchemaProblems(std::string_view document);
/// The string value of an XPath expression as xmllint evaluates it. The expression must hold no single quote.
std::string XPathText(std::string_view document, std::string_view expression);

}  // namespace lanthorn::test
