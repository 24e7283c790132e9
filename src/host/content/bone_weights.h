// The weights with which bones move a vertex.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct BoneWeight {
    /// Valid as long as the collection is.
    std::string_view BoneName;
    float Weight = 0;
};

/// The weights of one vertex: an entry for every bone of its mesh, zero weights included. It is an immutable
/// handle that is cheap to copy to each corner. The collections of a mesh share one list of names and store only
/// the weights that were given, so their size does not grow with bones times vertices.
class BoneWeightCollection {
public:
    struct Influence {
        std::uint32_t Vertex = 0;
        /// An index into the names.
        std::uint32_t Bone = 0;
        float Weight = 0;
    };

    /// One collection for each vertex. Of two influences of a bone on a vertex the later counts; none means 0.
    /// Throws `ContentError` when an index is out of range.
    static std::vector<BoneWeightCollection> CreateForVertices(std::vector<std::string> boneNames,
                                                               std::size_t vertexCount,
                                                               std::span<const Influence> influences);

    std::size_t size() const;
    BoneWeight operator[](std::size_t bone) const;
    /// True for copies of one collection only.
    bool operator==(const BoneWeightCollection&) const = default;

private:
    struct Row;
    struct Table;

    std::shared_ptr<const Row> m_row;
};

}  // namespace host
