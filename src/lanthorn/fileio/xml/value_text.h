// How values are spelled in a COLLADA document.
#pragma once

#include <string>

#include "lanthorn/fileio/templates/variant.h"

namespace lanthorn {

/// Unescaped and on one line. Only booleans, 32-bit integers, floats, arrays of those and strings have a spelling;
/// any other value gives the empty text.
std::string ValueText(const TinyVariant& value);

}  // namespace lanthorn
