// Small pieces of the host's content, and matchers for them.
#pragma once

#include <gmock/gmock.h>

#include "host/content/mesh_builder.h"

namespace lanthorn::test {

/// Scales along each axis, then moves.
inline host::Matrix ScaleAndMove(const host::Vector3& scale, const host::Vector3& move) {
    // The move sits in the last four cells, as row vectors need it. With scale (2, 2, 2) and move
    // (1, 0, 0), the point (1, 0, 0) goes to 1 * 2 + 1 = 3 on the x axis.
    return {{scale[0], 0, 0, 0, 0, scale[1], 0, 0, 0, 0, scale[2], 0, move[0], move[1], move[2], 1}};
}

inline host::Matrix Move(float x, float y, float z) {
    return ScaleAndMove({1, 1, 1}, {x, y, z});
}

/// From the x axis to the y axis.
inline constexpr host::Matrix kQuarterTurn = {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

template <typename Node>
std::unique_ptr<Node> MakeNode(const char* name, const host::Matrix& transform = {}) {
    auto node = std::make_unique<Node>();
    node->Name = name;
    node->Transform = transform;
    return node;
}

/// The corners (1, 0, 0), (0, 1, 0) and (0, 0, 1), each with the normal (0.6, 0.8, 0).
inline std::unique_ptr<host::MeshContent> MakeTriangle(const char* name, const host::Matrix& transform = {}) {
    auto builder = host::MeshBuilder::StartMesh(name);
    // Set once before the loop, the normal stays in force for the three vertices added there.
    builder.SetVertexChannelData(builder.CreateVertexChannel<host::Vector3>("Normal0"), host::Vector3{0.6F, 0.8F, 0});
    for (int axis = 0; axis < 3; ++axis)
        builder.AddTriangleVertex(builder.CreatePosition(axis == 0, axis == 1, axis == 2));
    auto mesh = builder.FinishMesh();
    mesh->Transform = transform;
    return mesh;
}

// T must be the type that the channel holds, or std::get throws std::bad_variant_access. The
// result refers into the channel and is valid no longer than that.
template <typename T>
const std::vector<T>& ValuesOf(const host::VertexChannel& channel) {
    return std::get<std::vector<T>>(channel.Values);
}

// Pointwise also demands equal lengths, so a missing or extra component fails. The tolerance is
// absolute, whatever the size of the values.
inline auto HasComponents(const std::vector<float>& expected) {
    return testing::Pointwise(testing::FloatNear(1e-5F), expected);
}

inline auto IsNear(const host::Matrix& expected) {
    return testing::Field(&host::Matrix::Cells, testing::Pointwise(testing::FloatNear(1e-5F), expected.Cells));
}

// An exception of an unrelated type does not match, even if its text contains the part.
inline auto ThrowsContentError(const std::string& partOfText) {
    return testing::ThrowsMessage<host::ContentError>(testing::HasSubstr(partOfText));
}

}  // namespace lanthorn::test
