/*
 * Ties the primitives of a chain together through the models that hold them, and finds parameters
 * of joints and effectors by name. Joints and effectors refer to the root's model; GetChain turns
 * that into the root primitive, which leads on to the joint list and the effector.
 */
#include "lanthorn/scene/kinematics/ik.h"

#include <algorithm>

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

// Shared by joint and effector: the joint passes this path on, and the effector compares it with
// the same constant.
constexpr std::string_view kRotationFlagName = "effori";

}  // namespace

CSLIK::CSLIK(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, CSLModel* root)
    : CSLPrimitive(scene, parent, source), m_root(root) {}

int CSLIK::Synchronize() {
    // A failure here is traced and returned, but does not keep the name from being written.
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    if (ParentModel()) SetTemplateName(ParentModel()->GetName());
    return status;
}

CSLModel* CSLIK::SetRoot(CSLModel* root) {
    return m_root.SetOnce(root);
}

CSLIKRoot* CSLIK::GetChain() const {
    return PrimitiveAs<CSLIKRoot>(GetRoot());
}

int CSLIKRoot::Synchronize() {
    const int status = CSLIK::Synchronize();
    if (m_effector) StoreText(kEffectorName, m_effector->GetQualifiedName());
    m_joints.StoreNames(Template(), kJointCount, [](const CSLModel& joint) { return joint.GetQualifiedName(); });
    return status;
}

CSLModel* CSLIKRoot::ConnectEffector(CSLModel* effector) {
    return m_effector.SetOnce(effector);
}

ParameterTable CSLIKJoint::NamedMembers() {
    ParameterTable members{
        {"chntype", m_solverType},
        {"length", m_length},
        {"rotlim_active", m_rotationLimitActive},
        {"pseudoroot_active", m_pseudoRoot},
        {"stiffness_active", m_stiffnessActive},
        {"stiffness", m_stiffness},
    };
    return members.AddVector({"prefrotx", "prefroty", "prefrotz"}, m_preferredRotation)
        .AddVector({"rotminx", "rotminy", "rotminz"}, m_rotationMin)
        .AddVector({"rotmaxx", "rotmaxy", "rotmaxz"}, m_rotationMax);
}

// The joint's own members come first. The chain is looked up only for the rotation flag; for other
// paths, or without a chain or an effector primitive, the search ends at the custom parameters.
CSLAnimatableType* CSLIKJoint::ParameterFromName(TextView path) {
    if (CSLAnimatableType* member = NamedMembers().Find(path)) return member;
    const CSLIKRoot* chain = path == kRotationFlagName ? GetChain() : nullptr;
    auto* effector = PrimitiveAs<CSLIKEffector>(chain ? chain->GetEffector() : nullptr);
    return effector ? effector->ParameterFromName(path) : CustomParameterFromName(path);
}

CSLIKResolutionPlane* CSLIKJoint::AddResolutionPlane() {
    auto plane = CreateChild<CSLIKResolutionPlane>("QEL_IK_ResolutionPlane");
    // The old plane goes only once the new one exists, so a failed creation leaves it in place. It
    // has to go before Connect, which needs an empty slot.
    if (plane) m_plane.Remove();
    return m_plane.Connect(std::move(plane));
}

CSLAnimatableType* CSLIKEffector::ParameterFromName(TextView path) {
    return path == kRotationFlagName ? &m_rotationFlag : CustomParameterFromName(path);
}

// In a chain of joints A, B and C, A and B are refused and C is accepted, as is a joint of another
// chain. Deleted joints are not in the list, so the last is the last that still exists. back() is
// reached only after a match, when the list cannot be empty.
bool CSLIKEffector::AcceptsModel(const CSLModel* model) const {
    if (!GetChain() || !PrimitiveAs<CSLIKJoint>(model)) return true;
    const std::vector<CSLModel*> joints = GetChain()->GetJointList();
    return std::ranges::find(joints, model) == joints.end() || model == joints.back();
}

}  // namespace lanthorn
