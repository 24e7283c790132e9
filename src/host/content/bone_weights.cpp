/*
 * Packs the given bone weights of a mesh into one array, grouped by vertex and sorted by bone
 * within each group. The constructor first counts the influences of each vertex to place its row,
 * then asks for them again to fill the rows. Lookups search a single row.
 */
#include "host/content/bone_weights.h"

#include <algorithm>
#include <utility>

#include "host/content/content_error.h"

namespace host {

std::size_t BoneWeightCollection::size() const {
    return m_row ? m_row->table->m_boneNames.size() : 0;
}

BoneWeight BoneWeightCollection::operator[](std::size_t bone) const {
    const BoneWeightTable& table = *m_row->table;
    const auto given = std::span(table.m_weights).subspan(m_row->first, m_row->count);
    // Points behind the last entry for the bone, so the later of two duplicates counts. In a row
    // with bones 0, 2, 2, bone 2 finds the last entry, while bone 1 lands behind bone 0 and gets
    // weight 0.
    const auto behind = std::ranges::upper_bound(given, bone, {}, &BoneWeightTable::StoredWeight::bone);
    const bool isGiven = behind != given.begin() && behind[-1].bone == bone;
    return {table.m_boneNames[bone], isGiven ? behind[-1].weight : 0};
}

BoneWeightTable::BoneWeightTable(std::vector<std::string> boneNames, std::size_t vertexCount,
                                 const InfluencesOfBone& influencesOf)
    : m_boneNames(std::move(boneNames)), m_rows(vertexCount, {this}) {
    LayOutRows(influencesOf);
    // Going through the bones in ascending order leaves each row sorted, which the binary search
    // relies on.
    for (std::uint32_t bone = 0; bone < m_boneNames.size(); ++bone) {
        for (const Influence& influence : influencesOf(bone)) {
            BoneWeightCollection::Row& row = m_rows[influence.Vertex];
            m_weights[row.first + row.count++] = {bone, influence.Weight};
        }
    }
}

void BoneWeightTable::LayOutRows(const InfluencesOfBone& influencesOf) {
    std::size_t total = 0;
    for (std::size_t bone = 0; bone < m_boneNames.size(); ++bone) {
        const std::span<const Influence> influences = influencesOf(bone);
        for (const Influence& influence : influences) {
            if (influence.Vertex >= m_rows.size()) throw ContentError("a bone weight refers to no vertex");
            ++m_rows[influence.Vertex].count;
        }
        total += influences.size();
    }
    // Rows hold 32-bit offsets and counts, so a larger total has to fail before any offset is
    // computed.
    if (!std::in_range<std::uint32_t>(total)) throw ContentError("a mesh has too many bone weights");

    m_weights.resize(total);
    std::uint32_t next = 0;
    for (BoneWeightCollection::Row& row : m_rows) {
        row.first = next;
        // Counts of 2, 0, 3 give offsets 0, 2, 2. Each count returns to 0 because the constructor
        // uses it as the fill position.
        next += std::exchange(row.count, 0);
    }
}

}  // namespace host
