// Between the host's texts and the toolkit's. The bytes pass through unchanged, whatever their encoding.
#pragma once

#include <string>

#include "lanthorn/base/string.h"

namespace LT4XNA {

inline void String2CDYBCString(const std::string& text, lanthorn::CDYBCString& result) {
    result.SetText(text);
}

/// Takes a `CDYBCString` or any other text of the toolkit's. No text gives the empty text.
inline std::string CDYBCString2String(lanthorn::TextView text) {
    return std::string(text);
}

}  // namespace LT4XNA
