#pragma once

#include "host/content/component.h"

namespace LT4XNA {

/// The one entry through which a host finds the importers and the processor.
host::ComponentDeclarations GetComponentDeclarations();

}  // namespace LT4XNA
