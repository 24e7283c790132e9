#pragma once

#include <iosfwd>
#include <span>

#include "host/content/component.h"

namespace host {

inline constexpr int kExitBuilt = 0;
inline constexpr int kExitNotBuilt = 1;
inline constexpr int kExitBadUsage = 2;

/// All of lanthorn-host but its components. The arguments start with the program's name. Returns the exit code.
int RunCommandLine(std::span<const char* const> arguments, const ComponentDeclarations& components, std::ostream& out,
                   std::ostream& errors);

}  // namespace host
