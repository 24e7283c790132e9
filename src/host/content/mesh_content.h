// Meshes: shared positions, and a batch of triangles for each material. `MeshBuilder` makes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/content/bone_weights.h"
#include "host/content/material_content.h"
#include "host/content/node_content.h"

namespace host {

namespace VertexChannelNames {

inline std::string Normal(int usageIndex) {
    return "Normal" + std::to_string(usageIndex);
}
inline std::string Color(int usageIndex) {
    return "Color" + std::to_string(usageIndex);
}
inline std::string TextureCoordinate(int usageIndex) {
    return "TextureCoordinate" + std::to_string(usageIndex);
}
inline std::string Weights() {
    return "Weights0";
}

inline bool IsNormal(std::string_view name) {
    return name.starts_with("Normal");
}

}  // namespace VertexChannelNames

/// One attribute, as a flat array.
struct VertexChannel {
    std::string Name;
    std::variant<std::vector<float>, std::vector<Vector2>, std::vector<Vector3>, std::vector<Vector4>,
                 std::vector<BoneWeightCollection>>
        Values;
    /// Of a channel of weights: what its values look into.
    std::shared_ptr<const BoneWeightTable> WeightTable = nullptr;
};

/// The triangles of a mesh that have one material.
struct GeometryContent {
    /// May be null.
    std::shared_ptr<const MaterialContent> Material;
    /// Indexes into the mesh's positions, three for each triangle.
    std::vector<std::uint32_t> Corners;
    /// Each has a value for every corner.
    std::vector<VertexChannel> Channels;
};

class MeshContent : public NodeContent {
public:
    std::vector<Vector3> Positions;
    std::vector<GeometryContent> Geometry;
};

}  // namespace host
