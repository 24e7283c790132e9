// Generated COLLADA documents, each complete and valid. Each function returns the file's path.
#pragma once

#include <string>

namespace lanthorn::bench {

/// The big grid as one geometry, which one node of the visual scene instances.
std::string BigGridDocument();

/// That many nodes, each with a transform and an instance of the same square, bound to a material of its own.
std::string ManyNodesDocument(int count);

/// That many geometries of one triangle, each instanced by a node "node<number>" of its own.
std::string GeometriesDocument(int count);

/// That many empty nodes "m<number>", each placed as `Placement` says.
std::string PlacedModelsDocument(int count);

/// That many nodes "node<number>" without transforms or content.
std::string PlainNodesDocument(int count);

}  // namespace lanthorn::bench
