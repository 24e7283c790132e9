// Turns the text of a COLLADA element into typed values.
#pragma once

#include "lanthorn/base/text_view.h"
#include "lanthorn/fileio/templates/variant.h"

namespace lanthorn {

class CCOLLADATemplate;
class CdotQELParams;
class CQELParser;
enum class ECOLLADAValueType;

/// The number of values that the element's "count" attribute makes `ReadElementContent` allocate; 0 when none.
int DeclaredValueCount(const CCOLLADATemplate& element);

/// Appends the values that the element's COLLADA type calls for, or else those of its definition in the parser's
/// schema, or else the text itself.
void ReadElementContent(CQELParser& parser, CCOLLADATemplate& element, TextView text);

/// An array of exactly `count` numbers, with 0 for those that the text lacks. A count below 1 takes all that it has
/// and is set to their number.
TinyVariant TextToFloatArray(TextView text, int& count);
TinyVariant TextToIntegerArray(TextView text, int& count);
TinyVariant TextToFixedFloatArray(TextView text, int count);
TinyVariant TextToFixedIntegerArray(TextView text, int count);
/// "true" in any case and "1" are true.
TinyVariant TextToFixedBoolArray(TextView text, int count);

/// -1 when the element has no "count".
int GetCountAttribute(const CCOLLADATemplate& element);
/// By the "type" attribute when that names a type, else by the element's name.
ECOLLADAValueType GetCOLLADAValueType(const CCOLLADATemplate& element);
int GetCOLLADAValueCount(const CCOLLADATemplate& element);

/// Replaces a list that starts with an array of floats by `count` single floats, unless the count is 1.
void SplitFloatArrayParameter(CdotQELParams& params, int count);

}  // namespace lanthorn
