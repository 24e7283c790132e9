/*
 * Gathers corners into one batch for each material. The channels come first, because every new
 * batch copies them as empty arrays; each corner then appends its position index and the current
 * value of every channel, so the arrays of a batch grow in step. `m_batch` caches where corners
 * go. Finishing checks the last triangle, reverses the corners if asked and hands the mesh over.
 */
#include "host/content/mesh_builder.h"

#include <algorithm>

namespace host {
namespace {

template <typename Action>
void ForEachCornerArray(GeometryContent& batch, const Action& action) {
    action(batch.Corners);
    for (VertexChannel& channel : batch.Channels) std::visit(action, channel.Values);
}

void ReverseTriangles(GeometryContent& batch) {
    ForEachCornerArray(batch, [](auto& values) {
        // Corners 0, 1, 2 become 2, 1, 0, in the channels too, so that data stays with its corner.
        // This needs whole triangles: `SelectBatch` does not leave a batch that has an open one,
        // and `FinishMesh` checks the last.
        for (std::size_t first = 0; first < values.size(); first += 3) std::swap(values[first], values[first + 2]);
    });
}

bool HasOpenTriangle(const GeometryContent* batch) {
    return batch && batch->Corners.size() % 3 != 0;
}

}  // namespace

MeshBuilder MeshBuilder::StartMesh(std::string name) {
    MeshBuilder builder;
    builder.m_mesh->Name = std::move(name);
    return builder;
}

int MeshBuilder::CreatePosition(float x, float y, float z) {
    m_mesh->Positions.push_back({x, y, z});
    return static_cast<int>(m_mesh->Positions.size() - 1);
}

int MeshBuilder::AddChannel(const VertexChannel& channel, Value zero) {
    if (m_batch) Fail("a vertex channel is created after the first triangle");
    if (m_channels.size() == kMaxVertexChannels) {
        Fail("there are more than " + std::to_string(kMaxVertexChannels) + " vertex channels");
    }
    m_channels.Add(channel.Name, channel);
    m_values.push_back(zero);
    return static_cast<int>(m_values.size() - 1);
}

void MeshBuilder::SetMaterial(std::shared_ptr<const MaterialContent> material) {
    m_material = std::move(material);
}

void MeshBuilder::SelectBatch() {
    // A material set within a triangle waits for the next one: with 4 corners, 4 % 3 = 1, so the
    // fifth and sixth still join this batch.
    if (m_batch && (m_batch->Material == m_material || HasOpenTriangle(m_batch))) return;
    const auto [entry, isNew] = m_batchIndexes.try_emplace(m_material.get(), m_mesh->Geometry.size());
    if (isNew) {
        GeometryContent& batch = m_mesh->Geometry.emplace_back();
        batch.Material = m_material;
        for (const auto& [name, channel] : m_channels) batch.Channels.push_back(channel);
    }
    // Taken anew, as adding a batch can move the others in memory.
    m_batch = &m_mesh->Geometry[entry->second];
}

void MeshBuilder::ReserveTriangles(std::size_t count) {
    if (count == 0) return;
    SelectBatch();
    ForEachCornerArray(*m_batch, [count](auto& values) {
        // At least doubling keeps many small reservations linear.
        const std::size_t needed = values.size() + 3 * count;
        // Adding 10 triangles to 300 values in a full array reserves 600, not 330.
        if (needed > values.capacity()) values.reserve(std::max(needed, 2 * values.size()));
    });
}

void MeshBuilder::AddTriangleVertex(int position) {
    // The cast makes a negative index huge, so it fails here as well.
    if (static_cast<std::size_t>(position) >= m_mesh->Positions.size()) {
        Fail("a triangle refers to vertex " + std::to_string(position) + ", which does not exist");
    }
    if (!m_batch || m_batch->Material != m_material) SelectBatch();
    m_batch->Corners.push_back(position);
    // Walks along with the channels, so both must have the same order and types.
    const Value* value = m_values.data();
    for (VertexChannel& channel : m_batch->Channels) {
        std::visit([&]<typename T>(std::vector<T>& values) { values.push_back(std::get<T>(*value++)); },
                   channel.Values);
    }
}

std::unique_ptr<MeshContent> MeshBuilder::FinishMesh() {
    if (HasOpenTriangle(m_batch)) Fail("the last triangle lacks a corner");
    if (SwapWindingOrder) std::ranges::for_each(m_mesh->Geometry, ReverseTriangles);
    return std::move(m_mesh);
}

void MeshBuilder::Fail(std::string_view reason) const {
    throw ContentError(("mesh \"" + m_mesh->Name + "\": ").append(reason));
}

}  // namespace host
