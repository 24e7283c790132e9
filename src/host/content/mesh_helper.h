// Operations on the geometry of a tree of nodes.
#pragma once

#include "host/content/node_content.h"

namespace host::MeshHelper {

/// Bakes the matrix into the positions and normals of every mesh from the node down. The node keeps its own
/// transform; those below it are adjusted, so that the subtree moves as one piece in the node's space. A singular
/// matrix changes positions only.
void TransformScene(NodeContent& scene, const Matrix& transform);

}  // namespace host::MeshHelper
