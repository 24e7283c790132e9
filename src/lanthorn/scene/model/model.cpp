#include "lanthorn/scene/model/model.h"

#include <mutex>

#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {
namespace {

void AppendDescendants(const CSLModel& model, std::vector<CSLModel*>& descendants) {
    for (CSLModel* child : model.GetChildrenList()) {
        descendants.push_back(child);
        AppendDescendants(*child, descendants);
    }
}

void NameLegacyTransform(const CSLTransform* transform, TextView prefix, TextView modelName) {
    if (transform && transform->Template()) transform->Template()->SetInstanceName(Join(prefix, modelName));
}

}  // namespace

CSLModel::CSLModel(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source) : CSLTemplate(scene, parent, source) {
    // A name without it, such as the empty one of a document's node, keeps the text that it shares.
    if (GetName().starts_with(kNamePrefix)) SetName(GetName().substr(kNamePrefix.size()));
}

CSLModel::~CSLModel() {
    BreakLinks();
}

CSLModel::RareParts& CSLModel::Rare() {
    if (!m_rare) m_rare = std::make_unique<RareParts>();
    return *m_rare;
}

int CSLModel::Fix() {
    if (!Template()) return kOk;
    CdotQELTemplate* host = Parent() ? Parent()->Template() : nullptr;
    if (Template()->GetParent() != host) Scene()->MoveTemplate(Template(), host);

    AddVisibilityTemplate();
    if (IsLegacyFile()) {
        if (CSLTransform* transform = m_transform.Add(*this, "DY_Transform")) transform->SetIdentity();
    } else if (CSLQELTransform* transform =
                   IsQELTransformOwed() ? nullptr : m_qelTransform.Add(*this, "QEL_Transform")) {
        transform->SetIdentity();
    }
    for (CSLCluster* cluster : GetClusterList()) cluster->Fix();
    return kOk;
}

/// A visibility of its own, on it, would take the template's text as its name, and write that back.
void CSLModel::AddVisibilityTemplate() {
    if (m_visibility || m_isVisibilityUnmade.load(std::memory_order_relaxed)) return;
    CdotQELTemplate* source = AddChildTemplate("DY_Visibility");
    if (!source) return;
    source->SetInstanceName("");
    CSLBoolProxy(source, CSLVisibility::kVisibility).Set(true);
    m_isVisibilityUnmade.store(true, std::memory_order_release);
}

CdotQELTemplate* CSLModel::UnmadeVisibilityTemplate() const {
    return Template() ? Template()->GetChildren().Find("DY_Visibility") : nullptr;
}

CSLVisibility* CSLModel::Visibility() const {
    if (m_isVisibilityUnmade.load(std::memory_order_acquire)) MakeUnmadeVisibility();
    return m_visibility.Get();
}

void CSLModel::MakeUnmadeVisibility() const {
    // Readers of a scene may share it between threads.
    static std::mutex making;
    const std::lock_guard lock(making);
    if (!m_isVisibilityUnmade.load(std::memory_order_relaxed)) return;
    // Still unmade when this runs out of memory, so that the next ask makes it.
    auto made = std::make_unique<CSLVisibility>(Scene(), const_cast<CSLModel*>(this), UnmadeVisibilityTemplate());
    m_visibility.Connect(std::move(made));
    m_isVisibilityUnmade.store(false, std::memory_order_release);
}

int CSLModel::Synchronize() {
    SyncSteps steps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    SetTemplateName(Join(kNamePrefix, GetName()));
    // As the visibility would, which takes its name from the template and gives it back.
    if (CdotQELTemplate* unmade =
            m_isVisibilityUnmade.load(std::memory_order_acquire) ? UnmadeVisibilityTemplate() : nullptr) {
        unmade->SetInstanceName("");
    }
    steps.Then(m_visibility, "CSLVisibility::Synchronize").Then(m_primitive, "CSLPrimitive::Synchronize");
    SynchronizeTransforms(steps);
    steps.Then(m_children, "CSLModel::Synchronize")
        .Then(GlobalMaterial(), "CSLGlobalMaterial::Synchronize")
        .Then(Mixer(), "CSLMixer::Synchronize");
    SynchronizeOptionalParts();
    return steps.Status();
}

void CSLModel::SynchronizeTransforms(SyncSteps& steps) {
    constexpr const char* kOperation = "CSLTransform::Synchronize";
    // One that is owed is written as it would have been made.
    QELTransform();
    steps.Then(m_transform, kOperation)
        .Then(m_qelTransform, kOperation)
        .Then(GetQELBasePose(), kOperation)
        .Then(BasePose(), kOperation);
    NameLegacyTransform(Transform(), CSLTransform::kTransformPrefix, GetName());
    NameLegacyTransform(BasePose(), CSLTransform::kBasePosePrefix, GetName());
}

void CSLModel::SynchronizeOptionalParts() {
    if (m_rare) m_rare->clusters.SynchronizeAll();
    SynchronizeConstraints();
    if (m_rare) m_rare->fxTrees.SynchronizeAll();
}

CSLFCurve* CSLModel::ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve) {
    return m_transform ? m_transform->ConnectFCurve(std::move(curve)) : nullptr;
}

void CSLModel::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLTemplate::ListTemplates(templates);
    if (!Template() && m_primitive) m_primitive->ListTemplates(templates);
    if (Mixer()) Mixer()->ListTemplates(templates);
    // The children of a model without a template stand at the top level.
    for (const CSLModel* child : m_children) child->ListTemplates(templates);
}

std::vector<CSLModel*> CSLModel::Descendants() const {
    std::vector<CSLModel*> descendants;
    AppendDescendants(*this, descendants);
    return descendants;
}

CSLModel* CSLModel::FindDescendant(TextView name) const {
    if (name.empty()) return nullptr;
    for (CSLModel* child : m_children) {
        if (child->IsNamed(name)) return child;
        // Most models have no children to search.
        if (CSLModel* found = child->GetChildrenCount() > 0 ? child->FindDescendant(name) : nullptr) return found;
    }
    return nullptr;
}

bool CSLModel::IsDescendant(const CSLModel* model, const CSLModel* candidate) {
    for (const CSLModel* above = candidate ? candidate->Parent() : nullptr; above; above = above->Parent()) {
        if (above == model) return true;
    }
    return false;
}

CSLModel* CSLModel::AddChild(std::unique_ptr<CSLModel>&& child) {
    if (child) child->SetParentModel(this);
    return m_children.Connect(std::move(child));
}

int CSLModel::RemoveChild(const CSLModel* child, std::unique_ptr<CSLModel>& removed) {
    if (m_children.IndexOf(child) < 0) return kNotFound;
    removed = m_children.Release(child);
    return kOk;
}

int CSLModel::Reparent(CSLModel* newParent) {
    if (!newParent || newParent == this || IsDescendant(this, newParent)) return kBadArgument;
    CdotQELTemplate* own = Template() || !m_primitive ? Template() : m_primitive->Template();
    if (Scene()->MoveTemplate(own, newParent->Template()) != kOk) return kBadArgument;

    if (Parent()) newParent->AddChild(Parent()->m_children.Release(this));
    return SetParentModel(newParent);
}

ETemplateType CSLModel::GetPrimitiveType() const {
    return m_primitive ? m_primitive->Type() : ETemplateType::kModel;
}

CSLVisibility* CSLModel::ConnectVisibility(std::unique_ptr<CSLVisibility>&& visibility) {
    return Visibility() ? nullptr : m_visibility.Connect(std::move(visibility));
}

CSLTransform* CSLModel::ConnectTransform(std::unique_ptr<CSLTransform>&& transform) {
    return m_transform.Connect(std::move(transform));
}

CSLTransform* CSLModel::ConnectBasePose(std::unique_ptr<CSLTransform>&& pose) {
    return pose ? Rare().basePose.Connect(std::move(pose)) : nullptr;
}

CSLQELBasePose* CSLModel::ConnectQELBasePose(std::unique_ptr<CSLQELBasePose>&& pose) {
    return pose ? Rare().qelBasePose.Connect(std::move(pose)) : nullptr;
}

CSLGlobalMaterial* CSLModel::ConnectGlobalMaterial(std::unique_ptr<CSLGlobalMaterial>&& material) {
    return material ? Rare().globalMaterial.Connect(std::move(material)) : nullptr;
}

template <typename T>
T* CSLModel::ReplacePart(OwnedSlot<T>& slot, std::unique_ptr<T>&& part) {
    if (part) part->SetParentModel(this);
    return slot.Replace(std::move(part));
}

CSLPrimitive* CSLModel::ConnectPrimitive(std::unique_ptr<CSLPrimitive>&& primitive) {
    if (primitive) PlacePrimitiveTemplate(*primitive);
    return ReplacePart(m_primitive, std::move(primitive));
}

void CSLModel::PlacePrimitiveTemplate(const CSLPrimitive& primitive) {
    // A file puts each template where it belongs, and a COLLADA document keeps its elements in their libraries.
    if (Scene()->IsLoading() || Scene()->IsCOLLADA() || !primitive.Template() || !Parent()) return;
    // The template of a light or camera stands for its model, which has none. Elsewhere there is no right place.
    const bool standsForModel = IsLightOrCamera(primitive.Type());
    if (standsForModel == (Template() != nullptr)) return;
    CdotQELTemplate* host = standsForModel ? Parent()->Template() : Template();
    if (primitive.Template()->GetParent() != host) Scene()->MoveTemplate(primitive.Template(), host);
}

bool CSLModel::OweQELTransformOf(CdotQELTemplate& source) {
    // Made now, the transform would displace one, or ask the parent's for its matrix, which would compute it. A
    // template that is not the model's first of its kind could not be found again. And the transform keeps the name
    // that its template has when it is made, and writes it back: made later, it could take another.
    const CSLModel* parent = Parent();
    const bool isAlone = !m_qelTransform && !IsQELTransformOwed() &&
                         (!parent || (!parent->m_qelTransform && !parent->IsQELTransformOwed()));
    if (!isAlone || Scene()->IsCOLLADA() || source.InstanceName().GetLength() > 0) return false;
    if (OwedQELTransformTemplate() != &source) return false;
    // The template is named as the transform's construction would have named it.
    NameOwedTemplate(source);
    OweQELTransform();
    return true;
}

CdotQELTemplate* CSLModel::OwedQELTransformTemplate() const {
    return Template() ? Template()->GetChildren().Find("QEL_Transform") : nullptr;
}

CSLQELTransform* CSLModel::MakeOwedQELTransform() const {
    // Readers of a scene may share it between threads.
    static std::mutex making;
    const std::lock_guard lock(making);
    if (!IsQELTransformOwed()) return m_qelTransform.Get();
    auto& self = const_cast<CSLModel&>(*this);
    // Still owed when this runs out of memory, so that the next ask makes it.
    auto made = std::make_unique<CSLQELTransform>(Scene(), &self, OwedQELTransformTemplate(),
                                                  CSLQELTransform::WithoutParentTransform{});
    // The template had no name when it was read, and the transform keeps the one that it took then.
    if (!made->GetName().empty()) made->SetName("");
    return self.ConnectQELTransform(std::move(made));
}

CSLQELTransform* CSLModel::ConnectQELTransform(std::unique_ptr<CSLQELTransform>&& transform) {
    CSLQELTransform* connected = ReplacePart(m_qelTransform, std::move(transform));
    m_isQELTransformOwed.store(false, std::memory_order_release);
    return connected;
}

CSLMixer* CSLModel::ConnectMixer(std::unique_ptr<CSLMixer>&& mixer) {
    return mixer || m_rare ? ReplacePart(Rare().mixer, std::move(mixer)) : nullptr;
}

std::unique_ptr<CSLPrimitive> CSLModel::ReleasePrimitive() {
    return m_primitive.Release();
}

std::unique_ptr<CSLQELTransform> CSLModel::ReleaseQELTransform() {
    QELTransform();
    return m_qelTransform.Release();
}

std::unique_ptr<CSLMixer> CSLModel::ReleaseMixer() {
    return m_rare ? m_rare->mixer.Release() : nullptr;
}

int CSLModel::RemoveBasePose() {
    return m_rare ? m_rare->basePose.Remove(kBadArgument) : kBadArgument;
}

int CSLModel::RemoveQELBasePose() {
    return m_rare ? m_rare->qelBasePose.Remove(kBadArgument) : kBadArgument;
}

int CSLModel::DetachMixerTemplate() {
    if (CSLMixer* mixer = Mixer()) mixer->AdoptTemplate(Scene()->DetachTemplate(mixer->Template()));
    return kOk;
}

CSLCluster* CSLModel::ConnectCluster(std::unique_ptr<CSLCluster>&& cluster) {
    return cluster ? Rare().clusters.Connect(std::move(cluster)) : nullptr;
}

int CSLModel::DeleteCluster(const CSLCluster* cluster) {
    return m_rare ? m_rare->clusters.Remove(cluster) : kBadArgument;
}

int CSLModel::DeleteClusterAt(int index) {
    return m_rare ? m_rare->clusters.Remove(index) : kBadArgument;
}

int CSLModel::ClearClusters() {
    return m_rare ? m_rare->clusters.Clear() : kOk;
}

CSLFXTree* CSLModel::FindFXTree(TextView name) const {
    return m_rare ? m_rare->fxTrees.Find(name) : nullptr;
}

CSLFXTree* CSLModel::ConnectFXTree(std::unique_ptr<CSLFXTree>&& tree) {
    return tree ? Rare().fxTrees.Connect(std::move(tree)) : nullptr;
}

int CSLModel::DeleteFXTree(const CSLFXTree* tree) {
    return m_rare ? m_rare->fxTrees.Remove(tree) : kBadArgument;
}

int CSLModel::DeleteFXTreeAt(int index) {
    return m_rare ? m_rare->fxTrees.Remove(index) : kBadArgument;
}

int CSLModel::ClearFXTrees() {
    return m_rare ? m_rare->fxTrees.Clear() : kOk;
}

CSLEnvelope* CSLModel::ConnectEnvelope(CSLEnvelope* envelope) {
    if (envelope) envelope->SetEnvelopedModel(this);
    return envelope;
}

int CSLModel::RemoveEnvelope(CSLEnvelope* envelope) {
    if (!envelope || envelope->GetEnvelopedModel() != this) return kBadArgument;
    envelope->SetEnvelopedModel(nullptr);
    return kOk;
}

}  // namespace lanthorn
