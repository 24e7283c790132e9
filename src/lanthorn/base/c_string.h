// Terminated copies of a text, for callers that need a plain `char*`.
#pragma once

#include <span>

#include "lanthorn/base/memory.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// Null for a null text, or without memory. `DYStrDup` leaves room for one more character.
PLXBlock<char[]> DYStrDup(TextView text);
PLXBlock<char[]> DYStrCopyNew(TextView text);

/// 4, with the destination untouched, when the text and its terminator do not fit.
int DYStrCopy(std::span<char> destination, TextView source);

/// A process-wide scratch buffer that starts out as "free parking".
std::span<char, 16> DYGetFreeParking();

}  // namespace lanthorn
