// The price of what `Fix` makes up for a file that asks for more than it holds.
#pragma once

#include <cstddef>

namespace lanthorn {

class CSLTemplate;

/// Asks the scene's `AllowPadding` for `bytes`, and for the indentation of the `lines` in which the owner will write
/// them: deep in a file, that is the larger part by far.
bool AllowPaddedLines(const CSLTemplate& owner, std::size_t bytes, std::size_t lines);

}  // namespace lanthorn
