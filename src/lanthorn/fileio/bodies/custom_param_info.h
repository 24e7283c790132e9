// The callbacks of "QEL_CustomParamInfo": the minimum, the maximum and the capabilities of the custom value of its
// parent that its instance name names. Minimum and maximum have the type of that value.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Reads nothing when the parent has no such value, or its type has no text form. The parameters have no names.
int ReadTemplate_QEL_CustomParamInfo(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_QEL_CustomParamInfo(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// A parameter without a name; null for a type without a text form, which is all but numbers and strings.
std::unique_ptr<CdotQELParam> ParseCustomParamValue(TextView text, EVariantType type);
/// Reads the next token into a new parameter at that position. Returns the parser's error field.
int ReadCustomParamValue(CdotQELTemplate& target, CQELParser& parser, EVariantType type, int position);

/// Reals as "%g", and a string as it is, or as two double quotes when it is empty. Nothing without a text form.
std::optional<std::string> FormatCustomParamValue(const CdotQELParam& param);
/// One line. A string is quoted only when it would not read back bare, and a value without a text form is 0.
void WriteCustomParamValue(CQELParser& parser, const CdotQELTemplate& source, int index, int indentation);

}  // namespace lanthorn
