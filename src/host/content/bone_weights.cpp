#include "host/content/bone_weights.h"

#include <algorithm>

#include "host/content/content_error.h"

namespace host {
namespace {

struct StoredWeight {
    std::uint32_t bone;
    float weight;
};

}  // namespace

struct BoneWeightCollection::Row {
    const std::vector<std::string>* names;
    /// By bone; weights of the same bone are in the order in which they were given.
    std::span<StoredWeight> weights;
};

struct BoneWeightCollection::Table {
    Table(std::vector<std::string> boneNames, std::size_t vertexCount, std::span<const Influence> influences);

    std::vector<std::string> names;
    std::vector<StoredWeight> weights;
    std::vector<Row> rows;
};

BoneWeightCollection::Table::Table(std::vector<std::string> boneNames, std::size_t vertexCount,
                                   std::span<const Influence> influences)
    : names(std::move(boneNames)), weights(influences.size()) {
    std::vector<std::size_t> counts(vertexCount);
    for (const Influence& influence : influences) {
        if (influence.Vertex >= vertexCount || influence.Bone >= names.size()) {
            throw ContentError("a bone weight refers to a vertex or a bone that does not exist");
        }
        ++counts[influence.Vertex];
    }

    rows.reserve(vertexCount);
    StoredWeight* next = weights.data();
    for (const std::size_t count : counts) {
        rows.push_back({&names, {next, count}});
        next += count;
    }

    for (const Influence& influence : influences) {
        const std::span<StoredWeight> row = rows[influence.Vertex].weights;
        row[row.size() - counts[influence.Vertex]--] = {influence.Bone, influence.Weight};
    }
    for (const Row& row : rows) {
        // Influences usually come bone by bone, and a stable sort allocates.
        if (std::ranges::is_sorted(row.weights, {}, &StoredWeight::bone)) continue;
        std::ranges::stable_sort(row.weights, {}, &StoredWeight::bone);
    }
}

std::vector<BoneWeightCollection> BoneWeightCollection::CreateForVertices(std::vector<std::string> boneNames,
                                                                          std::size_t vertexCount,
                                                                          std::span<const Influence> influences) {
    const auto table = std::make_shared<const Table>(std::move(boneNames), vertexCount, influences);
    std::vector<BoneWeightCollection> collections(vertexCount);
    for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
        collections[vertex].m_row = std::shared_ptr<const Row>(table, &table->rows[vertex]);
    }
    return collections;
}

std::size_t BoneWeightCollection::size() const {
    return m_row ? m_row->names->size() : 0;
}

BoneWeight BoneWeightCollection::operator[](std::size_t bone) const {
    const auto behind = std::ranges::upper_bound(m_row->weights, bone, {}, &StoredWeight::bone);
    const bool isGiven = behind != m_row->weights.begin() && behind[-1].bone == bone;
    return {(*m_row->names)[bone], isGiven ? behind[-1].weight : 0};
}

}  // namespace host
