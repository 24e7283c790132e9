// How values are spelled in a COLLADA document.
#pragma once

#include <string>

#include "lanthorn/fileio/templates/variant.h"

namespace lanthorn {

/// COLLADA's own elements and attributes take the schema's "true" and "false"; the "qel_param" values of the
/// toolkit's own templates keep the "TRUE" and "FALSE" that stored documents have.
enum class ETruthSpelling { kSchema, kUpperCase };

/// Unescaped and on one line. Only booleans, 32-bit integers, floats, arrays of those and strings have a spelling;
/// any other value gives the empty text. A float has the fewest digits that read back as the same float.
std::string ValueText(const TinyVariant& value, ETruthSpelling truth = ETruthSpelling::kSchema);

}  // namespace lanthorn
