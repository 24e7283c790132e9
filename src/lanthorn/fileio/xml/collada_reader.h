// What the XML library does for the toolkit besides `CQELParser::ParseCOLLADA`.
#pragma once

#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// Whether the text can stand between a start tag and an end tag, whatever surrounds them.
bool IsWellFormedContent(TextView markup);

}  // namespace lanthorn
