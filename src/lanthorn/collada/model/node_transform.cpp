#include "lanthorn/collada/model/node_transform.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <span>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/node_parts.h"
#include "lanthorn/collada/model/transform_chain.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/kinematics/qel_limit.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"

namespace lanthorn {
namespace {

enum ProductParameter { kOrderParameter, kScalingParameter, kProductParameterCount };

/// The values of a product that tells nothing, made once: a product copies them, and shares their names.
const CdotQELParams& UntoldProductValues() {
    static const auto kValues = [] {
        auto values = CdotQELParams::Create();
        // One at a time, so that each has storage of its own rather than a step of the arena of the first load that
        // asks, which they would keep for as long as the program runs.
        values->Add("rotorder", TinyVariant::String("XYZ"));
        values->Add("dyscaling", TinyVariant::Bool(true));
        return values;
    }();
    return *kValues;
}

/// What the document does not tell is as for an element that was read.
void PrepareProduct(CCOLLADATemplate& product) {
    if (product.Params().GetCount() != kProductParameterCount || !product.Params().Find("rotorder")) {
        product.Params().Clear();
        product.Params().AddNamedAs(UntoldProductValues(), kProductParameterCount,
                                    [](const CdotQELParam& untold) { return untold.GetValue(); });
    }
    ReadProductValues(product);
}

bool HasChain(const CCOLLADATemplate& node) {
    return std::any_of(node.GetChildren().begin(), node.GetChildren().end(),
                       [](const CdotQELTemplate* child) { return IsChainPlaceholder(*child); });
}

void AddPlaceholder(CCOLLADATemplate& node, int index) {
    CCOLLADATemplate* placeholder = node.GetChildren().Add(CCOLLADATemplate::Create("transforms"), index);
    placeholder->SetWriteCallback(WriteCOLLADATransform);
    placeholder->SetWriteEndCallback(nullptr);
    placeholder->SetOwnExtra(false);
}

/// The members that the chain undoes, and by member whether it does.
struct UndoneMembers {
    std::array<bool, kTransformMembers.size()> isUndone{};
    std::array<ETransformMember, kTransformMembers.size()> members{};
    std::size_t count = 0;

    std::span<const ETransformMember> List() const { return std::span(members).first(count); }
};

const UndoneMembers& UndoneInChain() {
    static const auto kUndone = [] {
        UndoneMembers undone;
        for (const ChainSlot& slot : ChainSlots()) {
            bool& isUndone = undone.isUndone[static_cast<std::size_t>(slot.member)];
            if (!slot.isInverse || isUndone) continue;
            isUndone = true;
            undone.members[undone.count++] = slot.member;
        }
        return undone;
    }();
    return kUndone;
}

bool IsUndoneInChain(ETransformMember member) {
    return UndoneInChain().isUndone[static_cast<std::size_t>(member)];
}

CCOLLADATemplate* FindHolder(const CdotQELTemplate& parent, const CdotQELParam* value) {
    for (CdotQELTemplate* child : parent.GetChildren()) {
        if (IsTransformElement(*child) && child->Params().IndexOf(value) >= 0) return AsElement(child);
    }
    return nullptr;
}

/// What every member reads while all its axes are deferred.
const std::array<CDYBCVector3D, kTransformMembers.size()>& DeferredValues() {
    static const auto kValues = [] {
        std::array<CDYBCVector3D, kTransformMembers.size()> values;
        for (const TransformMemberInfo& info : kTransformMembers) {
            if (info.kind == EMemberKind::kScale) values[static_cast<std::size_t>(info.member)] = {1, 1, 1};
        }
        return values;
    }();
    return kValues;
}

void SetModel(CSLTemplate& part, CSLModel* model) {
    part.SetParentModel(model);
    for (CSLFCurve* curve : part.FCurves()) curve->SetParentModel(model);
}

}  // namespace

NodeTransform::NodeTransform(CSLModel& model, CCOLLADATemplate* listed)
    : CSLQELTransform(model.Scene(), &model, listed, m_heldParts) {
    if (listed) {
        MakeExtrasOn(*listed);
    } else {
        m_isProductOwed.store(true, std::memory_order_relaxed);
    }
}

// What goes with the transform has no need of the product that it owes.
NodeTransform::~NodeTransform() {
    m_isProductOwed.store(false, std::memory_order_relaxed);
}

CdotQELTemplate* NodeTransform::MakeOwedTemplate() const {
    if (m_isProductOwed.load(std::memory_order_acquire)) MakeOwedProduct();
    return m_unlisted.get();
}

void NodeTransform::MakeOwedProduct() const {
    // Readers of a scene may share it between threads.
    static std::mutex making;
    const std::lock_guard lock(making);
    if (!m_isProductOwed.load(std::memory_order_relaxed)) return;
    // What throws here leaves the product owed.
    std::unique_ptr<CCOLLADATemplate> product = NewNamedElement(kProductName);
    PrepareProduct(*product);
    NameOwedTemplate(*product);
    MakeExtrasOn(*product);
    m_unlisted = std::move(product);
    m_isProductOwed.store(false, std::memory_order_release);
}

void NodeTransform::MakeExtrasOn(CCOLLADATemplate& product) const {
    MakeExtras(ParameterAt(&product, kOrderParameter), ParameterAt(&product, kScalingParameter));
}

NodeTransform* NodeTransform::Of(const CSLModel& model) {
    return CheckedCast<NodeTransform>(model.QELTransform());
}

NodeTransform* NodeTransform::AddTo(CSLModel& model, CCOLLADATemplate* listed) {
    if (listed) PrepareProduct(*listed);
    // The model takes it in place of any other.
    return static_cast<NodeTransform*>(model.ConnectQELTransform(std::make_unique<NodeTransform>(model, listed)));
}

NodeTransform* NodeTransform::AddChained(CSLModel& model) {
    NodeTransform* transform = AddTo(model, NodeOf(&model)->FindExtraChild(kProductName));
    transform->Template()->Params().Item(kOrderParameter)->ResetValue();
    transform->SetDYScaling(false);
    transform->BuildChain();
    transform->ComputeGlobalMatrix();
    return transform;
}

NodeTransform* NodeTransform::AddForReading(CSLModel& model, CCOLLADATemplate* product) {
    NodeTransform* transform = AddTo(model, product);
    // A tree that is read for the second time may have been given a chain in between, which the product holds.
    if (product && HasChain(*transform->Node()) && product->GetChildren().GetCount() >= std::ssize(ChainSlots())) {
        int index = 0;
        for (const ChainSlot& slot : ChainSlots())
            BindChainElement(*transform, slot, *product->GetChildren().Item(index++));
    } else {
        // One that is made here, as most are, has no children.
        if (product) RemoveChildren(*product, "QEL_Polymatricks");
        transform->BindToSpareValues();
    }
    transform->ComputeGlobalMatrix();
    // The steps of the node, if it has any, make it when they are read.
    transform->OweEmptyStack();
    return transform;
}

NodeTransform* NodeTransform::AddAsRead(CSLModel& model) {
    // Made whole before the model takes it, so that what throws leaves the model as it was.
    auto transform = std::make_unique<NodeTransform>(model, nullptr);
    transform->BindToSpareValues();
    transform->OweEmptyStack();
    transform->PutOffMatricesUnderIdentity();
    return static_cast<NodeTransform*>(model.ConnectQELTransform(std::move(transform)));
}

CCOLLADATemplate* NodeTransform::Node() const {
    return NodeOf(ParentModel());
}

NodeTransform::Values NodeTransform::GetValues() const {
    Values values;
    std::ranges::transform(kTransformMembers, values.begin(), [&](const auto& info) { return Get(info.member); });
    return values;
}

void NodeTransform::NoteValuesRead() {
    static constexpr auto kMembers = [] {
        std::array<ETransformMember, kTransformMembers.size()> members{};
        for (std::size_t index = 0; index < members.size(); ++index) members[index] = kTransformMembers[index].member;
        return members;
    }();
    // A change to a value that an element holds outgrows the elements only where the chain undoes the member; any
    // other value that changes is either the element's, which is written, or a spare one made since, which starts as
    // the deferred value that a member left out reads as.
    const std::span<const ETransformMember> noted =
        m_spareValues ? std::span<const ETransformMember>(kMembers) : UndoneInChain().List();
    const Values& deferred = DeferredValues();
    if (m_valuesRead) m_valuesRead->clear();
    for (const ETransformMember member : noted) {
        if (IsWhollyDeferred(member)) continue;
        const CDYBCVector3D value = Get(member);
        if (value == deferred[static_cast<std::size_t>(member)]) continue;
        if (!m_valuesRead) m_valuesRead = std::make_unique<std::vector<NotedValue>>();
        m_valuesRead->emplace_back(member, value);
    }
    m_hasValuesRead = true;
}

CDYBCVector3D NodeTransform::ValueRead(ETransformMember member) const {
    if (!m_hasValuesRead) return {};
    const CDYBCVector3D& deferred = DeferredValues()[static_cast<std::size_t>(member)];
    if (!m_valuesRead) return deferred;
    const auto read = std::ranges::find(*m_valuesRead, member, &NotedValue::first);
    return read == m_valuesRead->end() ? deferred : read->second;
}

void NodeTransform::BindToSpareValues() {
    DeferAxes();
    // Every member reads as deferred now, as a new transform has noted no value.
    m_hasValuesRead = true;
    // A product that the document lacks tells the first order.
    m_orderRead = IsUnlisted() ? ERotationOrder::kXYZ : GetRotationOrder();
}

void NodeTransform::ProvideDeferredAxes() {
    m_spareValues = CdotQELTemplate::Create();
    m_spareValues->InitFromSchema(kProductName, Scene()->Parser());
    for (const TransformMemberInfo& info : kTransformMembers) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!IsDeferred(info.member, axis)) continue;
            CSLFloatProxy& value = UndeferredAxis(info.member, axis);
            value.Connect(m_spareValues.get(), info.firstParameter + axis);
            if (info.kind == EMemberKind::kScale) value.Set(1);
        }
    }
}

bool NodeTransform::OweStep(CCOLLADATemplate& element, std::span<const CDYBCString> names) {
    // Until it is asked for, nothing tells the stack from its elements, unless its template would be in the document
    // or the element needs its step: for a "sid" that finds it, or for children read under it.
    const bool isUnseen = IsUnlisted() && IsStackOwed() && !MadePolymatricks();
    if (!isUnseen || !element.Attribute("sid").IsNull() || element.GetChildren().GetCount() > 0) return false;
    // As a step made on it would, so that the element reads the same until then.
    static const CDYBCString kEmptyName("");
    if (!element.InstanceName().GetText()) element.InstanceName() = kEmptyName;
    if (!m_owed) m_owed = std::make_unique<OwedSteps>();
    RegisterOwedStep(*this, m_owed->count, element, COLLADASceneOf(*this).SIDs(), names);
    ++m_owed->count;
    OweSteps();
    return true;
}

TransformStep* NodeTransform::StepOwedAt(std::uint32_t index) {
    MakeOwedSteps();
    return m_owed && m_owed->made && index < m_owed->count ? m_owed->made[index].Get() : nullptr;
}

template <typename Use>
void NodeTransform::ForOwedElements(Use use) const {
    std::uint32_t left = OwedStepCount();
    for (CdotQELTemplate* child : Node()->GetChildren()) {
        if (left == 0) return;
        const std::optional<ETemplateType> type = StepTypeOf(*child);
        if (!type) continue;
        use(*AsElement(child), *type);
        --left;
    }
}

void NodeTransform::FillOwedStack(CSLQELPolymatricks& stack) const {
    const std::uint32_t count = OwedStepCount();
    if (count == 0) return;
    auto made = std::make_unique<Link<TransformStep>[]>(count);
    stack.ReserveTransforms(static_cast<int>(count));
    std::uint32_t index = 0;
    ForOwedElements([&](CCOLLADATemplate& element, ETemplateType /*type*/) {
        made[index++] = ConnectStep(stack, element, ParentModel());
    });
    m_owed->made = std::move(made);
}

bool NodeTransform::ConvertOwedElements() {
    std::array<OwedStep, kMostConvertedSteps> steps;
    if (OwedStepCount() > steps.size()) return false;
    std::size_t count = 0;
    ForOwedElements([&](CCOLLADATemplate& element, ETemplateType type) { steps[count++] = {type, &element}; });
    return ConvertOwedSteps(std::span(steps).first(count));
}

void NodeTransform::FinishReading() {
    // Only converting steps changes the order that binding to spare values noted.
    const bool owesSteps = OwesSteps();
    const bool isOrderNoted = HasSpareValues() && !MadePolymatricks() && !owesSteps;
    if (owesSteps) {
        // Steps that stay in the stack are made as its reader would have made them.
        if (!HasSpareValues() || !ConvertOwedElements()) GetPolymatricks();
    } else if (HasSpareValues()) {
        ConvertPolymatricksToSRT();
    }
    NoteValuesRead();
    if (!isOrderNoted) m_orderRead = GetRotationOrder();
    // Most nodes that are read are never asked for their matrices.
    PutOffMatrices();
}

void NodeTransform::DropStack() {
    if (!GetPolymatricks()) return;
    for (const TransformStep* step : GetPolymatricks()->GetTransformList()) COLLADASceneOf(*this).SIDs().Remove(step);
    SetPolymatricks(nullptr);
}

void NodeTransform::PassModelToParts() {
    SetModel(*this, ParentModel());
    for (CSLQELLimit* limit : GetLimitList()) SetModel(*limit, ParentModel());
    for (CSLQELPolymatricks* stack : {MadePolymatricks(), GetDetachedPolymatricks()}) {
        if (!stack) continue;
        SetModel(*stack, ParentModel());
        for (TransformStep* step : stack->GetTransformList()) SetModel(*step, ParentModel());
    }
}

int NodeTransform::Synchronize() {
    // What is written and named below goes by the steps.
    MakeOwedSteps();
    if (!Node() || !Template()) return CSLQELTransform::Synchronize();
    if (HasSpareValues() && OutgrowsElements()) BuildChain();
    if (!HasSpareValues() && !GetRotationOrderProxy().IsValid()) SetRotationOrder(ERotationOrder::kXYZ);
    if (!GetDYScaling() || GetLimitCount() + GetCustomPSetCount() + GetUserDataBlobCount() > 0) ListProduct();
    if (MadePolymatricks()) SynchronizeStack();
    for (const CSLFCurve* curve : FCurves()) PrepareAnimation(curve->GetParameter());
    return CSLQELTransform::Synchronize();
}

void NodeTransform::ListProduct() {
    if (!IsUnlisted()) return;
    // The stack's template is a child of the product, and shows in the document from now on.
    MakeOwedSteps();
    Template();
    BindOwedTemplate(*Node()->AddToExtraTechnique(std::move(m_unlisted)));
}

bool NodeTransform::OutgrowsElements() {
    if (GetRotationOrder() != m_orderRead) return true;
    for (const TransformMemberInfo& info : kTransformMembers) {
        const bool isUndone = IsUndoneInChain(info.member);
        if (!isUndone && !m_spareValues) continue;
        const CDYBCVector3D read = ValueRead(info.member);
        const CDYBCVector3D now = Get(info.member);
        for (int axis = 0; axis < 3; ++axis) {
            // A deferred value is still the one that was read.
            if (now[axis] == read[axis]) continue;
            if (isUndone) return true;
            const CdotQELParam* value = MemberProxy(info.member).GetProxy(axis).ParameterReference();
            if (value == m_spareValues->Params().Item(info.firstParameter + axis)) return true;
        }
    }
    return false;
}

CCOLLADATemplate* NodeTransform::ElementOfSlot(const ChainSlot& slot) {
    if (slot.isInverse) return nullptr;
    const CdotQELParam* value = GetProxy(slot.member).GetProxy(slot.axis).ParameterReference();
    CCOLLADATemplate* element = FindHolder(*Template(), value);
    return element ? element : FindHolder(*Node(), value);
}

void NodeTransform::BuildChain() {
    // The chain moves the elements that the owed steps stand on.
    MakeOwedSteps();
    const std::span<const ChainSlot> slots = ChainSlots();
    std::vector<CCOLLADATemplate*> elements(slots.size());
    const bool hadSpareValues = HasSpareValues();
    if (hadSpareValues) {
        std::ranges::transform(slots, elements.begin(), [&](const ChainSlot& slot) { return ElementOfSlot(slot); });
    }
    const Values values = GetValues();
    const bool wasConverted = std::ranges::any_of(elements, std::identity());

    // The new sids are chosen while the node still has the old ones.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!elements[i]) elements[i] = AddChainElement(*this, slots[i], FreeSID(*Node(), slots[i].sid));
    }
    CdotQELTemplates& chain = Template()->GetChildren();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (elements[i]->GetParent() == Node()) MoveIntoChain(*elements[i], slots[i]);
        chain.Move(chain.IndexOf(elements[i]), static_cast<int>(i));
    }
    // What a conversion has left in the node are the inverses, which the chain has too.
    if (wasConverted) Node()->GetChildren().DeleteIf(IsTransformElement);

    AddPlaceholder(*Node(), hadSpareValues ? 0 : CdotQELTemplates::kAppend);
    ListProduct();
    for (const TransformMemberInfo& info : kTransformMembers)
        Set(info.member, values[static_cast<std::size_t>(info.member)]);
    m_spareValues.reset();
}

/// The element keeps its "sid" and is always written, since channels may refer to it.
void NodeTransform::MoveIntoChain(CCOLLADATemplate& element, const ChainSlot& slot) {
    if (element.Attribute("sid").empty()) element.SetAttribute("sid", FreeSID(*Node(), slot.sid));
    element.SetWriteCallback(WriteCOLLADANothing);
    element.SetWriteFlags(kWriteEvenIfIdentity);
    Template()->GetChildren().Add(Node()->GetChildren().Remove(&element));
    BindChainElement(*this, slot, element);
}

void NodeTransform::PrepareAnimation(const CSLAnimatableType* proxy) {
    const CdotQELParam* value = proxy && Node() && Template() ? proxy->ParameterReference() : nullptr;
    const auto holdsValue = [&](const ChainSlot& slot) {
        const auto isOn = [&](int axis) { return GetProxy(slot.member).GetProxy(axis).ParameterReference() == value; };
        return value && !slot.isInverse && (slot.isRotation ? isOn(slot.axis) : isOn(0) || isOn(1) || isOn(2));
    };
    const auto slot = std::ranges::find_if(ChainSlots(), holdsValue);
    if (slot == ChainSlots().end()) return;

    if (HasSpareValues() && !ElementOfSlot(*slot)) BuildChain();
    CCOLLADATemplate* element = ElementOfSlot(*slot);
    if (!element) return;
    element->SetWriteFlags(kWriteEvenIfIdentity);
    if (element->Attribute("sid").empty()) element->SetAttribute("sid", FreeSID(*Node(), slot->sid));
    if (!COLLADASceneOf(*this).FindSIDByProxy(proxy)) BindChainElement(*this, *slot, *element);
}

bool NodeTransform::StepsStandInNode() const {
    const PointerRange<TransformStep> steps =
        MadePolymatricks() ? MadePolymatricks()->GetTransformList() : PointerRange<TransformStep>();
    return std::any_of(steps.begin(), steps.end(), [&](const TransformStep* step) {
        return step->Template() && step->Template()->GetParent() == Node();
    });
}

void NodeTransform::SynchronizeStack() {
    const PointerRange<TransformStep> steps = GetPolymatricks()->GetTransformList();
    const bool standsInNode = StepsStandInNode();
    if (!standsInNode && HasSpareValues() && GetPolymatricks()->GetTransformCount() > 0) BuildChain();

    int index = 0;
    for (TransformStep* step : steps) {
        CCOLLADATemplate* element = ElementOf(step);
        if (!element) continue;
        if (standsInNode && element->GetParent() != Node()) {
            element->Name().SetText(ElementNameOf(*step));
            element->SetWriteStyle(EWriteStyle::kNoID);
            element->RemoveAttribute("id");
            Scene()->MoveTemplate(element, Node());
        }
        NameStep(*step, *element, index++);
    }
}

void NodeTransform::NameStep(TransformStep& step, CCOLLADATemplate& element, int index) {
    if (step.GetName().empty() && element.GetParent() != Node()) step.SetName(element.InstanceName());
    if (step.GetName().empty() && step.GetFCurveCount() > 0) step.SetName(Join(ElementNameOf(step), FormatInt(index)));
    if (step.GetName().empty() || step.GetName() == element.Attribute("sid")) return;

    element.SetAttribute("sid", step.GetName());
    COLLADASceneOf(*this).SIDs().Remove(&step);
    RegisterStep(step);
}

}  // namespace lanthorn
