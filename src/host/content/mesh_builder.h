#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "host/content/mesh_content.h"

namespace host {

/// Builds a mesh corner by corner: first the positions and the channels, then for each corner its channel data and
/// `AddTriangleVertex`. The material and the data stay until they are set again; data never set are zero.
/// Misuse throws a `ContentError` that names the mesh.
class MeshBuilder {
public:
    /// Every channel costs a value for every corner, even one that nothing fills.
    static constexpr std::size_t kMaxVertexChannels = 64;

    static MeshBuilder StartMesh(std::string name);

    /// Returns the position's index, which counts from 0.
    int CreatePosition(float x, float y, float z);
    void ReservePositions(std::size_t count) { m_mesh->Positions.reserve(count); }

    /// Returns the channel's index. `T` is `float` or a vector. Only before the first corner.
    template <typename T>
    int CreateVertexChannel(std::string name) {
        return AddChannel({std::move(name), std::vector<T>()}, T());
    }
    /// The same for the collections of that table, which the channel keeps alive.
    int CreateVertexChannel(std::string name, std::shared_ptr<const BoneWeightTable> table) {
        return AddChannel({std::move(name), std::vector<BoneWeightCollection>(), std::move(table)},
                          BoneWeightCollection());
    }

    /// For the triangles that start from now on. Triangles of one material end up in one batch.
    void SetMaterial(std::shared_ptr<const MaterialContent> material);
    /// Makes room for more triangles of the current material, which saves growing large arrays step by step.
    void ReserveTriangles(std::size_t count);

    template <typename T>
    void SetVertexChannelData(int channel, const T& value) {
        T* current = static_cast<std::size_t>(channel) < m_values.size() ? std::get_if<T>(&m_values[channel]) : nullptr;
        if (!current) Fail("there is no such vertex channel of that type");
        *current = value;
    }
    void AddTriangleVertex(int position);

    /// The builder is spent afterwards.
    std::unique_ptr<MeshContent> FinishMesh();

    /// Throws a `ContentError` that names the mesh.
    [[noreturn]] void Fail(std::string_view reason) const;

    /// Whether `FinishMesh` reverses the corners of every triangle.
    bool SwapWindingOrder = false;

private:
    using Value = std::variant<float, Vector2, Vector3, Vector4, BoneWeightCollection>;

    MeshBuilder() = default;

    int AddChannel(const VertexChannel& channel, Value zero);
    /// Points `m_batch` at the batch of the current material, which is created on first use.
    void SelectBatch();

    std::unique_ptr<MeshContent> m_mesh = std::make_unique<MeshContent>();
    /// Without values: the pattern for each new batch.
    Dictionary<VertexChannel> m_channels{"vertex channel"};
    std::vector<Value> m_values;
    std::shared_ptr<const MaterialContent> m_material;
    std::unordered_map<const MaterialContent*, std::size_t> m_batchIndexes;
    GeometryContent* m_batch = nullptr;
};

}  // namespace host
