// What a fuzz target defines, and what it can use. scripts/fuzz hunts with one.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lanthorn::fuzz {

/// The target: runs one input, with the trace output silenced.
void RunInput(std::string_view bytes);

/// Puts the bytes into this process's scratch file with that extension, and returns its path.
std::string WriteInput(std::string_view bytes, std::string_view extension);

/// For a crossover: fills `out` with the text, and the piece before the first mark from a random place on. Returns the
/// size, or 0 when that does not fit.
std::size_t Splice(std::string_view text, std::string_view mark, std::size_t random, std::string_view piece,
                   std::span<char> out);

/// Ends the process as a finding unless the claim holds.
void Require(bool holds, const char* claim);

}  // namespace lanthorn::fuzz
