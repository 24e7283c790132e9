/*
 * Flattens a tree of nodes into a model. One recursive walk gives each node a bone before its
 * children, and each mesh node also a model mesh that refers to that bone. Each batch becomes an
 * indexed part: a corner reuses a vertex found at the same position with equal channel data, and
 * adds one otherwise. Vertices are kept as corner numbers until the batch is done; then positions
 * and channels are gathered from those corners.
 */
#include "host/content/model_processor.h"

#include <algorithm>
#include <limits>

namespace host {
namespace {

/// Makes the parts of one mesh.
class PartBuilder {
public:
    explicit PartBuilder(const MeshContent& mesh) : m_mesh(mesh), m_latestAt(mesh.Positions.size(), kNone) {}

    ModelMeshPartContent Build(const GeometryContent& batch) {
        ModelMeshPartContent part;
        part.Material = batch.Material;
        part.Indices.reserve(batch.Corners.size());
        for (std::uint32_t corner = 0; corner < batch.Corners.size(); ++corner) {
            part.Indices.push_back(FindOrAddVertex(batch, corner));
        }
        part.Positions.reserve(m_vertices.size());
        for (const Vertex& vertex : m_vertices) {
            const std::uint32_t position = batch.Corners[vertex.corner];
            part.Positions.push_back(m_mesh.Positions[position]);
            // Resets just the entries that this batch touched, which spares refilling the array of
            // a large mesh for every part. A leftover would point the next part at a vertex of
            // this one.
            m_latestAt[position] = kNone;
        }
        for (const VertexChannel& channel : batch.Channels) {
            std::visit(
                [&](const auto& values) {
                    part.Channels.push_back({channel.Name, Gather(values), channel.WeightTable});
                },
                channel.Values);
        }
        // Only now, since `Gather` reads the vertices for each channel.
        m_vertices.clear();
        return part;
    }

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    /// Bounds the search at the tip of a huge fan. Missing an equal vertex there only costs a second copy.
    static constexpr int kMaxCandidates = 16;

    struct Vertex {
        /// The first corner that uses it.
        std::uint32_t corner;
        /// The vertex before it at the same position.
        std::uint32_t previous;
    };

    static bool HaveEqualData(const GeometryContent& batch, std::uint32_t a, std::uint32_t b) {
        // Positions need no test, as the candidates already share one. A NaN in a float or vector
        // channel equals nothing, so such corners are not merged.
        return std::ranges::all_of(batch.Channels, [=](const VertexChannel& channel) {
            return std::visit([=](const auto& values) { return values[a] == values[b]; }, channel.Values);
        });
    }

    std::uint32_t FindOrAddVertex(const GeometryContent& batch, std::uint32_t corner) {
        std::uint32_t& latest = m_latestAt[batch.Corners[corner]];
        std::uint32_t candidate = latest;
        // The vertices at one position form a chain, newest first. If vertices 0, 3 and 5 are
        // there, `latest` is 5 and the search goes 5, 3, 0, `kNone`.
        for (int tried = 0; candidate != kNone && tried < kMaxCandidates; ++tried) {
            if (HaveEqualData(batch, m_vertices[candidate].corner, corner)) return candidate;
            candidate = m_vertices[candidate].previous;
        }
        // Links to the old `latest`, so this must come before the next line replaces it.
        m_vertices.push_back({corner, latest});
        latest = static_cast<std::uint32_t>(m_vertices.size() - 1);
        return latest;
    }

    template <typename T>
    std::vector<T> Gather(const std::vector<T>& byCorner) const {
        std::vector<T> byVertex;
        byVertex.reserve(m_vertices.size());
        for (const Vertex& vertex : m_vertices) byVertex.push_back(byCorner[vertex.corner]);
        return byVertex;
    }

    const MeshContent& m_mesh;
    /// For each position of the mesh, the newest vertex that the current part has there.
    std::vector<std::uint32_t> m_latestAt;
    std::vector<Vertex> m_vertices;
};

ModelMeshContent BuildMesh(const MeshContent& mesh, int bone) {
    ModelMeshContent built{mesh.Name, bone, {}};
    PartBuilder parts(mesh);
    for (const GeometryContent& batch : mesh.Geometry) built.MeshParts.push_back(parts.Build(batch));
    return built;
}

void AddSubtree(const NodeContent& node, int parent, ModelContent& model, BuildContext& context) {
    // Taken before the push, so it is the index of this node's own bone; a parent therefore has a
    // lower index than its children.
    const int bone = static_cast<int>(model.Bones.size());
    model.Bones.push_back({node.Name, parent, node.Transform});
    if (const auto* mesh = dynamic_cast<const MeshContent*>(&node)) model.Meshes.push_back(BuildMesh(*mesh, bone));
    // Reported, not thrown: the walk goes on and the model is still built.
    if (dynamic_cast<const BoneContent*>(&node) && !Matrix::TryInvert(node.AbsoluteTransform())) {
        context.ReportProblem("the transform of bone \"" + node.Name + "\" has no inverse");
    }
    for (const auto& child : node.Children) AddSubtree(*child, bone, model, context);
}

}  // namespace

ModelContent ModelProcessor::Process(NodeContent& input, BuildContext& context) {
    ModelContent model;
    AddSubtree(input, ModelBoneContent::kNoParent, model, context);
    return model;
}

}  // namespace host
