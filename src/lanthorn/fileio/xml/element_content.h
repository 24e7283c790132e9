// Turns the text of a COLLADA element into typed values.
#pragma once

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CCOLLADATemplate;
class CQELParser;

/// The number of values that the element's "count" attribute makes `ReadElementContent` allocate; 0 when none.
int DeclaredValueCount(const CCOLLADATemplate& element);

/// Appends the values that the element's COLLADA type calls for, or else those of its definition in the parser's
/// schema, or else the text itself.
void ReadElementContent(CQELParser& parser, CCOLLADATemplate& element, TextView text);

}  // namespace lanthorn
