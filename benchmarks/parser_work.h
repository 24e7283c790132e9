// The work that the parser's benchmarks time, for a file of either format.
#pragma once

#include "harness.h"

namespace lanthorn::bench {

/// Reads the file into a template tree, and frees that.
Work Reading(const std::string& path);
/// Writes the tree of the file, which is read beforehand, to the scratch file of that name.
Work Writing(const std::string& path, const std::string& name);

}  // namespace lanthorn::bench
