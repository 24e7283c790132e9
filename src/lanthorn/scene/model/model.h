#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/kinematics/constrainable_type.h"
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

class CSLCluster;
class CSLEnvelope;
class CSLFXTree;
class CSLGlobalMaterial;
class CSLMixer;
class CSLQELBasePose;
class CSLQELTransform;
class CSLTransform;
class CSLVisibility;
class SyncSteps;

/// One node of the model tree. Its template lies under that of its parent, or at the top level when the parent has
/// none; the root has none, and neither have the models of "DY_Light" and "DY_Camera" primitives.
class CSLModel : public CSLTemplate, public CSLConstrainableType {
public:
    /// What precedes a model's name in a dotQEL file.
    static constexpr std::string_view kNamePrefix = "MDL-";

    CSLModel(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);
    ~CSLModel() override;

    /// Final, so that the type tells a model from every other object.
    ETemplateType Type() const final { return ETemplateType::kModel; }
    /// Puts the template in its place and gives the model a visibility and a transform.
    int Fix() override;
    int Synchronize() override;
    /// Resolves paths such as "kine.local.posx", "visibility.viewvis" or "child.light.posx".
    CSLAnimatableType* ParameterFromName(TextView path) override;
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override;
    /// Legacy files keep the curves of the transform under the model. A model without that transform refuses.
    CSLFCurve* ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve) override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    // The tree.

    CSLModel* Parent() const { return ParentModel(); }
    PointerRange<CSLModel> GetChildrenList() const { return m_children.Items(); }
    int GetChildrenCount() const { return m_children.Count(); }
    /// Parents before their children, without this model.
    std::vector<CSLModel*> Descendants() const;
    /// The first of `Descendants` with that name. The empty name finds nothing.
    CSLModel* FindDescendant(TextView name) const;
    static bool IsDescendant(const CSLModel* model, const CSLModel* candidate);

    /// Appends the model and becomes its parent; its template is not moved.
    CSLModel* AddChild(std::unique_ptr<CSLModel>&& child);
    /// Hands the child over in `removed` and leaves its template; 36 when it is no child.
    int RemoveChild(const CSLModel* child, std::unique_ptr<CSLModel>& removed);
    /// 16 when there is no such child.
    int DeleteChild(const CSLModel* child) { return m_children.Remove(child); }
    int DeleteChildAt(int index) { return m_children.Remove(index); }
    int ClearChildren() { return m_children.Clear(); }
    /// Moves the model, with its template, to the end of another one's children. 16 when that is null, the model
    /// itself or one of its descendants, or when the model has no template in the tree.
    virtual int Reparent(CSLModel* newParent);

    // The parts, each null when absent.

    CSLPrimitive* Primitive() const { return m_primitive.Get(); }
    /// `kModel` without a primitive.
    ETemplateType GetPrimitiveType() const;
    /// The one that `Fix` gave the model is made when it is first asked for.
    CSLVisibility* Visibility() const;
    /// From version 5.0 on, and in COLLADA. Makes one that is owed.
    CSLQELTransform* QELTransform() const {
        return m_isQELTransformOwed.load(std::memory_order_acquire) ? MakeOwedQELTransform() : m_qelTransform.Get();
    }
    /// As it stands, without making one that is owed, which has nothing that anyone holds.
    CSLQELTransform* MadeQELTransform() const { return m_qelTransform.Get(); }
    /// For the reader of a "QEL_Transform" template of this model's that has no children, and whose object nothing
    /// after it in the load is handed: leaves the transform to be made from that template when it is first asked
    /// for, and gives true, where making it then rather than now changes nothing that anyone can see. Most models
    /// of a large scene are placed once and never asked.
    bool OweQELTransformOf(CdotQELTemplate& source);
    CSLQELBasePose* GetQELBasePose() const { return m_rare ? m_rare->qelBasePose.Get() : nullptr; }
    /// In legacy files.
    CSLTransform* Transform() const { return m_transform.Get(); }
    CSLTransform* BasePose() const { return m_rare ? m_rare->basePose.Get() : nullptr; }
    CSLGlobalMaterial* GlobalMaterial() const { return m_rare ? m_rare->globalMaterial.Get() : nullptr; }
    CSLMixer* Mixer() const { return m_rare ? m_rare->mixer.Get() : nullptr; }

    /// These refuse when the model has such a part.
    CSLVisibility* ConnectVisibility(std::unique_ptr<CSLVisibility>&& visibility);
    CSLTransform* ConnectTransform(std::unique_ptr<CSLTransform>&& transform);
    CSLTransform* ConnectBasePose(std::unique_ptr<CSLTransform>&& pose);
    CSLQELBasePose* ConnectQELBasePose(std::unique_ptr<CSLQELBasePose>&& pose);
    CSLGlobalMaterial* ConnectGlobalMaterial(std::unique_ptr<CSLGlobalMaterial>&& material);

    /// These take null too, become the part's parent model, and destroy the part that they displace, or settle the
    /// transform that is owed. A primitive from elsewhere brings its template along: under this model's, or for a
    /// light or camera, whose model has none, under its parent's.
    CSLPrimitive* ConnectPrimitive(std::unique_ptr<CSLPrimitive>&& primitive);
    CSLQELTransform* ConnectQELTransform(std::unique_ptr<CSLQELTransform>&& transform);
    CSLMixer* ConnectMixer(std::unique_ptr<CSLMixer>&& mixer);
    /// To move a part to another model. Its template stays where it is, until a primitive is connected again. A
    /// transform that is owed is made first.
    std::unique_ptr<CSLPrimitive> ReleasePrimitive();
    std::unique_ptr<CSLQELTransform> ReleaseQELTransform();
    std::unique_ptr<CSLMixer> ReleaseMixer();

    /// 16 when there is none.
    int RemoveBasePose();
    int RemoveQELBasePose();
    /// The mixer stays, but is no longer written.
    int DetachMixerTemplate();

    PointerRange<CSLCluster> GetClusterList() const {
        return m_rare ? m_rare->clusters.Items() : PointerRange<CSLCluster>();
    }
    int GetClusterCount() const { return m_rare ? m_rare->clusters.Count() : 0; }
    CSLCluster* ConnectCluster(std::unique_ptr<CSLCluster>&& cluster);
    /// 16 when there is no such cluster.
    int DeleteCluster(const CSLCluster* cluster);
    int DeleteClusterAt(int index);
    int ClearClusters();

    PointerRange<CSLFXTree> GetFXTreeList() const {
        return m_rare ? m_rare->fxTrees.Items() : PointerRange<CSLFXTree>();
    }
    int GetFXTreeCount() const { return m_rare ? m_rare->fxTrees.Count() : 0; }
    CSLFXTree* FindFXTree(TextView name) const;
    CSLFXTree* ConnectFXTree(std::unique_ptr<CSLFXTree>&& tree);
    /// 16 when there is no such tree.
    int DeleteFXTree(const CSLFXTree* tree);
    int DeleteFXTreeAt(int index);
    int ClearFXTrees();

    /// The envelopes that deform this model. They belong to the scene's envelope list.
    std::span<CSLEnvelope* const> GetEnvelopeList() const {
        return m_rare ? std::span<CSLEnvelope* const>(m_rare->envelopes) : std::span<CSLEnvelope* const>();
    }
    int GetEnvelopeCount() const { return static_cast<int>(GetEnvelopeList().size()); }
    /// Makes this the envelope's enveloped model.
    CSLEnvelope* ConnectEnvelope(CSLEnvelope* envelope);
    /// Leaves the envelope without an enveloped model; 16 when it does not deform this one.
    int RemoveEnvelope(CSLEnvelope* envelope);

    // Factories of parts. They make nothing on a model without a template, or when the file's version lacks the type.

    /// Null when there is one.
    virtual CSLMixer* AddMixer();
    CSLTransform* AddBasePose();
    /// Returns the one that is there, if any.
    CSLQELBasePose* AddQELBasePose();
    /// 2 when there is one, 4 when none can be made.
    int AddGlobalMaterial();
    CSLConstraint* AddConstraint(CSLConstraint::EConstraintType type) override;
    CSLCluster* AddCluster();
    CSLFXTree* AddFXTree();

    // Factories of children. Each returns a new child model, which holds the primitive that the name tells; null when
    // the file's version lacks the type.

    virtual CSLModel* AddModel();
    CSLModel* AddNull();
    virtual CSLModel* AddInstance();
    CSLModel* AddMesh();
    virtual CSLModel* AddQELMesh();
    CSLModel* AddCurveList();
    CSLModel* AddSurfaceMesh();
    virtual CSLModel* AddCamera();
    virtual CSLModel* AddQELCamera();
    virtual CSLModel* AddPointLight();
    virtual CSLModel* AddInfiniteLight();
    virtual CSLModel* AddDirectionalLight();
    virtual CSLModel* AddSpotLight();
    CSLModel* AddIKRoot();
    CSLModel* AddIKEffector();
    /// Continues this model's chain; null unless it is an IK root, or a joint that has one.
    CSLModel* AddIKJoint();
    /// A root, with an effector and a chain of joints below it. Null unless there is at least one joint.
    CSLModel* AddIKChain(int jointCount);

protected:
    CSLModel* ModelOfChildren() override { return this; }

    /// For a model that makes its transform only when it is first asked for: `QELTransform` then calls
    /// `MakeOwedQELTransform`, until a transform is connected.
    void OweQELTransform() { m_isQELTransformOwed.store(true, std::memory_order_relaxed); }
    bool IsQELTransformOwed() const { return m_isQELTransformOwed.load(std::memory_order_acquire); }
    /// Connects the owed transform and returns it. Readers of a scene may share it between threads, so it is made
    /// under a lock, and what throws leaves it owed. The plain model makes the one that `OweQELTransformOf` left.
    virtual CSLQELTransform* MakeOwedQELTransform() const;

    /// The steps of `Synchronize` that both flavours of the scene share.
    void SynchronizeTransforms(SyncSteps& steps);
    void SynchronizeOptionalParts();

private:
    friend class CSLEnvelope;

    /// What most models never have, made when first needed. Its parts go after the children, in reverse order.
    struct RareParts {
        OwnedSlot<CSLQELBasePose> qelBasePose;
        OwnedSlot<CSLTransform> basePose;
        OwnedSlot<CSLGlobalMaterial> globalMaterial;
        OwnedSlot<CSLMixer> mixer;
        OwnedList<CSLCluster> clusters;
        OwnedList<CSLFXTree> fxTrees;
        /// The envelopes that deform the model, which they enter and leave themselves.
        std::vector<CSLEnvelope*> envelopes;
    };

    RareParts& Rare();
    template <typename T, typename... Arguments>
    CSLModel* AddPrimitiveChild(TextView typeName, Arguments... arguments);
    template <typename T>
    CSLModel* AddSelfPlacedChild(TextView typeName);
    template <typename T>
    T* ReplacePart(OwnedSlot<T>& slot, std::unique_ptr<T>&& part);
    void PlacePrimitiveTemplate(const CSLPrimitive& primitive);
    void AddVisibilityTemplate();
    /// The template that `AddVisibilityTemplate` added: the first "DY_Visibility" below the model's, since a model
    /// whose file gives it one has its visibility.
    CdotQELTemplate* UnmadeVisibilityTemplate() const;
    /// Makes the visibility that `Fix` left unmade, under a lock. Throws `std::bad_alloc`, and leaves it unmade then.
    void MakeUnmadeVisibility() const;
    /// The template that `OweQELTransformOf` was given: the first "QEL_Transform" below the model's, since it makes
    /// no transform of any other.
    CdotQELTemplate* OwedQELTransformTemplate() const;

    struct PathSearch;
    CSLAnimatableType* SearchPath(TextView path, PathSearch& search);
    CSLAnimatableType* PartParameter(TextView head, TextView rest, TextView path) const;
    CSLAnimatableType* KinematicParameter(TextView path) const;

    OwnedSlot<CSLPrimitive> m_primitive;
    mutable OwnedSlot<CSLVisibility> m_visibility;
    OwnedSlot<CSLQELTransform> m_qelTransform;
    OwnedSlot<CSLTransform> m_transform;
    std::unique_ptr<RareParts> m_rare;
    OwnedList<CSLModel, kMostlyEmpty> m_children;
    // The flags go last, so that a derived class can put small members of its own beside them.
    /// Whether `Fix` added a template for a visibility which nobody has asked for yet, as most never are. Atomic, as
    /// is the transform's flag, for readers that share the scene.
    mutable std::atomic<bool> m_isVisibilityUnmade{false};
    std::atomic<bool> m_isQELTransformOwed{false};
};

/// Null when the model is null or its primitive is no `T`.
template <typename T>
T* PrimitiveAs(const CSLModel* model) {
    return model ? dynamic_cast<T*>(model->Primitive()) : nullptr;
}

}  // namespace lanthorn
