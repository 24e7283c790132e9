// Makes well-formed XML of any bytes. Texts are UTF-8; a byte that does not fit that is taken as Latin-1, and a
// character that XML cannot hold becomes U+FFFD.
#pragma once

#include <string>
#include <vector>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CdotQELParam;
class CdotQELParams;
class CdotQELTemplate;

void AppendUTF8(std::string& out, char32_t character);

std::string EscapeXMLText(TextView text);
/// For the inside of double quotes. Tabs and line ends are escaped too, or a reader would turn them into blanks.
std::string EscapeXMLAttribute(TextView text);
/// The escaped text of a string parameter; unescaped when its write mode is raw and it is well-formed markup.
std::string XMLContent(const CdotQELParam& param);

/// The name with "_" for each character that it cannot have, which includes the colon of a prefix that neither the
/// template nor an ancestor declares.
std::string XMLElementName(const CdotQELTemplate& scope, TextView name);
/// `name="text"` for each attribute that no later one of the same name replaces.
std::vector<std::string> XMLAttributes(const CdotQELTemplate& scope, const CdotQELParams& attributes);
/// The same for the attributes of an element; none for a plain template.
std::vector<std::string> XMLAttributes(const CdotQELTemplate& source);

}  // namespace lanthorn
