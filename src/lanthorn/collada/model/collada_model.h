#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lanthorn/scene/core/name_map.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLBaseMaterial;
class CSLQELMesh;
class DocumentNames;
struct SidRecord;

/// The model of one "node" element. The root model stands on the "COLLADA" element, and the nodes of its children on
/// the visual scene. The scene's node library stands on no element, and the nodes of its children are in
/// "library_nodes". The model of a new light or `CSLCOLLADACamera` has no template: the node is its primitive's.
class CSLCOLLADAModel : public CSLModel {
public:
    /// Takes its name from the "id", without "MDL-", and reads the material bindings of the node's own instance.
    CSLCOLLADAModel(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);
    ~CSLCOLLADAModel() override;

    /// Gives the node a visibility and, unless it has a transform or a primitive that places itself, the chain of a
    /// `NodeTransform`.
    int Fix() override;
    /// On the root, first settles the ids of all nodes.
    int Synchronize() override;
    /// For the reader of a node without a transform in its extra technique: the transform is made when first asked
    /// for, as the reader would have made it.
    void OweTransformForReading() { OweQELTransform(); }
    /// For the reader of the node's first instance, which gives the model its primitive: its element then goes from
    /// the document once the model has none, as that of an instance made in code does.
    void ShowReadInstance(bool shown) { m_showsReadInstance = shown; }
    /// Once the nodes are read: finishes reading the transform, or lets the one that is owed stay owed when the
    /// transforms of the enclosing nodes are too, and so leave it at the identity.
    void FinishReadingTransform();
    /// Asks the transform, then the scene's animation targets.
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override;
    int Reparent(CSLModel* newParent) override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    /// Null for the root.
    CCOLLADATemplate* Node() const;
    /// The node's first "instance_" child, which is the one that the model shows; null when there is none.
    CCOLLADATemplate* InstanceElement() const;
    /// Notes an "instance_node" of the node that the model does not show. It is left out once that model is gone.
    void AddHiddenInstance(CCOLLADATemplate& element, CSLModel& target);
    /// The first of this model and its descendants whose node has that "sid".
    CSLModel* FindModelBySID(TextView sid);
    /// Each model gets the other's transform, with its elements, curves and animation targets. The elements that
    /// place a light stay with that. 16 unless both have a node.
    int ExchangeTransforms(CSLModel& other);

    // Material bindings: which material a symbol in the lists of the node's geometry stands for. The lookups give the
    // first match, or null. A symbol that was read as the id of its own material has no binding.

    void AddMaterialBinding(TextView symbol, TextView target);
    TextView FindMaterialTarget(TextView symbol) const;
    TextView FindMaterialSymbol(TextView target) const;
    /// Appends an "instance_material" whose symbol is the material's name.
    static CCOLLADATemplate* AddInstanceMaterial(CCOLLADATemplate& parent, const CSLBaseMaterial& material);
    /// The node's "instance_material" for the material of that id, by its target as read or last synchronized.
    CCOLLADATemplate* FindInstanceMaterial(TextView materialName) const;

    // The factories put their elements into the document at once.

    /// Null when there is one. Its clips go into the document's library.
    CSLMixer* AddMixer() override;
    CSLModel* AddModel() override;
    CSLModel* AddInstance() override;
    CSLModel* AddQELMesh() override;
    CSLModel* AddCamera() override;
    CSLModel* AddQELCamera() override;
    CSLModel* AddPointLight() override;
    /// COLLADA has no other infinite light than the directional one.
    CSLModel* AddInfiniteLight() override { return AddDirectionalLight(); }
    CSLModel* AddDirectionalLight() override;
    CSLModel* AddSpotLight() override;

protected:
    CSLQELTransform* MakeOwedQELTransform() const override;

private:
    friend std::string NodeID(const CSLModel& model);

    using TextMap = std::map<std::string, std::string, std::less<>>;

    struct RareParts {
        /// A new light or camera, and the elements that it alone uses: its element in the library, and for one
        /// without a model of its own, its node. They go when it does.
        Link<CSLPrimitive> placed;
        std::vector<Link<CCOLLADATemplate>> placement;
        std::vector<std::pair<Link<CCOLLADATemplate>, Link<CSLModel>>> hiddenInstances;
        /// What `m_id` was made from; empty for an id that was read.
        std::string wantedID;
        /// Stands in for a missing name.
        const char* defaultID = "";
        /// The root's.
        std::unique_ptr<DocumentNames> names;
    };

    struct MaterialBindings {
        TextMap targetsBySymbol;
        TextMap symbolsByTarget;
        NameMap<CCOLLADATemplate> byTarget;
        /// How many children of the "technique_common" that index covers.
        int indexedCount = 0;
        /// The "instance_material" elements that were not in the document when it was read.
        std::vector<Link<CCOLLADATemplate>> added;
    };

    bool IsRoot() const;
    /// Where the nodes of children go; null when the node is gone.
    CCOLLADATemplate* HostOfChildren() const;
    /// A new child without a template, whose primitive is a `T` on a new node. Null when there is no host for that.
    template <typename T>
    T* AddSelfPlaced(const char* defaultID);
    /// The model of a new light or camera notes what they put into the document.
    static void NotePlacement(CSLPrimitive& placed, CCOLLADATemplate& element);
    template <typename T>
    CSLModel* AddLight(TextView kind);

    /// Those of the root, as of the start of its last `Synchronize`.
    DocumentNames& Names() const;
    void AssignNodeIDs();
    /// Whether the id is one that was read, or one that still suits the name and is free.
    bool KeepsID(DocumentNames& names) const;
    std::string WantedID() const;
    void WriteID() const;

    /// Whether there was any.
    bool RestoreKeptReferences();
    void RemoveUnusedInstance();
    void RemoveAbandonedPlacement();
    void LeaveOutHiddenInstancesOfTheGone();

    RareParts& Rare();
    std::string_view WantedIDAsMade() const { return m_rare ? std::string_view(m_rare->wantedID) : ""; }
    MaterialBindings& Bindings();
    CCOLLADATemplate* BindingTechnique() const;
    void ReadMaterialBindings();
    /// Of every instance in the node, shown or not.
    void SynchronizeMaterialBindings();
    void BindMaterialsOf(const CSLQELMesh& mesh);
    void IndexMaterialBindings();

    /// Whether the owed transform is made as the end of the load left the others, rather than as it was read. First,
    /// so that it takes a byte that the plain model leaves free.
    bool m_isTransformOwedAsRead = false;
    /// Set by `ShowReadInstance`. The node of a model made in code notes its instance in its `InstancedName`.
    bool m_showsReadInstance = false;
    /// An unnamed node gets one only when something refers to it.
    mutable CDYBCString m_id;

    /// Made for the first light, camera, hidden instance or id that is not read, which most nodes never have.
    std::unique_ptr<RareParts> m_rare;
    /// Made for the first binding, which most nodes never have.
    std::unique_ptr<MaterialBindings> m_bindings;
};

/// The "node" of any model; null for the root, for null and for a model that has none.
CCOLLADATemplate* NodeOf(const CSLModel* model);

/// The id under which the model's node is written, and which every reference to it must use. It holds from the start
/// of the root's `Synchronize` on. An id that was read stays until the model is renamed, or a material
/// or an image takes it; any other is the qualified
/// name, made unique. A node without a name gets an id by this call.
std::string NodeID(const CSLModel& model);

/// For the writers of channels: the animation target of a member of the model or of one of its parts, or null. A
/// member of the transform is from now on written in an element with a "sid", even where it does nothing.
const SidRecord* PrepareAnimationTarget(const CSLModel& model, const CSLAnimatableType* proxy);

}  // namespace lanthorn
