// Inverse-kinematics chains. A chain is made of models, whose primitives are its root, its joints and its effector.
// The toolkit stores chains and does not solve them.
#pragma once

#include "lanthorn/scene/kinematics/ik_resolution_plane.h"
#include "lanthorn/scene/kinematics/model_list.h"
#include "lanthorn/scene/model/primitive.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

class CSLIKRoot;

/// Base of the three primitives. Each is written under the name of its model.
class CSLIK : public CSLPrimitive {
public:
    CSLIK(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, CSLModel* root = nullptr);

    int Synchronize() override;

    /// The model that holds the root of the chain; null for a joint or effector that is in none.
    CSLModel* GetRoot() const { return m_root.Get(); }
    /// Refuses when there is one.
    CSLModel* SetRoot(CSLModel* root);
    /// The primitive of that model, or null.
    CSLIKRoot* GetChain() const;

private:
    Link<CSLModel> m_root;
};

class CSLIKRoot : public CSLIK {
public:
    CSLIKRoot(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source) : CSLIK(scene, parent, source, parent) {}

    ETemplateType Type() const override { return ETemplateType::kIKRoot; }
    /// Without an effector, the name that was read stays.
    int Synchronize() override;

    /// From the root outwards. A joint whose model has been deleted has left the chain.
    std::vector<CSLModel*> GetJointList() const { return m_joints.Models(ModelList::EDeleted::kLeaveOut); }
    int GetJointCount() const { return static_cast<int>(GetJointList().size()); }
    CSLModel* ConnectJoint(CSLModel* joint) { return m_joints.Add(joint); }

    CSLModel* GetEffector() const { return m_effector.Get(); }
    /// Refuses when there is one.
    CSLModel* ConnectEffector(CSLModel* effector);

    /// The qualified names of the models as they were last read or written.
    std::vector<std::string> StoredJointNames() const { return ModelList::StoredNames(Template(), kJointCount); }
    TextView StoredEffectorName() const { return StoredText(kEffectorName); }

private:
    enum Parameter { kJointCount, kJointNames, kEffectorName };

    ModelList m_joints;
    Link<CSLModel> m_effector;
};

class CSLIKJoint : public CSLIK {
public:
    enum class EJointSolverType { kDefault, k2D, k3D };

    static constexpr CEnumDictionary<EJointSolverType, 2> kSolverTypeNames{{"DEFAULT", "2D", "3D"}};

    using CSLIK::CSLIK;

    ETemplateType Type() const override { return ETemplateType::kIKJoint; }
    /// Also answers "effori" for the chain's effector.
    CSLAnimatableType* ParameterFromName(TextView path) override;
    bool AcceptsModel(const CSLModel* /*model*/) const override { return false; }

    /// A text that names no solver reads as 3.
    EJointSolverType GetSolverType() const { return m_solverType; }
    void SetSolverType(EJointSolverType type) { m_solverType = type; }
    float GetLength() const { return m_length; }
    void SetLength(float length) { m_length = length; }
    CDYBCVector3D GetPreferredRotation() const { return m_preferredRotation.Get(); }
    void SetPreferredRotation(const CDYBCVector3D& angles) { m_preferredRotation.Set(angles); }
    bool GetRotationLimitActive() const { return m_rotationLimitActive; }
    void SetRotationLimitActive(bool isActive) { m_rotationLimitActive = isActive; }
    CDYBCVector3D GetRotationMin() const { return m_rotationMin.Get(); }
    void SetRotationMin(const CDYBCVector3D& angles) { m_rotationMin.Set(angles); }
    CDYBCVector3D GetRotationMax() const { return m_rotationMax.Get(); }
    void SetRotationMax(const CDYBCVector3D& angles) { m_rotationMax.Set(angles); }
    bool GetPseudoRoot() const { return m_pseudoRoot; }
    void SetPseudoRoot(bool isPseudoRoot) { m_pseudoRoot = isPseudoRoot; }
    bool GetStiffnessActive() const { return m_stiffnessActive; }
    void SetStiffnessActive(bool isActive) { m_stiffnessActive = isActive; }
    float GetStiffness() const { return m_stiffness; }
    void SetStiffness(float stiffness) { m_stiffness = stiffness; }

    CSLIKResolutionPlane* GetResolutionPlane() const { return m_plane.Get(); }
    /// Destroys the plane that it displaces.
    CSLIKResolutionPlane* ConnectResolutionPlane(std::unique_ptr<CSLIKResolutionPlane>&& plane) {
        return m_plane.Replace(std::move(plane));
    }
    /// Removes the plane that is there, with its template. Null before version 6.0.
    CSLIKResolutionPlane* AddResolutionPlane();

private:
    enum Parameter {
        kSolverType = 0,
        kLength = 1,
        kPreferredRotation = 2,
        kRotationLimitActive = 5,
        kRotationMin = 6,
        kRotationMax = 9,
        kPseudoRoot = 12,
        kStiffnessActive = 13,
        kStiffness = 14,
    };

    ParameterTable NamedMembers();

    CSLStrEnumProxy<EJointSolverType, 2> m_solverType{kSolverTypeNames, Template(), kSolverType};
    CSLFloatProxy m_length{Template(), kLength};
    CSLVector3DProxy m_preferredRotation{Template(), kPreferredRotation};
    CSLBoolProxy m_rotationLimitActive{Template(), kRotationLimitActive};
    CSLVector3DProxy m_rotationMin{Template(), kRotationMin};
    CSLVector3DProxy m_rotationMax{Template(), kRotationMax};
    CSLBoolProxy m_pseudoRoot{Template(), kPseudoRoot};
    CSLBoolProxy m_stiffnessActive{Template(), kStiffnessActive};
    CSLFloatProxy m_stiffness{Template(), kStiffness};
    OwnedSlot<CSLIKResolutionPlane> m_plane;
};

class CSLIKEffector : public CSLIK {
public:
    using CSLIK::CSLIK;

    ETemplateType Type() const override { return ETemplateType::kIKEffector; }
    CSLAnimatableType* ParameterFromName(TextView path) override;
    /// Refuses the joints of its own chain, except for the last.
    bool AcceptsModel(const CSLModel* model) const override;

    bool GetRotationFlag() const { return m_rotationFlag.Get() == 1; }
    void SetRotationFlag(bool isSet) { m_rotationFlag = isSet ? 1 : 0; }

private:
    enum Parameter { kRotationFlag };

    CSLIntProxy m_rotationFlag{Template(), kRotationFlag};
};

}  // namespace lanthorn
