/*
 * Computes a model's local and global matrix from its transform members, such as scale, rotation
 * and pivot, or from a stack of steps when that has any. The members' numbers are reached by
 * offsets into the transform's own template, by links to single parameters or by full proxies, and
 * axes that are still deferred read as the identity. Matrices can be put off until they are
 * needed, so Set, SetRotationOrder and the timed computations settle the waiting ones before they
 * change a value. Owed stacks are likewise made on demand.
 */
#include "lanthorn/scene/transform/qel_transform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/kinematics/qel_limit.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"

namespace lanthorn {
namespace {

// The neutral values of the members: ones for a scale, zeros for all others. A factor that equals
// them exactly is left out of a matrix product.
constexpr CDYBCVector3D kZeros;
constexpr CDYBCVector3D kOnes(1, 1, 1);

/// The value that a float proxy bound to the parameter reads and writes: a number of another kind, or none, is as
/// good as no parameter.
TinyVariant* FloatingValue(CdotQELParam* parameter) {
    if (!parameter) return nullptr;
    TinyVariant& value = parameter->GetValue();
    const EVariantType type = value.Type();
    return type == EVariantType::kFloat || type == EVariantType::kDouble ? &value : nullptr;
}

std::uintptr_t AddressOf(const CdotQELParam* parameter) {
    return reinterpret_cast<std::uintptr_t>(parameter);
}

/// None when the two lie too far apart.
template <typename Offset>
std::optional<Offset> OffsetOf(const CdotQELParam* parameter, std::uintptr_t first) {
    // The unsigned difference wraps when the parameter lies before the first, and the signed cast
    // turns it back into a negative distance: 0x1000 - 0x1040 becomes -64. The lowest value of
    // Offset is refused too, so it never stands for a real distance.
    const auto offset = static_cast<std::intptr_t>(AddressOf(parameter) - first);
    if (offset <= std::numeric_limits<Offset>::min() || offset > std::numeric_limits<Offset>::max())
        return std::nullopt;
    return static_cast<Offset>(offset);
}

/// Null when the parameters hold none at that address.
CdotQELParam* FindByAddress(const CdotQELParams& parameters, std::uintptr_t address) {
    // Only addresses are compared and the sought one is never read through, so a parameter that
    // has left the list is simply not found.
    for (CdotQELParam* parameter : parameters) {
        if (AddressOf(parameter) == address) return parameter;
    }
    return nullptr;
}

/// Where a "QEL_Transform" holds each value of the members, axis by axis, member after member, and then the rotation
/// order and the scaling flag.
constexpr auto kOwnIndexes = [] {
    constexpr std::size_t kMemberValues = kTransformMembers.size() * 3;
    std::array<int, kMemberValues + 2> indexes{};
    for (std::size_t value = 0; value < kMemberValues; ++value) {
        // Value 7, for example, is axis 7 % 3 = 1 of member 7 / 3 = 2, and so lies one after that
        // member's first parameter.
        indexes[value] = kTransformMembers[value / 3].firstParameter + static_cast<int>(value % 3);
    }
    // These two must agree with kRotationOrder and kDYScaling, which BindOwnValues checks at
    // compile time.
    indexes[kMemberValues] = 6;
    indexes[kMemberValues + 1] = 10;
    return indexes;
}();

constexpr int OwnIndex(std::size_t value) {
    return kOwnIndexes[value];
}

/// How many of a template's parameters hold the values, from the first on.
constexpr int kOwnParameterCount = std::ranges::max(kOwnIndexes) + 1;

/// Whether those parameters lie one after another in the order of their indexes, as those of a template that was
/// read do in their one block. Their distances from the first then follow from the indexes alone.
bool LieInOrder(const CdotQELParams& parameters) {
    // With fewer parameters at least one value has none, and distances that follow from the
    // indexes alone would point past the end.
    if (parameters.GetCount() < kOwnParameterCount) return false;
    if (parameters.IsOneBlock()) return true;
    auto parameter = parameters.begin();
    const std::uintptr_t first = AddressOf(*parameter);
    for (int index = 0; index < kOwnParameterCount; ++index, ++parameter) {
        if (AddressOf(*parameter) != first + static_cast<std::size_t>(index) * sizeof(CdotQELParam)) return false;
    }
    return true;
}

CDYBCMatrix4x4 RotationMatrix(const CDYBCVector3D& degrees, ERotationOrder order) {
    using enum EEulerOrder;
    constexpr EEulerOrder kEulerOrders[] = {kXYZ, kXZY, kYXZ, kYZX, kZXY, kZYX};
    // The letters say which angle each turn takes: for the name "ZXY" the first turn uses
    // degrees[2], the second degrees[0] and the third degrees[1]. The order must be one of the six
    // named ones, as it also indexes kEulerOrders; EffectiveRotationOrder sees to that.
    const TextView axes = kRotationOrderNames.ToText(order);
    const auto angle = [&](int turn) { return degrees[axes[turn] - 'X'] * kDegreesToRadians; };

    CDYBCMatrix4x4 rotation;
    DYEulerToMatrix(DYMakeEulerAngles(angle(0), angle(1), angle(2), kEulerOrders[static_cast<int>(order)]),
                    rotation.GetDYMatrix());
    // The transpose of a pure rotation is its inverse, so without this step the angles would turn
    // the other way.
    return rotation.Transpose();
}

/// A product of factors, given in the order in which they apply to a point. Most are the identity, and are skipped.
class MatrixProduct {
public:
    const CDYBCMatrix4x4& Matrix() const { return m_matrix; }

    MatrixProduct& Then(const MatrixProduct& next) { return next.m_isEmpty ? *this : Then(next.m_matrix); }

    /// A singular factor counts as the identity.
    MatrixProduct& ThenInverseOf(const MatrixProduct& next) {
        CDYBCMatrix4x4 inverse;
        return !next.m_isEmpty && next.m_matrix.GetInverse(inverse) ? Then(inverse) : *this;
    }

    MatrixProduct& Scale(const CDYBCVector3D& scale) {
        if (scale == kOnes) return *this;
        CDYBCMatrix4x4 factor;
        factor.SetScaleMatrix(scale);
        return Then(factor);
    }

    /// The orientation turns first and is undone after the scale, as in the elements of a document.
    MatrixProduct& ScaleAlong(const CDYBCVector3D& orientation, const CDYBCVector3D& scale) {
        // With a unit scale the orientation and its inverse would cancel out, so the orientation
        // need not be looked at.
        if (scale == kOnes) return *this;
        // The orientation turns in XYZ order, whatever rotation order the transform itself has.
        const MatrixProduct axes = MatrixProduct().Rotate(orientation, ERotationOrder::kXYZ);
        return Then(axes).Scale(scale).ThenInverseOf(axes);
    }

    MatrixProduct& Rotate(const CDYBCVector3D& degrees, ERotationOrder order) {
        return degrees == kZeros ? *this : Then(RotationMatrix(degrees, order));
    }

    MatrixProduct& Translate(const CDYBCVector3D& offset) {
        if (offset == kZeros) return *this;
        // A translation that applies last only adds to the one already there, so no full
        // multiplication is needed: (1, 0, 0) moved by (0, 2, 0) gives (1, 2, 0). The flag must be
        // cleared as well, or the next factor would replace the matrix instead of multiplying it.
        m_matrix.SetTranslation(m_matrix.GetTranslation() + offset);
        m_isEmpty = false;
        return *this;
    }

private:
    MatrixProduct& Then(const CDYBCMatrix4x4& factor) {
        // The first factor takes the place of the identity. Later ones go on the left, where they
        // apply to a point after all that came before.
        m_matrix = std::exchange(m_isEmpty, false) ? factor : factor * m_matrix;
        return *this;
    }

    CDYBCMatrix4x4 m_matrix;
    bool m_isEmpty = true;
};

}  // namespace

// Reads as 0 when there is no parameter or when it holds something other than a floating-point
// number, just as an unbound float proxy does.
float FloatOf(CdotQELParam* parameter) {
    const TinyVariant* value = FloatingValue(parameter);
    return value ? value->AsFloat() : 0.0f;
}

CSLQELTransform::CSLQELTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLQELTransform(scene, parent, source, WithoutParentTransform{}) {
    // What the parent's matrix is now is what this one is computed under, whenever that is.
    if (const CSLQELTransform* above = ParentTransform()) {
        // While the state is kWaitingUnderParent, this field holds the parent's matrix and not yet
        // the transform's own; ComputePutOffMatrices multiplies the local matrix onto it.
        StoredMatrices().global = above->GetGlobalMatrix();
        m_matrixState.store(EMatrices::kWaitingUnderParent, std::memory_order_relaxed);
    }
}

CSLQELTransform::CSLQELTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, WithoutParentTransform)
    : CSLTemplate(scene, parent, source) {
    BindOwnValues(source);
    m_matrixState.store(EMatrices::kWaiting, std::memory_order_relaxed);
}

// Makes the parts on first use. m_parts points either to those that m_madeParts owns or to those
// that the constructor was given, and users need not know which.
CSLQELTransform::Parts& CSLQELTransform::StoredParts() const {
    if (!m_parts) {
        m_madeParts = std::make_unique<Parts>();
        m_parts = m_madeParts.get();
    }
    return *m_parts;
}

void CSLQELTransform::ComputePutOffMatrices() const {
    // Readers of a scene may share it between threads.
    static std::mutex computing;
    // One mutex serves all transforms and is not recursive, so nothing called under it may come
    // back to this method. The parent's matrix is therefore read from the stored global one and
    // not asked of the parent here.
    const std::lock_guard lock(computing);
    const EMatrices state = m_matrixState.load(std::memory_order_relaxed);
    // Another thread may have finished the work while this one waited for the lock. Doing it again
    // would apply the local matrix twice: the global one would go from P to P * L and then to P *
    // L * L.
    if (state == EMatrices::kComputed) return;
    Matrices& matrices = StoredMatrices();
    matrices.local = LocalMatrix();
    matrices.global = state == EMatrices::kWaitingUnderParent ? matrices.global * matrices.local : matrices.local;
    // The release store comes after both matrices are written, so that a thread that loads
    // kComputed with acquire order sees them complete.
    m_matrixState.store(EMatrices::kComputed, std::memory_order_release);
}

// Keeps only the address of the held parts, so they must outlive the transform. Nothing is bound
// here: neither the template's own values nor the rotation order and the scaling flag.
CSLQELTransform::CSLQELTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, Parts& heldParts)
    : CSLTemplate(scene, parent, source), m_parts(&heldParts) {}

CSLQELTransform::~CSLQELTransform() = default;

// Remembers where each value's parameter lies as a small distance from the first value's, which
// takes less room than a link for each. Parameters that lie in order share one table made at
// compile time; others are measured one by one, and if a distance does not fit, all values get
// links instead.
void CSLQELTransform::BindOwnValues(CdotQELTemplate* source) {
    static_assert(OwnIndex(kRotationOrderValue) == kRotationOrder && OwnIndex(kDYScalingValue) == kDYScaling);
    const CdotQELParams* parameters = source ? &source->Params() : nullptr;
    const auto at = [&](std::size_t value) { return parameters ? parameters->Item(OwnIndex(value)) : nullptr; };
    auto own = std::make_unique<OwnValues>();
    own->holder = source;
    own->first = AddressOf(at(0));
    if (parameters && LieInOrder(*parameters)) {
        static constexpr auto kOffsetsInOrder = [] {
            std::array<OwnValues::Offset, kValueCount + 2> offsets{};
            for (std::size_t value = 0; value < offsets.size(); ++value) {
                // Distances here count from parameter 0, while own->first is the address of value
                // 0, so the table holds only as long as value 0 is kept in parameter 0.
                offsets[value] = static_cast<OwnValues::Offset>(OwnIndex(value) * sizeof(CdotQELParam));
            }
            return offsets;
        }();
        static_assert(kOwnParameterCount * sizeof(CdotQELParam) <= std::numeric_limits<OwnValues::Offset>::max());
        own->offsets = kOffsetsInOrder;
        m_own = std::move(own);
        return;
    }
    // Without a source each value is marked kAbsent and reads as unbound. A parameter that lies
    // before the first value's gets a negative offset.
    for (std::size_t value = 0; value < own->offsets.size(); ++value) {
        const CdotQELParam* parameter = at(value);
        using Offset = OwnValues::Offset;
        const std::optional<Offset> offset =
            parameter ? OffsetOf<Offset>(parameter, own->first) : std::optional(OwnValues::kAbsent);
        // One value out of reach gives up the offsets for all. The rotation order and the flag get
        // their proxies at once, because m_own, from which they could be made later, stays unset.
        if (!offset) {
            m_values = std::make_unique<ValueLinks>();
            for (std::size_t linked = 0; linked < kValueCount; ++linked) m_values->Set(linked, at(linked));
            MakeExtras(at(kRotationOrderValue), at(kDYScalingValue));
            return;
        }
        own->offsets[value] = *offset;
    }
    m_own = std::move(own);
}

// Linked values are turned into proxies first, so that the proxies take over their parameters.
// Only a transform that had no links gets a new set of unbound ones.
CSLQELTransform::MemberArray& CSLQELTransform::Members() {
    if (IsLinked()) ProxiesFromLinks();
    if (!m_members) m_members = std::make_unique<MemberProxies>();
    return m_members->proxies;
}

const CSLVector3DProxy& CSLQELTransform::Unbound() {
    static const CSLVector3DProxy unbound{};
    return unbound;
}

void CSLQELTransform::MakeExtras(CdotQELParam* order, CdotQELParam* scaling) const {
    StoredParts().extras.emplace(order, scaling);
}

CSLQELTransform::ExtraProxies& CSLQELTransform::Extras() const {
    // The template is asked for only for what the call does, and its result is dropped. Whether
    // the extras exist is tested after it.
    if (OwesExtras()) Template();
    if (!HasExtras()) MakeExtras(OwnParameter(kRotationOrderValue), OwnParameter(kDYScalingValue));
    return *m_parts->extras;
}

// Without kept extras, the callback gets a temporary pair bound to the same parameters, so a
// single read or write leaves no proxies behind. The pair is gone on return, so the callback must
// not hand out a reference into it.
template <typename Use>
auto CSLQELTransform::WithExtras(Use use) const {
    if (OwesExtras()) Template();
    if (HasExtras()) return use(*m_parts->extras);
    ExtraProxies bound(OwnParameter(kRotationOrderValue), OwnParameter(kDYScalingValue));
    return use(bound);
}

ERotationOrder CSLQELTransform::GetRotationOrder() const {
    if (OwesExtras()) return ERotationOrder::kXYZ;
    return WithExtras([](ExtraProxies& extras) { return extras.rotationOrder.Get(); });
}

// GetRotationOrder passes on the out-of-range value that stands for an unknown name. This falls
// back to kXYZ, so that RotationMatrix can index its table with the result.
ERotationOrder CSLQELTransform::EffectiveRotationOrder() const {
    if (OwesExtras()) return ERotationOrder::kXYZ;
    return WithExtras([](ExtraProxies& extras) { return extras.rotationOrder.GetOr(ERotationOrder::kXYZ); });
}

bool CSLQELTransform::GetDYScaling() const {
    // An owed flag reads as true, which is also what a boolean proxy without a parameter gives.
    return OwesExtras() || WithExtras([](ExtraProxies& extras) { return extras.dyScaling.Get(); });
}

void CSLQELTransform::SetDYScaling(bool isOn) {
    // The value that an owed template reads as needs no template.
    if (isOn && OwesExtras()) return;
    WithExtras([isOn](ExtraProxies& extras) { extras.dyScaling = isOn; });
}

void CSLQELTransform::ProxiesFromLinks() const {
    // The extras find their parameters through m_own, so they have to be made before it is dropped
    // below.
    if (m_own) Extras();
    auto members = std::make_unique<MemberProxies>();
    for (std::size_t value = 0; value < kValueCount; ++value) {
        members->proxies[value / 3].GetProxy(static_cast<int>(value % 3)).BindTo(LinkedParameter(value));
    }
    // The old links go only when all proxies are bound, so running out of memory before this point
    // leaves the values reachable as they were.
    m_members = std::move(members);
    m_own.reset();
    m_values.reset();
}

inline CdotQELParam* CSLQELTransform::LinkedParameter(std::size_t value) const {
    return m_values ? (*m_values)[value] : OwnParameter(value);
}

inline CdotQELParam* CSLQELTransform::OwnParameter(std::size_t value) const {
    if (!m_own) return nullptr;
    // Once the holder is gone, the stored addresses mean nothing, and the value counts as unbound.
    const CdotQELTemplate* holder = m_own->holder.Get();
    const OwnValues::Offset offset = m_own->offsets[value];
    if (!holder || offset == OwnValues::kAbsent) return nullptr;
    const std::uintptr_t bound = m_own->first + static_cast<std::uintptr_t>(std::intptr_t{offset});
    const CdotQELParams& parameters = holder->Params();
    // The parameter is looked for at its usual index first. If the list has changed and another
    // one stands there, the search by address finds where it went, or gives null if it was
    // removed. A value thus stays with its parameter and not with a position.
    CdotQELParam* inPlace = parameters.Item(OwnIndex(value));
    return AddressOf(inPlace) == bound ? inPlace : FindByAddress(parameters, bound);
}

inline float CSLQELTransform::LinkedValue(EMember member, int axis) const {
    return FloatOf(LinkedParameter(ValueIndex(member, axis)));
}

inline void CSLQELTransform::ValueLinks::Set(std::size_t value, CdotQELParam* parameter) {
    // A place is 0 for a value that was never linked, and otherwise the number of its link counted
    // from 1: the third value to be linked gets place 3 and is found by LinkAt(2). A link that is
    // set to null keeps its place for a later parameter, and a null for a value without a place
    // takes no room.
    std::uint8_t& place = m_places[value];
    if (place != 0) {
        LinkAt(place - 1) = parameter;
    } else if (parameter) {
        if (m_count < kHeld) {
            m_held[m_count] = parameter;
        } else {
            m_more.emplace_back(parameter);
        }
        // The count moves on only after the link is stored, so a failed allocation above leaves
        // the places as they were.
        place = ++m_count;
    }
}

void CSLQELTransform::BindAxes(std::span<const AxisBinding> axes) {
    if (axes.empty()) return;
    // Matrices that still wait belong to the values as they were before the new bindings.
    ComputeWaitingMatrices();
    if (!m_members && !m_values) {
        // Another template's parameter takes links; those of the template's own are moved onto them.
        auto links = std::make_unique<ValueLinks>();
        if (m_own) {
            for (std::size_t value = 0; value < kValueCount; ++value) links->Set(value, LinkedParameter(value));
            // As in ProxiesFromLinks, the extras need m_own and must come before the reset.
            Extras();
            m_own.reset();
        }
        m_values = std::move(links);
    }
    for (const AxisBinding& axis : axes) {
        // Linking to a parameter may run out of memory; the axis stays deferred until it is bound.
        if (m_values) {
            m_values->Set(axis.value, axis.parameter);
        } else {
            m_members->proxies[axis.value / 3].GetProxy(axis.value % 3).BindTo(axis.parameter);
        }
        // Value 7, for example, clears the bit 0x80. The 1 is widened before the shift because the
        // 14 members that ComputeMembersMatrix multiplies have 42 axes, more than an int has bits.
        m_deferredAxes &= ~(std::uint64_t{1} << axis.value);
    }
}

int CSLQELTransform::Synchronize() {
    // Copying the members to the template may change what unbound ones shared with others.
    ComputeWaitingMatrices();
    // Owed stacks are made here so that the steps below find them and synchronize them too.
    MakeOwedSteps();
    CopyMembersToTemplate();
    constexpr const char* kStackOperation = "CSLQELPolymatricks::Synchronize";
    return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_limits, "m_QELLimits::Synchronize")
        .Then(m_stack, kStackOperation)
        .Then(m_firstDetachedStack, kStackOperation)
        .Then(m_laterDetachedStacks, kStackOperation)
        .Status();
}

/// A conversion leaves the members in the steps of the stack, where a reader that does not convert them again would
/// not look. A node of a COLLADA document holds its members in elements only.
void CSLQELTransform::CopyMembersToTemplate() {
    if (!Template() || Scene()->IsCOLLADA()) return;
    for (const TransformMemberInfo& info : kTransformMembers) {
        // Goes through Get, so axes that are still deferred are written as the identity: 1 for a
        // scale and 0 for anything else.
        CSLVector3DProxy(Template(), info.firstParameter).Set(Get(info.member));
    }
}

ParameterTable CSLQELTransform::OwnParameters() {
    ComputeWaitingMatrices();
    // The table is searched by the address of a proxy, so it needs the kept extras; the temporary
    // pair of WithExtras would be gone before the lookup.
    ParameterTable members{{"rotorder", Extras().rotationOrder}};
    members.Reserve(1 + static_cast<int>(kTransformMembers.size()) * 3);
    for (const TransformMemberInfo& info : kTransformMembers) members.AddVector(info.names, GetProxy(info.member));
    return members;
}

TextView CSLQELTransform::ParameterNameFromProxy(const CSLAnimatableType* proxy) {
    // The first that knows the proxy names it: the transform's own members, then the limits in
    // their order, then the stack.
    TextView name = OwnParameters().NameOf(proxy);
    for (CSLQELLimit* limit : m_limits) {
        if (name.IsNull()) name = limit->ParameterNameFromProxy(proxy);
    }
    return name.IsNull() && m_stack ? m_stack->ParameterNameFromProxy(proxy) : name;
}

void CSLQELTransform::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLTemplate::ListTemplates(templates);
    // An owed stack has no template yet, and would be missing from the list.
    MakeOwedSteps();
    if (m_stack) m_stack->ListTemplates(templates);
    if (m_firstDetachedStack) m_firstDetachedStack->ListTemplates(templates);
    for (const CSLQELPolymatricks* stack : m_laterDetachedStacks) stack->ListTemplates(templates);
}

CDYBCVector3D CSLQELTransform::Get(EMember member) const {
    if (m_deferredAxes == 0) {
        if (!IsLinked()) return MemberProxy(member).Get();
        return {LinkedValue(member, 0), LinkedValue(member, 1), LinkedValue(member, 2)};
    }
    // Deferred axes keep the neutral value and the others are read: a scale of which only X is
    // bound, to 2, gives (2, 1, 1). Reading binds nothing.
    CDYBCVector3D value = InfoOf(member).kind == EMemberKind::kScale ? kOnes : kZeros;
    if (IsWhollyDeferred(member)) return value;
    for (int axis = 0; axis < 3; ++axis) {
        if (IsDeferred(member, axis)) continue;
        value[axis] = IsLinked() ? LinkedValue(member, axis) : MemberProxy(member).GetProxy(axis).Get();
    }
    return value;
}

void CSLQELTransform::Set(EMember member, const CDYBCVector3D& value) {
    ComputeWaitingMatrices();
    // A deferred axis has no parameter that could take the number, so all of them are bound before
    // the write, not just those of this member.
    if (m_deferredAxes != 0) BindDeferredAxes();
    if (!IsLinked()) {
        Members()[static_cast<std::size_t>(member)].Set(value);
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // An axis without a floating-point parameter ignores its number, as an unbound proxy
        // would.
        if (TinyVariant* number = FloatingValue(LinkedParameter(ValueIndex(member, axis))))
            number->SetNumber(value[axis]);
    }
}

void CSLQELTransform::DeferAxes() {
    ComputeWaitingMatrices();
    // Made while m_own can still tell where the rotation order and the flag are kept.
    if (m_own) Extras();
    m_own.reset();
    m_values.reset();
    if (m_members) {
        for (CSLVector3DProxy& proxy : m_members->proxies) {
            for (int axis = 0; axis < 3; ++axis) {
                // The proxies are unbound in place and not destroyed, so references to them stay
                // valid.
                if (proxy.GetProxy(axis).ParameterReference()) proxy.GetProxy(axis).Connect(nullptr, 0);
            }
        }
    }
    m_deferredAxes = kAllAxes;
}

void CSLQELTransform::BindDeferredAxes() {
    ProvideDeferredAxes();
    // An axis that got no parameter counts as plainly unbound from here on, and reads as 0 even in
    // a scale.
    m_deferredAxes = 0;
}

void CSLQELTransform::SetIdentity() {
    // Resets the members and the rotation order. The steps of a stack stay, and still enter the
    // matrix that is computed at the end.
    for (const TransformMemberInfo& info : kTransformMembers) {
        Set(info.member, info.kind == EMemberKind::kScale ? kOnes : kZeros);
    }
    SetRotationOrder(ERotationOrder::kXYZ);
    ComputeGlobalMatrix();
}

int CSLQELTransform::SetRotationOrder(ERotationOrder order) {
    ComputeWaitingMatrices();
    // An owed rotation order already reads as kXYZ, so setting it to that needs no template.
    if (order == ERotationOrder::kXYZ && OwesExtras()) return kOk;
    WithExtras([order](ExtraProxies& extras) { extras.rotationOrder = order; });
    return kOk;
}

bool CSLQELTransform::SetRotationOrder(TextView name) {
    const std::optional<ERotationOrder> order = kRotationOrderNames.ToEnum(name);
    // An unknown name leaves the order as it is and gives false. The comparison minds upper and
    // lower case.
    if (order) SetRotationOrder(*order);
    return order.has_value();
}

int CSLQELTransform::ComputeLocalMatrix() {
    // Only the local matrix is renewed here. Settling the waiting ones first keeps a later read
    // from computing both again over it.
    ComputeWaitingMatrices();
    UpdateLocalMatrix();
    return kRefused;
}

CDYBCMatrix4x4 CSLQELTransform::LocalMatrix() const {
    if (OwesSteps()) GetPolymatricks();
    // A stack with steps takes the place of the members, and one without steps leaves the matrix
    // to them.
    if (!m_stack || m_stack->GetTransformCount() == 0) return ComputeMembersMatrix();
    const CDYBCMatrix4x4 steps = m_stack->ComputeMatrix();
    // When the members count as well, they stand on the left, and so apply to a point after the
    // steps.
    return MembersFollowStack() ? ComputeMembersMatrix() * steps : steps;
}

void CSLQELTransform::UpdateLocalMatrix() {
    StoredMatrices().local = LocalMatrix();
}

void CSLQELTransform::PutOffMatrices() {
    const CSLQELTransform* above = ParentTransform();
    // The parent's matrix is taken now, so a later change of the parent does not enter this one.
    // The state is stored after it, with release order, so that whoever sees it waiting finds the
    // matrix in place.
    if (above) StoredMatrices().global = above->GetGlobalMatrix();
    m_matrixState.store(above ? EMatrices::kWaitingUnderParent : EMatrices::kWaiting, std::memory_order_release);
}

CSLQELTransform::MemberValues CSLQELTransform::AllMembers() const {
    MemberValues values;
    const auto fill = [&values](const std::array<float, kValueCount>& numbers) {
        for (std::size_t member = 0; member < values.size(); ++member) {
            values[member] = {numbers[member * 3], numbers[member * 3 + 1], numbers[member * 3 + 2]};
        }
        return values;
    };
    if (m_values) {
        // Links to the parameters of other templates, as a node's transform binds them. Axes that are still deferred
        // read as the identity.
        std::array<float, kValueCount> numbers;
        for (std::size_t value = 0; value < kValueCount; ++value) {
            const bool isScale = kTransformMembers[value / 3].kind == EMemberKind::kScale;
            // The shift binds tighter than the &, so this tests the one bit that belongs to the
            // value.
            numbers[value] = (m_deferredAxes >> value & 1) != 0 ? (isScale ? 1.0f : 0.0f) : FloatOf((*m_values)[value]);
        }
        return fill(numbers);
    }
    // Offsets are read directly only when no axis is deferred; otherwise each member goes through
    // Get, which fills in the neutral values.
    const CdotQELTemplate* holder = m_own && m_deferredAxes == 0 ? m_own->holder.Get() : nullptr;
    if (!holder) {
        for (const TransformMemberInfo& info : kTransformMembers)
            values[static_cast<std::size_t>(info.member)] = Get(info.member);
        return values;
    }
    // The template's own parameters, as `LinkedParameter` finds them, with the template looked at once.
    const CdotQELParams& parameters = holder->Params();
    const std::uintptr_t first = m_own->first;
    const OwnValues::Offset* offsets = m_own->offsets.data();
    std::array<float, kValueCount> numbers;
    for (std::size_t value = 0; value < kValueCount; ++value) {
        const OwnValues::Offset offset = offsets[value];
        CdotQELParam* parameter = nullptr;
        if (offset != OwnValues::kAbsent) {
            const std::uintptr_t bound = first + static_cast<std::uintptr_t>(std::intptr_t{offset});
            parameter = parameters.Item(OwnIndex(value));
            // This lookup must stay the same as the one in OwnParameter, or the matrix would be
            // computed from other parameters than Get reads.
            if (AddressOf(parameter) != bound) parameter = FindByAddress(parameters, bound);
        }
        numbers[value] = FloatOf(parameter);
    }
    return fill(numbers);
}

CDYBCMatrix4x4 CSLQELTransform::ComputeMembersMatrix() const {
    // Deferred members read as the identity, whatever the order.
    if (m_deferredAxes == kAllAxes) return {};
    const ERotationOrder order = EffectiveRotationOrder();
    const MemberValues values = AllMembers();
    const auto of = [&](EMember member) -> const CDYBCVector3D& { return values[static_cast<std::size_t>(member)]; };
    using enum ETransformMember;
    // The pivot's frame is undone first and applied again after scale and rotation, which
    // therefore happen around it. With the pivot at (1, 0, 0) and a scale of 2, the point (1, 0,
    // 0) stays where it is, while (2, 0, 0) goes to (1, 0, 0), then (2, 0, 0), and ends at (3, 0,
    // 0).
    MatrixProduct pivot;
    pivot.Scale(of(kPivotScale)).Rotate(of(kPivotRotation), order).Translate(of(kPivotPosition));

    MatrixProduct local;
    local.ThenInverseOf(pivot).ScaleAlong(of(kScalingOrientation), of(kScale)).Rotate(of(kRotation), order);
    local.Then(pivot).Translate(of(kTranslation));
    // The pivot compensation and then the neutral pose apply after the translation. These factors
    // do not commute, so the order of the calls is part of the result.
    local.Scale(of(kPivotCompScale)).Rotate(of(kPivotCompRotation), order).Translate(of(kPivotCompPosition));
    local.ScaleAlong(of(kNeutralPoseScalingOrientation), of(kNeutralPoseScale));
    local.Rotate(of(kNeutralPoseRotation), order).Translate(of(kNeutralPosePosition));
    return local.Matrix();
}

int CSLQELTransform::ComputeLocalMatrix(float time) {
    // The curves are about to overwrite the values from which the waiting matrices are to be
    // computed.
    ComputeWaitingMatrices();
    EvaluateAt(time);
    return ComputeLocalMatrix();
}

void CSLQELTransform::EvaluateAt(float time) {
    EvaluateFCurves(time);
    if (m_stack) m_stack->EvaluateFCurves(time);
}

int CSLQELTransform::ComputeGlobalMatrix() {
    // Both matrices are made anew, so what was put off is not needed.
    UpdateLocalMatrix();
    const CSLQELTransform* above = ParentTransform();
    // UpdateLocalMatrix has just stored into the parts, so m_parts is set here.
    Matrices& matrices = m_parts->matrices;
    // The parent's matrix is used as it stands and is not computed anew; it stands on the left, so
    // it applies after the local one.
    matrices.global = above ? above->GetGlobalMatrix() * matrices.local : matrices.local;
    m_matrixState.store(EMatrices::kComputed, std::memory_order_release);
    return kRefused;
}

int CSLQELTransform::ComputeGlobalMatrix(float time) {
    ComputeWaitingMatrices();
    // The recursion climbs to the topmost transform first, so each level multiplies by a parent
    // matrix that already belongs to this time.
    if (CSLQELTransform* above = ParentTransform()) above->ComputeGlobalMatrix(time);
    EvaluateAt(time);
    return ComputeGlobalMatrix();
}

CSLQELTransform* CSLQELTransform::ParentTransform() const {
    // Only the model directly above is asked: if it has no transform, the result is null, even
    // when a model further up has one.
    const CSLModel* above = ParentModel() ? ParentModel()->Parent() : nullptr;
    return above ? above->QELTransform() : nullptr;
}

CSLQELPolymatricks* CSLQELTransform::SetPolymatricks(std::unique_ptr<CSLQELPolymatricks>&& stack) {
    ComputeWaitingMatrices();
    // An owed stack is detached like one that was made, after any that was detached before.
    GetDetachedPolymatricks();
    GetPolymatricks();
    // The replaced stack is kept: the first one goes to m_firstDetachedStack and any later one
    // into the list behind it.
    if (!m_firstDetachedStack) {
        m_firstDetachedStack.Replace(m_stack.Release());
    } else {
        m_laterDetachedStacks.Connect(m_stack.Release());
    }
    return m_stack.Connect(std::move(stack));
}

CSLQELPolymatricks* CSLQELTransform::GetDetachedPolymatricks() const {
    // The acquire load pairs with the release store in MakeOwedStack, so a cleared flag means that
    // the stack is in place.
    if (m_isDetachedStackOwed.load(std::memory_order_acquire)) MakeOwedStack();
    const int laterCount = m_laterDetachedStacks.Count();
    // Gives the stack detached last: with two later ones that is the second of them, and with none
    // the first detached stack.
    return laterCount > 0 ? m_laterDetachedStacks.Items()[laterCount - 1] : m_firstDetachedStack.Get();
}

CSLQELPolymatricks* CSLQELTransform::AddPolymatricks() {
    ComputeWaitingMatrices();
    // A transform takes one stack at a time, and one that is still owed counts as present.
    if (m_stack || m_isStackOwed.load(std::memory_order_relaxed)) return nullptr;
    return m_stack.Connect(CSLQELPolymatricks::CreateUnder(*this));
}

void CSLQELTransform::MakeOwedStack() const {
    // Readers of a scene may share it between threads. Without steps, the stack changes no matrix.
    static std::mutex making;
    const std::lock_guard lock(making);
    const bool isAttached = m_isStackOwed.load(std::memory_order_relaxed);
    // Another thread may have made the stack while this one waited for the lock.
    if (!isAttached && !m_isDetachedStackOwed.load(std::memory_order_relaxed)) return;
    // The owed stack is the transform's own part, as much as one that was made at once.
    auto& owner = const_cast<CSLQELTransform&>(*this);
    std::unique_ptr<CSLQELPolymatricks> stack = CSLQELPolymatricks::CreateUnder(owner);
    // CreateUnder may give no stack. The flag is cleared below all the same, so it is not tried
    // again.
    if (stack) {
        try {
            FillOwedStack(*stack);
        } catch (...) {
            // The next attempt makes its template anew.
            CdotQELTemplate* const made = stack->Template();
            // The template's address was taken before this because the stack is the way to it. The
            // flag stays set, which lets a later call try again.
            stack.reset();
            Scene()->DetachTemplate(made);
            throw;
        }
    }
    if (isAttached) {
        m_stack.Connect(std::move(stack));
        // Cleared only after the stack is connected, so a reader that finds nothing owed also
        // finds the stack.
        m_isStackOwed.store(false, std::memory_order_release);
    } else {
        m_firstDetachedStack.Replace(std::move(stack));
        m_isDetachedStackOwed.store(false, std::memory_order_release);
    }
}

CSLQELLimit* CSLQELTransform::ConnectLimit(std::unique_ptr<CSLQELLimit>&& limit) {
    // In a legacy file the limit is not moved from, so the caller still owns it.
    return IsLegacyFile() ? nullptr : m_limits.Connect(std::move(limit));
}

CSLQELLimit* CSLQELTransform::AddLimit(CSLAnimatableType* parameter) {
    // Without a parameter no limit is made, so none is left in the list with nothing to act on.
    CSLQELLimit* limit = parameter && !IsLegacyFile() ? m_limits.Add(*this, "QEL_Limit") : nullptr;
    if (limit) limit->ConnectParameter(parameter);
    return limit;
}

int CSLQELTransform::RemoveLimit(int index) {
    // As in the two methods below, a legacy file gets kRefused and the list is not touched.
    return IsLegacyFile() ? kRefused : m_limits.Remove(index);
}

int CSLQELTransform::RemoveLimit(const CSLQELLimit* limit) {
    return IsLegacyFile() ? kRefused : m_limits.Remove(limit, kOk);
}

int CSLQELTransform::ClearLimits() {
    return IsLegacyFile() ? kRefused : m_limits.Clear();
}

}  // namespace lanthorn
