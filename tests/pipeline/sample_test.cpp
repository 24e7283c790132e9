// The sample scene, skinned as a game would do it from what the pipeline hands over.
#include <map>

#include "lanthorn/pipeline/processor.h"
#include "pipeline/imported_scene.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

using host::Matrix;
using host::Vector3;

// GoogleTest makes a new fixture for each test, so the sample is imported and processed afresh
// every time.
class Sample : public testing::Test {
protected:
    /// Where the vertex at `rest` is in that keyframe of the animation; without an animation, in the bind pose.
    Vector3 Skinned(const Vector3& rest, const char* animation = nullptr, std::size_t keyframe = 0) const {
        const std::map<std::string_view, Matrix> poses = AbsolutePoses(animation, keyframe);
        const host::BoneWeightCollection weights = WeightsAt(rest);
        Vector3 sum{};
        for (std::size_t entry = 0; entry < weights.size(); ++entry) {
            const auto [name, weight] = weights[entry];
            // A name missing from BoneNames gives an index equal to the list's size, which makes
            // the at() below throw.
            const auto bone = std::ranges::find(m_data.BoneNames, name) - m_data.BoneNames.begin();
            // The inverse bind pose comes first: it takes the rest position into the bone's own
            // space, and the pose then takes it to where the bone is now.
            const Vector3 moved = (m_data.BoneInvBindPoses.at(bone) * poses.at(name)).TransformPoint(rest);
            for (int axis = 0; axis < 3; ++axis) sum[axis] += weight * moved[axis];
        }
        return sum;
    }

    // Members are initialized in the order of declaration, and each of the last two needs those
    // before it, so this order must stay.
    host::BuildContext m_context;
    const std::unique_ptr<host::NodeContent> m_scene = ImportFile(SourcePath("samples/lantern.qel"));
    const host::ModelContent m_model = LT4XNA::Processor().Process(*m_scene, m_context);
    const QELXNARuntime::QELAnimationData m_data = std::any_cast<QELXNARuntime::QELAnimationData>(m_model.Tag);

private:
    std::map<std::string_view, Matrix> AbsolutePoses(const char* animation, std::size_t keyframe) const {
        // The keys are views of the names in m_model, which must therefore outlive the map.
        std::map<std::string_view, Matrix> poses;
        for (const host::ModelBoneContent& bone : m_model.Bones) {
            Matrix local = bone.Transform;
            if (animation) {
                const auto& channel = Named(Named(*m_data.AnimationContentDictionary, animation).Channels, bone.Name);
                // A keyframe past the end of a channel means its last one, so channels of
                // different lengths can be sampled with one index.
                local = channel.Keyframes().at(std::min(keyframe, channel.Keyframes().size() - 1)).Transform;
            }
            // The parent's pose is looked up in the same pass, so a parent has to precede its
            // children in Bones; otherwise at() throws.
            poses[bone.Name] = bone.Parent < 0 ? local : local * poses.at(m_model.Bones[bone.Parent].Name);
        }
        return poses;
    }

    host::BoneWeightCollection WeightsAt(const Vector3& position) const {
        const host::ModelMeshPartContent& frame = m_model.Meshes.at(0).MeshParts.at(1);
        // Positions are compared exactly, so `rest` must equal a stored vertex to the last bit. Of
        // several equal vertices the first one supplies the weights.
        const auto vertex = std::ranges::find(frame.Positions, position) - frame.Positions.begin();
        return ValuesOf<host::BoneWeightCollection>(frame.Channels.back()).at(vertex);
    }
};

TEST_F(Sample, IsTheRestMeshInTheBindPoseAndAtTheFirstKeyframes) {
    ASSERT_EQ(Outline(*m_scene), "lantern(hook:bone(body:bone) shade:mesh)");
    ASSERT_EQ(AsMesh(m_scene->Children[1]).Positions.size(), 9U);
    for (const Vector3& rest : AsMesh(m_scene->Children[1]).Positions) {
        // In these poses each inverse bind pose cancels its bone's pose, and weights that add up
        // to 1 give back the rest position. The cast lets the braced list deduce one element type.
        for (const char* animation : {static_cast<const char*>(nullptr), "swing", "drop"}) {
            EXPECT_THAT(Skinned(rest, animation), HasComponents({rest.begin(), rest.end()}));
        }
    }
}

TEST_F(Sample, MovesWithItsBones) {
    // At frame 16 the hook at (0, 4) has turned by 30 degrees, and the body, now at (1, 4 - 2 cos 30), by 60 in all.
    EXPECT_THAT(Skinned({0, 4, 0}, "swing", 15), HasComponents({0, 4, 0}));
    // The body rested at (0, 2), so this vertex is at (1, -2) from it. Turned by 60 degrees that
    // is (2.232051, -0.133975), to which the body's new place (1, 2.267949) is added.
    EXPECT_THAT(Skinned({1, 0, 1}, "swing", 15), HasComponents({3.232051F, 2.133975F, 1}));
    // Halfway between (1.866025, 2.767949) from the hook and (1.5, 3.133975) from the body.
    EXPECT_THAT(Skinned({1, 2, 1}, "swing", 15), HasComponents({1.683013F, 2.950962F, 1}));
    // The vertex sinks by 0.25 and keeps its x and z, so this animation moves it without turning
    // it.
    EXPECT_THAT(Skinned({1, 2, 1}, "drop", 3), HasComponents({1, 1.75F, 1}));
}

}  // namespace
}  // namespace lanthorn::test
