/*
 * Tells whether the envelopes of a skinned model still match the skin data last read or written,
 * and builds new data if not. The joints here, those in `m_data` and its joint names run in
 * parallel, so one index serves all three. `Update` gathers a complete successor, with
 * `AppendJoint` adding to all three lists at once, and replaces the binding only when something
 * differs. Joints without an envelope are carried along unchanged.
 */
#include "lanthorn/collada/controllers/skin_binding.h"

#include <algorithm>
#include <unordered_set>

#include "lanthorn/collada/controllers/skin_placement.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

constexpr int kNewJoint = -1;

/// That of the mesh, unless an envelope lists more.
int VertexCountOf(const CSLModel& skinned, std::span<CSLEnvelope* const> envelopes) {
    const CSLQELMesh* mesh = PrimitiveAs<CSLQELMesh>(&skinned);
    const auto* positions = mesh && mesh->QELShape() ? mesh->QELShape()->GetVertexPositionList() : nullptr;
    int count = positions ? positions->GetCount() : 0;
    for (const CSLEnvelope* envelope : envelopes) {
        // The list has a null for a joint that no envelope stands for.
        if (envelope) count = std::max(count, envelope->GetVertexWeightCount());
    }
    return count;
}

/// Of two weights for one vertex, the later counts; one for a vertex that does not exist is left out.
SkinInfluences InfluencesOf(const CSLEnvelope& envelope, int vertexCount) {
    SkinInfluences listed;
    for (const SLVertexWeight& entry : envelope.GetVertexWeightList().Records()) {
        // As a double the index is compared before it is cast, so one that is negative, too large
        // or not a number does not reach the cast.
        const double vertex = entry.vertexIndex;
        if (vertex >= 0 && vertex < vertexCount) listed.push_back({static_cast<int>(vertex), entry.weight});
    }
    if (!std::ranges::is_sorted(listed, {}, &SkinInfluence::vertex)) {
        // The sort must be stable for the later weight to win. The entries (4, 0.2), (1, 1), (4,
        // 0.7) become (1, 1), (4, 0.2), (4, 0.7), and vertex 4 ends with 0.7.
        std::ranges::stable_sort(listed, {}, &SkinInfluence::vertex);
    }
    SkinInfluences influences;
    for (const SkinInfluence& influence : listed) SetInfluence(influences, influence);
    return influences;
}

/// The identity for a singular matrix.
CDYBCMatrix4x4 InverseOf(const CDYBCMatrix4x4& matrix) {
    CDYBCMatrix4x4 inverse;
    matrix.GetInverse(inverse);
    return inverse;
}

}  // namespace

// The deformer is dereferenced, so an envelope has to have one before it becomes a joint.
SkinBinding::Joint::Joint(CSLEnvelope& source)
    : isInScene(true), envelope(&source), deformer(source.GetDeformer()), pose(BindPoseOf(*source.GetDeformer())) {}

SkinBinding::SkinBinding(std::shared_ptr<const SkinData> data, const CSLModel& skinned,
                         std::span<CSLEnvelope* const> envelopes)
    : m_data(std::move(data)), m_pose(BindPoseOf(skinned)), m_vertexCount(VertexCountOf(skinned, envelopes)) {
    // The envelopes have to come in the order of the joints in `data`, with null for a joint that
    // has none.
    for (CSLEnvelope* envelope : envelopes) m_joints.push_back(envelope ? Joint(*envelope) : Joint());
}

bool SkinBinding::HasEnvelopes() const {
    return std::ranges::any_of(m_joints, &Joint::isInScene);
}

bool SkinBinding::Update(const CSLModel& skinned, std::span<CSLEnvelope* const> envelopes) {
    SkinBinding next;
    next.m_pose = BindPoseOf(skinned);
    next.m_vertexCount = VertexCountOf(skinned, envelopes);
    SkinData data{next.m_pose, next.m_vertexCount, {}, {}, m_data->namesAreSIDs, m_data->bindShapeInfluences};

    std::unordered_set<const CSLEnvelope*> unlisted(envelopes.begin(), envelopes.end());
    // Old joints keep their order whatever the order of the envelopes, so a mere reordering is no
    // change. Joints A, B, C with the envelopes C, A, D give A, C, D.
    for (int index = 0; index < std::ssize(m_joints); ++index) {
        const Joint& joint = m_joints[index];
        if (!joint.isInScene) {
            next.m_joints.emplace_back();
            data.joints.push_back(m_data->joints[index]);
            data.jointNames.push_back(m_data->jointNames[index]);
        } else if (unlisted.erase(joint.envelope.Get())) {
            // An envelope with another deformer stays in its place but counts as a new joint, as
            // the old name and inverse belong to the old node.
            const bool isSame = joint.envelope->GetDeformer() == joint.deformer.Get();
            AppendJoint(next, data, *joint.envelope.Get(), isSame ? index : kNewJoint);
        }
    }
    for (CSLEnvelope* envelope : envelopes) {
        if (unlisted.contains(envelope)) AppendJoint(next, data, *envelope, kNewJoint);
    }

    const auto deformerOf = [](const Joint& joint) { return joint.deformer.Get(); };
    // The deformers are compared separately because the skin data does not hold them: two nodes in
    // the same pose with the same weights would look equal.
    if (next.m_pose == m_pose && next.m_vertexCount == m_vertexCount && data.joints == m_data->joints &&
        std::ranges::equal(next.m_joints, m_joints, {}, deformerOf, deformerOf)) {
        return false;
    }
    // The names of one skin are of one kind, so a single new joint turns all of them into node
    // ids. A joint without a deformer keeps its stored name.
    for (std::size_t index = 0; index < data.joints.size() && !data.namesAreSIDs; ++index) {
        if (const CSLModel* deformer = next.m_joints[index].deformer.Get()) data.jointNames[index] = NodeID(*deformer);
    }
    // The data goes into a new object, so whoever still shares the old one sees no change.
    next.m_data = std::make_shared<SkinData>(std::move(data));
    *this = std::move(next);
    return true;
}

void SkinBinding::AppendJoint(SkinBinding& next, SkinData& data, CSLEnvelope& envelope, int before) const {
    const Joint& joint = next.m_joints.emplace_back(envelope);
    // With an unchanged pose the stored inverse is reused. Inverting again could differ by
    // rounding and make an untouched skin look edited.
    const bool keepsPose = before != kNewJoint && joint.pose == m_joints[before].pose;
    data.joints.push_back({keepsPose ? m_data->joints[before].inverseBind : InverseOf(joint.pose),
                           InfluencesOf(envelope, data.vertexCount)});
    // A new joint gets an empty name for now. Clearing `namesAreSIDs` below makes `Update` fill it
    // in.
    data.jointNames.push_back(before != kNewJoint ? m_data->jointNames[before] : std::string());
    // Any node has an id, but not a "sid".
    if (before == kNewJoint) data.namesAreSIDs = false;
}

}  // namespace lanthorn
