/*
 * Keeps a scene model and its "node" element in step. Construction takes the name and id from the
 * element, `Fix` adds what a usable node lacks, and `Synchronize` brings the element up to date
 * with the model. `Synchronize` depends on its order: the root settles all ids, leftover instances
 * go, then the primitive, transforms, children and material bindings follow, and the node's
 * children are sorted last. A transform may stay owed after a load and is made on first request.
 * State that few nodes need sits in a block made on demand, which the cleanup steps read.
 */
#include "lanthorn/collada/model/collada_model.h"

#include <mutex>
#include <utility>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/model/document_names.h"
#include "lanthorn/collada/model/node_parts.h"
#include "lanthorn/collada/model/node_transform.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/model/visibility.h"

namespace lanthorn {
namespace {

struct KeptInstance {
    const char* setName;
    const char* elementName;
};

// A node may carry several of these sets at once; each is turned into an element of its own.
constexpr KeptInstance kKeptInstances[] = {{kGeometryReference, "instance_geometry"},
                                           {kCameraReference, "instance_camera"},
                                           {kLightReference, "instance_light"},
                                           {kNodeReference, "instance_node"}};

// The test accepts any type name with that text in it, "instance_material" too, so it is meant for
// the direct children of a node, where that one does not stand.
bool IsInstance(const CdotQELTemplate& child) {
    return child.TypeName().Contains("instance_");
}

/// The order that COLLADA requires of a node's children.
int NodeRank(const CdotQELTemplate& child) {
    // Children in the order "node", "extra", "instance_geometry", "translate", "asset" get the
    // ranks 3, 4, 2, 1, 0 and so end up reversed but for the first two: "asset", "translate",
    // "instance_geometry", "node", "extra".
    if (child.IsNamed("asset")) return 0;
    if (IsTransformElement(child) || IsChainPlaceholder(child)) return 1;
    if (IsInstance(child)) return 2;
    return child.IsNamed("node") ? 3 : 4;
}

/// A transform and its elements, on their way from one node to another.
struct Placement {
    // The placement owns all three parts between the release from one model and the connection to
    // the next. A model without a transform leaves the first two null.
    std::unique_ptr<CSLQELTransform> transform;
    std::unique_ptr<CdotQELTemplate> product;
    std::vector<std::unique_ptr<CdotQELTemplate>> elements;
};

Placement TakePlacement(CSLModel& model) {
    Placement placement;
    // Owed steps are made before the release, since the transform is looked up through its model.
    if (NodeTransform* transform = NodeTransform::Of(model)) transform->MakeOwedSteps();
    placement.transform = model.ReleaseQELTransform();
    if (placement.transform) placement.product = model.Scene()->DetachTemplate(placement.transform->Template());

    // The transform elements of a light or camera place the primitive itself, so they stay on the
    // node, and only chain placeholders travel.
    const bool placesItself = IsLightOrCamera(model.GetPrimitiveType());
    CdotQELTemplates& children = NodeOf(&model)->GetChildren();
    // `RemoveAll` empties the list and hands over its elements, which lets the loop put those that
    // stay back into the same list, in their old order.
    for (std::unique_ptr<CdotQELTemplate>& child : children.RemoveAll()) {
        if (IsChainPlaceholder(*child) || (IsTransformElement(*child) && !placesItself)) {
            placement.elements.push_back(std::move(child));
        } else {
            children.Add(std::move(child));
        }
    }
    return placement;
}

// Expects a model whose own placement was taken before; otherwise its old transform elements would
// mix with the new ones.
void GivePlacement(CSLModel& model, Placement placement) {
    CCOLLADATemplate& node = *NodeOf(&model);
    if (placement.product) node.AddToExtraTechnique(std::move(placement.product));
    for (std::unique_ptr<CdotQELTemplate>& element : placement.elements) node.GetChildren().Add(std::move(element));
    // The elements were appended behind the instances and child nodes, and the sort moves them
    // back in front.
    SortChildren(node, NodeRank);
    model.ConnectQELTransform(std::move(placement.transform));
    if (NodeTransform* transform = NodeTransform::Of(model)) transform->PassModelToParts();
}

}  // namespace

CSLCOLLADAModel::CSLCOLLADAModel(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLModel(scene, parent, source) {
    const TextView id = AttributeOf(Node(), "id");
    if (!id.empty()) {
        // The id "MDL-arm" gives the name "arm"; the lengths 7 and 3 differ, so the id keeps its
        // own text. For the id "arm" both are 3, and as only a prefix can have been dropped, equal
        // lengths mean equal text.
        SetName(id.WithoutPrefix(kNamePrefix));
        // Most ids are the name itself, whose text the id then shares.
        if (GetName().size() == id.size()) {
            m_id = Name();
        } else {
            m_id.SetText(id);
        }
    }
    ReadMaterialBindings();
}

// Defined here because the rare parts own a `DocumentNames`, which the header only declares.
CSLCOLLADAModel::~CSLCOLLADAModel() = default;

int CSLCOLLADAModel::Fix() {
    // The root and a model without a template are left untouched, and that counts as success.
    if (!Template() || !Node()) return kOk;
    if (!Visibility()) FindOrAddVisibility(*this);
    // An owed transform counts as present; a chain added here would compete with the one made
    // later.
    if (!IsQELTransformOwed() && !QELTransform() && !IsLightOrCamera(GetPrimitiveType())) {
        NodeTransform::AddChained(*this);
    }
    for (CSLCluster* cluster : GetClusterList()) cluster->Fix();
    Fixed(Primitive());
    return kOk;
}

int CSLCOLLADAModel::Synchronize() {
    // Ids are settled for the whole tree first, because a reference may point to a node that
    // synchronizes later than the one that refers to it.
    if (IsRoot()) AssignNodeIDs();
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): these steps replace those of the plain model.
    SyncSteps steps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    steps.Then(Visibility(), "CSLVisibility::Synchronize");
    // Runs before kept references are restored: it removes the node's first instance element,
    // which might otherwise be one that was only just restored.
    RemoveUnusedInstance();
    RemoveAbandonedPlacement();
    LeaveOutHiddenInstancesOfTheGone();
    // Kept references take the place of the primitive in this run. Their sets are removed as they
    // are written, so the next run synchronizes the primitive again unless a new set was added.
    if (!RestoreKeptReferences()) steps.Then(Primitive(), "CSLPrimitive::Synchronize");
    // Both the base class and a primitive that stands on the node have put a bare name there.
    WriteID();

    SynchronizeTransforms(steps);
    for (CSLModel* child : GetChildrenList()) steps.Then(child, "CSLModel::Synchronize");
    steps.Then(GlobalMaterial(), "CSLGlobalMaterial::Synchronize");
    // Bindings stand inside the instance element, which an earlier step may only just have added.
    SynchronizeMaterialBindings();
    steps.Then(Mixer(), "CSLMixer::Synchronize");
    SynchronizeOptionalParts();
    if (Node()) SortChildren(*Node(), NodeRank);
    return steps.Status();
}

bool CSLCOLLADAModel::RestoreKeptReferences() {
    bool hadAny = false;
    for (const KeptInstance& kind : kKeptInstances) {
        const CSLCustomPSet* set = Node() ? FindCustomPSet(kind.setName) : nullptr;
        if (!set) continue;
        // An element of that kind that is already there is reused and gets the new "url".
        Node()->FindOrAddChild(kind.elementName)->SetAttribute("url", Join(KeptReferenceURL(*this, kind.setName)));
        RemoveCustomPSet(set);
        hadAny = true;
    }
    return hadAny;
}

/// A new light or camera that was taken off, or replaced, leaves nothing behind.
void CSLCOLLADAModel::RemoveAbandonedPlacement() {
    // While the noted light or camera is still the model's primitive, its elements are in use. A
    // link that has become null counts as abandoned.
    if (!m_rare || m_rare->placement.empty() || (m_rare->placed && m_rare->placed.Get() == Primitive())) return;
    // The successor may stand on one of the noted elements, and that one has to survive.
    const CdotQELTemplate* kept = Primitive() ? Primitive()->Template() : nullptr;
    for (const Link<CCOLLADATemplate>& element : m_rare->placement) {
        if (element && element.Get() != kept) Scene()->RemoveTemplate(element.Get());
    }
    m_rare->placement.clear();
}

void CSLCOLLADAModel::AddHiddenInstance(CCOLLADATemplate& element, CSLModel& target) {
    Rare().hiddenInstances.emplace_back(&element, &target);
}

void CSLCOLLADAModel::LeaveOutHiddenInstancesOfTheGone() {
    if (!m_rare) return;
    for (const auto& [element, target] : m_rare->hiddenInstances) {
        // The element stays in the node and merely writes nothing; entries whose element is gone
        // are skipped.
        if (element && !target) element->SetWriteCallback(WriteCOLLADANothing);
    }
}

void CSLCOLLADAModel::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLModel::ListTemplates(templates);
    if (!m_rare) return;
    for (const Link<CCOLLADATemplate>& element : m_rare->placement) {
        if (element) templates.push_back(element.Get());
    }
}

/// Only an instance that gave the model a primitive leaves its name on the node, or its mark on a model that was read.
void CSLCOLLADAModel::RemoveUnusedInstance() {
    if (Primitive() || !Node()) return;
    const bool isNamed = std::as_const(*Node()).InstancedName().GetLength() != 0;
    // With neither mark, the first instance did not give the model its primitive, so it stays in
    // the document.
    if (!isNamed && !m_showsReadInstance) return;
    Scene()->RemoveTemplate(InstanceElement());
    // Both marks go with the element. `InstanceElement` would now find the next instance, and a
    // mark left behind would delete that one in the following run.
    if (isNamed) Node()->InstancedName() = "";
    m_showsReadInstance = false;
}

TextView CSLCOLLADAModel::ParameterNameFromProxy(const CSLAnimatableType* proxy) {
    // Asks only for a transform that is already made, so that a name lookup does not make an owed
    // one.
    CSLQELTransform* transform = MadeQELTransform();
    const TextView name = transform ? transform->ParameterNameFromProxy(proxy) : nullptr;
    return name.IsNull() ? COLLADASceneOf(*this).GetParameterNameByProxy(proxy) : name;
}

int CSLCOLLADAModel::Reparent(CSLModel* newParent) {
    const auto* parent = dynamic_cast<CSLCOLLADAModel*>(newParent);
    // All arguments are checked before anything changes. Moving a model below itself or its own
    // descendant would cut the branch off from the tree.
    if (!parent || parent == this || IsDescendant(this, parent) || !Node() || !Parent()) return kBadArgument;
    CCOLLADATemplate* host = parent->HostOfChildren();
    // The element moves first because that step can fail, and the model tree is then still as it
    // was.
    if (!host || Scene()->MoveTemplate(Node(), host) != kOk) return kBadArgument;

    // Owns this model between the two parents, so that it stays alive while it has none.
    std::unique_ptr<CSLModel> self;
    Parent()->RemoveChild(this, self);
    newParent->AddChild(std::move(self));
    return SetParentModel(newParent);
}

int CSLCOLLADAModel::ExchangeTransforms(CSLModel& other) {
    if (!Node() || !NodeOf(&other)) return kBadArgument;
    if (&other == this) return kOk;
    // Both placements are taken before either is given, so that each node is cleared before it
    // receives the other's elements.
    Placement own = TakePlacement(*this);
    GivePlacement(*this, TakePlacement(other));
    GivePlacement(other, std::move(own));
    return kOk;
}

void CSLCOLLADAModel::FinishReadingTransform() {
    if (IsQELTransformOwed()) {
        const CSLModel* parent = Parent();
        // The parent's state at this moment decides, so parents have to be finished before their
        // children.
        m_isTransformOwedAsRead = !parent || !parent->MadeQELTransform();
        if (m_isTransformOwedAsRead) return;
    }
    if (NodeTransform* transform = NodeTransform::Of(*this)) transform->FinishReading();
}

CSLQELTransform* CSLCOLLADAModel::MakeOwedQELTransform() const {
    auto& self = const_cast<CSLCOLLADAModel&>(*this);
    const auto make = [&] {
        return m_isTransformOwedAsRead ? NodeTransform::AddAsRead(self) : NodeTransform::AddForReading(self, nullptr);
    };
    // A load reads on one thread, and makes the transform of each node that has steps.
    if (Scene()->IsLoading()) return make();
    // Readers of a scene may share it between threads. The transform of a node that is read asks for that of its
    // parent, which may be owed too.
    static std::recursive_mutex making;
    const std::lock_guard lock(making);
    // Another thread may have made the transform while this one waited, so the debt is checked
    // again under the lock.
    return IsQELTransformOwed() ? make() : MadeQELTransform();
}

CSLCOLLADAModel::RareParts& CSLCOLLADAModel::Rare() {
    if (!m_rare) m_rare = std::make_unique<RareParts>();
    return *m_rare;
}

bool CSLCOLLADAModel::IsRoot() const {
    return Scene()->Root() == this;
}

CCOLLADATemplate* CSLCOLLADAModel::Node() const {
    return NodeOf(this);
}

CCOLLADATemplate* CSLCOLLADAModel::HostOfChildren() const {
    CSLCOLLADAScene& scene = COLLADASceneOf(*this);
    // The root has no node of its own; without a document root this gives null for it.
    return IsRoot() && scene.DocumentRoot() ? &scene.GetVisualScene() : Node();
}

CCOLLADATemplate* CSLCOLLADAModel::InstanceElement() const {
    // Found anew each time, since a node has few children, and most nodes are asked once or twice.
    const CCOLLADATemplate* node = Node();
    if (!node) return nullptr;
    for (CdotQELTemplate* child : node->GetChildren()) {
        // Hidden instances match too, so the shown one has to stand before them.
        if (IsInstance(*child)) return AsElement(child);
    }
    return nullptr;
}

CSLModel* CSLCOLLADAModel::FindModelBySID(TextView sid) {
    // An empty "sid" matches nothing; otherwise it could match nodes that have none.
    const auto hasSID = [&](const CSLModel* model) { return !sid.empty() && SIDAttribute(NodeOf(model)) == sid; };
    if (hasSID(this)) return this;
    for (CSLModel* model : Descendants()) {
        if (hasSID(model)) return model;
    }
    return nullptr;
}

CCOLLADATemplate* NodeOf(const CSLModel* model) {
    if (!model) return nullptr;
    // A new light or camera model has no template, and its node is found through its primitive.
    // The root's element fails the name test below.
    CCOLLADATemplate* element = model->Template() ? ElementOf(model) : ElementOf(model->Primitive());
    return element && element->IsNamed("node") ? element : nullptr;
}

const SidRecord* PrepareAnimationTarget(const CSLModel& model, const CSLAnimatableType* proxy) {
    // Comes before the lookup, since preparing may give the member the "sid" that is looked for.
    if (NodeTransform* transform = NodeTransform::Of(model)) transform->PrepareAnimation(proxy);
    return COLLADASceneOf(model).FindSIDByProxy(proxy);
}

}  // namespace lanthorn
