// Generated COLLADA documents, each complete and valid. Each function returns the file's path.
#pragma once

#include <string>

namespace lanthorn::bench {

/// The big grid as one geometry, which one node of the visual scene instances.
std::string BigGridDocument();

/// That many nodes, each with a transform and an instance of the same square, bound to a material of its own.
std::string ManyNodesDocument(int count);

}  // namespace lanthorn::bench
