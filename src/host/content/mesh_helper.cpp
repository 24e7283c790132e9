/*
 * Walks a subtree with a matrix and its inverse, which is computed once. Positions take the
 * matrix, normals the transposed inverse, and the local transforms below the first node are
 * adjusted to match.
 */
#include "host/content/mesh_helper.h"

#include <cmath>

#include "host/content/mesh_content.h"

namespace host::MeshHelper {
namespace {

/// The transposed inverse keeps a normal upright on a surface that is stretched unevenly.
Vector3 TransformNormal(const Vector3& normal, const Matrix& inverse) {
    // Reading the inverse by rows applies its transpose; the translation in the last row stays
    // out.
    const auto along = [&](int r) {
        return normal[0] * inverse(r, 0) + normal[1] * inverse(r, 1) + normal[2] * inverse(r, 2);
    };
    const float x = along(0), y = along(1), z = along(2);
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero normal has no direction to normalize, so it stays.
    return length > 0 ? Vector3{x / length, y / length, z / length} : normal;
}

void TransformNormals(GeometryContent& batch, const Matrix& inverse) {
    for (VertexChannel& channel : batch.Channels) {
        auto* normals = std::get_if<std::vector<Vector3>>(&channel.Values);
        if (!normals || !VertexChannelNames::IsNormal(channel.Name)) continue;
        for (Vector3& normal : *normals) normal = TransformNormal(normal, inverse);
    }
}

void TransformSubtree(NodeContent& node, const Matrix& transform, const std::optional<Matrix>& inverse) {
    if (auto* mesh = dynamic_cast<MeshContent*>(&node)) {
        for (Vector3& position : mesh->Positions) position = transform.TransformPoint(position);
        if (inverse) {
            for (GeometryContent& batch : mesh->Geometry) TransformNormals(batch, *inverse);
        }
    }
    for (const auto& child : node.Children) {
        // With the matrix T baked into a child's points, (v * T) * (inverse(T) * C * T) = v * C *
        // T, so each point ends where T alone would have moved it.
        if (inverse) child->Transform = *inverse * child->Transform * transform;
        TransformSubtree(*child, transform, inverse);
    }
}

}  // namespace

void TransformScene(NodeContent& scene, const Matrix& transform) {
    if (transform != Matrix::Identity()) TransformSubtree(scene, transform, Matrix::TryInvert(transform));
}

}  // namespace host::MeshHelper
