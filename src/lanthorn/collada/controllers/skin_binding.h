#pragma once

#include <memory>
#include <span>
#include <vector>

#include "lanthorn/collada/controllers/skin_element.h"
#include "lanthorn/scene/geometry/envelope.h"

namespace lanthorn {

/// Ties the joints of a skin to the envelopes of one model, and remembers how the scene stood when the two last
/// agreed. So it can tell what was edited, and the skin keeps all else: its joints that the scene lacks, and its own
/// matrices for joints whose base pose another skin has set.
class SkinBinding {
public:
    /// For a skin that is still empty.
    SkinBinding() : m_data(std::make_shared<SkinData>()) {}
    /// For a skin that was read: one envelope for each of its joints, or null. Base poses count as they are now.
    SkinBinding(std::shared_ptr<const SkinData> data, const CSLModel& skinned, std::span<CSLEnvelope* const> envelopes);

    const SkinData& Data() const { return *m_data; }
    bool HasEnvelopes() const;

    /// Brings the data in line with these envelopes, which all have a deformer. False when nothing was edited.
    bool Update(const CSLModel& skinned, std::span<CSLEnvelope* const> envelopes);

private:
    struct Joint {
        Joint() = default;
        explicit Joint(CSLEnvelope& source);

        bool isInScene = false;
        Link<CSLEnvelope> envelope;
        Link<CSLModel> deformer;
        CDYBCMatrix4x4 pose;
    };

    /// Appends the joint for an envelope; `before` is the index that it had, or -1.
    void AppendJoint(SkinBinding& next, SkinData& data, CSLEnvelope& envelope, int before) const;

    /// Nodes that instance one controller share it until they are edited.
    std::shared_ptr<const SkinData> m_data;
    std::vector<Joint> m_joints;
    CDYBCMatrix4x4 m_pose;
    int m_vertexCount = 0;
};

}  // namespace lanthorn
