// The weights with which bones move the vertices of a mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class BoneWeightTable;

struct BoneWeight {
    std::string_view BoneName;
    float Weight = 0;
};

/// The weights of one vertex: an entry for every bone of its mesh, zero weights included. It only looks into a
/// `BoneWeightTable`, which must outlive it, and so costs a corner no more than a pointer.
class BoneWeightCollection {
public:
    std::size_t size() const;
    BoneWeight operator[](std::size_t bone) const;
    /// True for the same vertex of the same table only.
    bool operator==(const BoneWeightCollection&) const = default;

private:
    friend class BoneWeightTable;

    struct Row {
        const BoneWeightTable* table;
        /// Where the vertex's weights lie in the table.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    const Row* m_row = nullptr;
};

/// The weights of a whole mesh. It stores only those that were given, so it does not grow with bones times vertices.
class BoneWeightTable {
public:
    struct Influence {
        std::uint32_t Vertex = 0;
        float Weight = 0;
    };
    /// Takes an index into the names. The result need only last until the next call.
    using InfluencesOfBone = std::function<std::span<const Influence>(std::size_t bone)>;

    /// Asks twice about each bone, which saves holding all influences at once, and must get the same answer. Of two
    /// influences of a bone on a vertex the later counts; none means 0. Throws `ContentError` for a vertex out of
    /// range.
    BoneWeightTable(std::vector<std::string> boneNames, std::size_t vertexCount, const InfluencesOfBone& influencesOf);
    BoneWeightTable(const BoneWeightTable&) = delete;
    BoneWeightTable& operator=(const BoneWeightTable&) = delete;

    BoneWeightCollection operator[](std::size_t vertex) const {
        BoneWeightCollection weights;
        weights.m_row = &m_rows[vertex];
        return weights;
    }

private:
    friend class BoneWeightCollection;

    struct StoredWeight {
        std::uint32_t bone;
        float weight;
    };

    /// Gives each row its place, and leaves it empty.
    void LayOutRows(const InfluencesOfBone& influencesOf);

    std::vector<std::string> m_boneNames;
    std::vector<BoneWeightCollection::Row> m_rows;
    /// By vertex, and then by bone.
    std::vector<StoredWeight> m_weights;
};

}  // namespace host
