#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "lanthorn/base/link.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/composite_proxy.h"
#include "lanthorn/scene/proxies/enum_proxy.h"
#include "lanthorn/scene/transform/transform_member.h"

namespace lanthorn {

class CSLQELLimit;
class CSLQELPolymatricks;

/// What a float proxy bound to the parameter reads: 0 for null, and for a parameter that holds no floating-point
/// number.
float FloatOf(CdotQELParam* parameter);

/// The transform of a model from version 5.0 on, and in COLLADA. A point is scaled along the scaling orientation and
/// rotated, both in the frame of the pivot; then come the translation, the pivot compensation and the neutral pose.
/// Scaling along an orientation turns the point by it, scales, and turns it back.
///
/// Angles are in degrees. The two matrices follow the values only when they are computed. A transform that binds its
/// own template's values computes them when they are first read, or before anything that may change what they are
/// computed from: its values, its order or its stack (but not the parameters of its template, written directly).
/// Most transforms that a load makes are never asked, and so are spared the room for them.
class CSLQELTransform : public CSLTemplate {
public:
    using EMember = ETransformMember;
    using RotationOrderProxy = CSLStrEnumProxy<ERotationOrder, 5>;
    /// Of a stack that converts: one step for each slot of the whole chain.
    static constexpr std::size_t kMostConvertedSteps = 37;
    /// A step of a stack that is owed, to a derived class that makes it: its class, and the template that holds its
    /// values.
    struct OwedStep {
        ETemplateType type;
        CdotQELTemplate* values;
    };

    CSLQELTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);
    /// Asks for no other transform: the matrices are computed as though the model's parent had none, whatever it
    /// has. So a transform that a load left to be made later is made as the load would have made it, where that
    /// parent had none yet.
    struct WithoutParentTransform {};
    CSLQELTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, WithoutParentTransform);
    ~CSLQELTransform() override;

    ETemplateType Type() const override { return ETemplateType::kQELTransform; }
    int Synchronize() override;
    /// Also asks the limits and the stack.
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    CDYBCVector3D Get(EMember member) const;
    void Set(EMember member, const CDYBCVector3D& value);
    CSLVector3DProxy& GetProxy(EMember member) {
        ComputeWaitingMatrices();
        if (m_deferredAxes != 0) BindDeferredAxes();
        return Members()[static_cast<std::size_t>(member)];
    }
    /// Scales of 1, zeros elsewhere and the order XYZ. Computes both matrices.
    void SetIdentity();

    CDYBCVector3D GetTranslation() const { return Get(EMember::kTranslation); }
    void SetTranslation(const CDYBCVector3D& value) { Set(EMember::kTranslation, value); }
    CDYBCVector3D GetRotation() const { return Get(EMember::kRotation); }
    void SetRotation(const CDYBCVector3D& value) { Set(EMember::kRotation, value); }
    CDYBCVector3D GetScale() const { return Get(EMember::kScale); }
    void SetScale(const CDYBCVector3D& value) { Set(EMember::kScale, value); }
    CDYBCVector3D GetScalingOrientation() const { return Get(EMember::kScalingOrientation); }
    void SetScalingOrientation(const CDYBCVector3D& value) { Set(EMember::kScalingOrientation, value); }
    CDYBCVector3D GetPivotPosition() const { return Get(EMember::kPivotPosition); }
    void SetPivotPosition(const CDYBCVector3D& value) { Set(EMember::kPivotPosition, value); }
    CDYBCVector3D GetPivotRotation() const { return Get(EMember::kPivotRotation); }
    void SetPivotRotation(const CDYBCVector3D& value) { Set(EMember::kPivotRotation, value); }
    CDYBCVector3D GetPivotScale() const { return Get(EMember::kPivotScale); }
    void SetPivotScale(const CDYBCVector3D& value) { Set(EMember::kPivotScale, value); }
    CDYBCVector3D GetPivotCompPosition() const { return Get(EMember::kPivotCompPosition); }
    void SetPivotCompPosition(const CDYBCVector3D& value) { Set(EMember::kPivotCompPosition, value); }
    CDYBCVector3D GetPivotCompRotation() const { return Get(EMember::kPivotCompRotation); }
    void SetPivotCompRotation(const CDYBCVector3D& value) { Set(EMember::kPivotCompRotation, value); }
    CDYBCVector3D GetPivotCompScale() const { return Get(EMember::kPivotCompScale); }
    void SetPivotCompScale(const CDYBCVector3D& value) { Set(EMember::kPivotCompScale, value); }
    CDYBCVector3D GetNeutralPosePosition() const { return Get(EMember::kNeutralPosePosition); }
    void SetNeutralPosePosition(const CDYBCVector3D& value) { Set(EMember::kNeutralPosePosition, value); }
    CDYBCVector3D GetNeutralPoseRotation() const { return Get(EMember::kNeutralPoseRotation); }
    void SetNeutralPoseRotation(const CDYBCVector3D& value) { Set(EMember::kNeutralPoseRotation, value); }
    CDYBCVector3D GetNeutralPoseScale() const { return Get(EMember::kNeutralPoseScale); }
    void SetNeutralPoseScale(const CDYBCVector3D& value) { Set(EMember::kNeutralPoseScale, value); }
    CDYBCVector3D GetNeutralPoseScalingOrientation() const { return Get(EMember::kNeutralPoseScalingOrientation); }
    void SetNeutralPoseScalingOrientation(const CDYBCVector3D& value) {
        Set(EMember::kNeutralPoseScalingOrientation, value);
    }

    /// Stored only: no matrix depends on it.
    bool GetDYScaling() const;
    void SetDYScaling(bool isOn);
    CSLBoolProxy& GetDYScalingProxy() { return Extras().dyScaling; }

    /// A text that names no order reads as 6. It acts as, and has the name of, XYZ.
    ERotationOrder GetRotationOrder() const;
    TextView GetRotationOrderName() const { return kRotationOrderNames.ToText(EffectiveRotationOrder()); }
    int SetRotationOrder(ERotationOrder order);
    /// False, with nothing changed, unless it is exactly the name of an order.
    bool SetRotationOrder(TextView name);
    RotationOrderProxy& GetRotationOrderProxy() {
        ComputeWaitingMatrices();
        return Extras().rotationOrder;
    }

    // The matrices. The status of computing one is always 2, and means nothing.

    /// From model space to the parent's.
    CDYBCMatrix4x4 GetMatrix() const {
        ComputeWaitingMatrices();
        return m_parts->matrices.local;
    }
    const CDYBCMatrix4x4& GetGlobalMatrix() const {
        ComputeWaitingMatrices();
        return m_parts->matrices.global;
    }
    /// A stack with steps takes the place of the members, or comes before them (`MembersFollowStack`).
    int ComputeLocalMatrix();
    /// Evaluates the f-curves first, and those of the stack and its steps.
    int ComputeLocalMatrix(float time);
    /// Computes the local matrix too, but takes the parent's global matrix as it was last computed.
    int ComputeGlobalMatrix();
    /// Evaluates and computes the ancestors as well.
    int ComputeGlobalMatrix(float time);

    // The stack.

    /// Makes the stack that the transform was given without steps, when that is first asked for.
    CSLQELPolymatricks* GetPolymatricks() const {
        if (m_isStackOwed.load(std::memory_order_acquire)) MakeOwedStack();
        return m_stack.Get();
    }
    /// Takes null too. A stack that is there is detached: it stays in the file, and lives as long as the transform,
    /// because proxies and animation targets may point into it.
    CSLQELPolymatricks* SetPolymatricks(std::unique_ptr<CSLQELPolymatricks>&& stack);
    /// The one that was detached last, or null.
    CSLQELPolymatricks* GetDetachedPolymatricks() const;
    /// Null when there is one, or before version 6.0.
    CSLQELPolymatricks* AddPolymatricks();
    /// Binds the members to the values of the stack's steps, takes over their f-curves and detaches the stack.
    /// False, with nothing changed, when the steps do not follow the sequence of the members. Computes no matrix.
    bool ConvertPolymatricksToSRT();
    /// Takes over the step's f-curves on that proxy, and renames the proxy's parameter.
    int MoveFCurves(CSLTemplate* step, CSLAnimatableType* proxy, TextView name);

    // The limits. A legacy file has none: there, connecting and adding give null, and removing gives 2.

    PointerRange<CSLQELLimit> GetLimitList() const { return m_limits.Items(); }
    int GetLimitCount() const { return m_limits.Count(); }
    CSLQELLimit* ConnectLimit(std::unique_ptr<CSLQELLimit>&& limit);
    /// Null for a null parameter.
    CSLQELLimit* AddLimit(CSLAnimatableType* parameter);
    /// 16 for an index out of range, whereas a limit that is not in the list is no failure.
    int RemoveLimit(int index);
    int RemoveLimit(const CSLQELLimit* limit);
    int ClearLimits();

protected:
    /// The matrices and the proxies of the rotation order and the scaling flag.
    struct Parts;
    /// For a class that binds the members itself: they start unbound, and no matrix is computed until it asks. Such
    /// a class always needs the parts, and holds them itself: they are made after this, and asked for only after.
    CSLQELTransform(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, Parts& heldParts);
    /// Makes the proxies of the rotation order and the scaling flag on those parameters, which may be null.
    void MakeExtras(CdotQELParam* order, CdotQELParam* scaling) const;

    ParameterTable OwnParameters() override;
    /// Whether the members apply to a point after the stack's steps, rather than give way to them.
    virtual bool MembersFollowStack() const { return false; }
    /// Puts off computing both matrices until they are first asked for, as `ComputeGlobalMatrix` would compute them
    /// then, but under the parent's global matrix as it is now.
    void PutOffMatrices();
    /// The same for a transform whose parent's global matrix was the identity, whatever it is now.
    void PutOffMatricesUnderIdentity() { m_matrixState.store(EMatrices::kWaiting, std::memory_order_release); }

    /// Leaves every member unbound, reading as the identity: scales of 1 and zeros elsewhere. An axis stays so until
    /// the stack binds it, or until a proxy of a member is first asked for: then `ProvideDeferredAxes` binds all
    /// that are left. Most transforms are never asked, and so are spared a template of values of their own.
    void DeferAxes();
    bool IsDeferred(EMember member, int axis) const { return (m_deferredAxes & AxisBit(member, axis)) != 0; }
    /// Whether all three axes of the member are.
    bool IsWhollyDeferred(EMember member) const {
        constexpr std::uint64_t kThreeAxes = 7;
        const std::uint64_t axes = AxisBit(member, 0) * kThreeAxes;
        return (m_deferredAxes & axes) == axes;
    }
    bool HasDeferredAxes() const { return m_deferredAxes != 0; }
    /// Whether the template that a derived class makes when it is first asked for is owed. The proxies of the
    /// rotation order and the scaling flag come with it: until then the order reads as XYZ and the flag as on.
    virtual bool IsTemplateOwed() const { return false; }
    /// Binds each axis for which `IsDeferred` holds to a value that reads as the identity.
    virtual void ProvideDeferredAxes() {}
    /// The proxy as it stands, without binding what is deferred.
    const CSLVector3DProxy& MemberProxy(EMember member) const {
        if (IsLinked()) ProxiesFromLinks();
        return m_members ? m_members->proxies[static_cast<std::size_t>(member)] : Unbound();
    }
    /// Gives the transform an empty stack, which is made only when it is asked for: most transforms that a load
    /// makes get no steps, and are never asked. Until then it counts as there for `AddPolymatricks` and
    /// `SetPolymatricks`, and as no stack for anything else.
    void OweEmptyStack() { m_isStackOwed.store(!m_stack, std::memory_order_relaxed); }
    bool IsStackOwed() const { return m_isStackOwed.load(std::memory_order_relaxed); }
    /// The stack as it stands, without making the one that is owed.
    CSLQELPolymatricks* MadePolymatricks() const { return m_stack.Get(); }
    /// The owed stack has steps, which `FillOwedStack` connects to it as it is made.
    void OweSteps() { m_hasOwedSteps.store(true, std::memory_order_relaxed); }
    bool OwesSteps() const { return IsStackOwed() && m_hasOwedSteps.load(std::memory_order_relaxed); }
    /// Connects the steps that are owed to the stack, as it is made. What it throws leaves the stack owed.
    virtual void FillOwedStack(CSLQELPolymatricks& /*stack*/) const {}
    /// Makes the owed stack where it has steps or was detached, for what sees every stack.
    void MakeOwedSteps() const {
        if (OwesSteps()) GetPolymatricks();
        GetDetachedPolymatricks();
    }
    /// `ConvertPolymatricksToSRT` for the owed stack, whose steps are these. When they convert, that stack stays owed,
    /// as the one detached. False, with nothing changed, when they do not, or when a stack was detached before.
    bool ConvertOwedSteps(std::span<const OwedStep> steps);

    /// One axis of a member, by its place among the values of all, and the parameter of any template that it reads;
    /// null for none.
    struct AxisBinding {
        std::uint8_t value;
        CdotQELParam* parameter;
    };
    /// Binds each axis, which is then no longer deferred, in their order.
    void BindAxes(std::span<const AxisBinding> axes);
    /// The proxy of one axis, which is no longer deferred, without binding the others.
    CSLFloatProxy& UndeferredAxis(EMember member, int axis) {
        m_deferredAxes &= ~AxisBit(member, axis);
        return Members()[static_cast<std::size_t>(member)].GetProxy(axis);
    }

private:
    using MemberArray = std::array<CSLVector3DProxy, kTransformMembers.size()>;
    /// Starts unbound.
    struct MemberProxies : ThreadArenaStorage {
        MemberArray proxies;
    };
    static constexpr std::size_t kValueCount = kTransformMembers.size() * 3;
    /// The rotation order and the scaling flag come after the members' values where the template's own parameters
    /// are bound.
    static constexpr std::size_t kRotationOrderValue = kValueCount;
    static constexpr std::size_t kDYScalingValue = kValueCount + 1;
    /// Axis by axis, member after member, a link for each value that is bound. A transform that takes links mostly
    /// binds a few of its values, to the steps of a stack that it converted, and a link is as large as three pointers.
    class ValueLinks : public ThreadArenaStorage {
    public:
        /// Null for a value that is unbound, and for one whose parameter is gone.
        CdotQELParam* operator[](std::size_t value) const {
            return m_places[value] != 0 ? LinkAt(m_places[value] - 1).Get() : nullptr;
        }
        /// Null unbinds the value.
        void Set(std::size_t value, CdotQELParam* parameter);

    private:
        /// Room for a translation, rotations about the three axes and a scale, as most stacks that convert hold.
        static constexpr std::size_t kHeld = 9;

        Link<CdotQELParam>& LinkAt(std::size_t place) { return place < kHeld ? m_held[place] : m_more[place - kHeld]; }
        const Link<CdotQELParam>& LinkAt(std::size_t place) const {
            return place < kHeld ? m_held[place] : m_more[place - kHeld];
        }

        /// One more than the place of each value's link; 0 for a value that never had one.
        std::array<std::uint8_t, kValueCount> m_places{};
        std::uint8_t m_count = 0;
        std::array<Link<CdotQELParam>, kHeld> m_held;
        std::vector<Link<CdotQELParam>> m_more;
    };
    /// The members' parameters in a template of the transform's own, as they were bound: each by its address, which
    /// is only compared with those of the parameters that the template holds, so that one which has left it, or is
    /// gone, reads as 0 and takes no value. The parameters of a template mostly share one block, so an address is
    /// kept as its distance in bytes from the first. That costs an eighth of the links, and finds a parameter that
    /// moved within the template as well.
    struct OwnValues : ThreadArenaStorage {
        using Offset = std::int16_t;
        static constexpr Offset kAbsent = std::numeric_limits<Offset>::min();
        Link<CdotQELTemplate> holder;
        std::uintptr_t first = 0;
        std::array<Offset, kValueCount + 2> offsets;
    };
    static constexpr std::uint64_t kAllAxes = (std::uint64_t{1} << kValueCount) - 1;

    static constexpr std::uint64_t AxisBit(EMember member, int axis) {
        return std::uint64_t{1} << (static_cast<int>(member) * 3 + axis);
    }
    void BindDeferredAxes();

    enum Parameter { kRotationOrder = 6, kDYScaling = 10 };

    /// The proxies of the two values that are no members. Most transforms are never asked for them: until then the
    /// values are read and written where the template's own parameters are bound.
    struct ExtraProxies {
        ExtraProxies(CdotQELParam* order, CdotQELParam* scaling) {
            rotationOrder.BindTo(order);
            dyScaling.BindTo(scaling);
        }
        RotationOrderProxy rotationOrder{kRotationOrderNames, nullptr, 0};
        CSLBoolProxy dyScaling;
    };
    /// Made when first needed, on the parameters that the own values hold.
    ExtraProxies& Extras() const;
    bool HasExtras() const { return m_parts && m_parts->extras; }
    /// The own values are bound to a template that is there.
    bool OwesExtras() const { return !m_own && IsTemplateOwed(); }
    /// Calls `use` with the proxies, or with proxies bound for the call alone.
    template <typename Use>
    auto WithExtras(Use use) const;

    ERotationOrder EffectiveRotationOrder() const;
    using MemberValues = std::array<CDYBCVector3D, kTransformMembers.size()>;
    /// What `Get` gives for each member, read in one pass.
    MemberValues AllMembers() const;
    CDYBCMatrix4x4 ComputeMembersMatrix() const;
    /// The local matrix as `ComputeLocalMatrix` makes it, from the members and the stack.
    CDYBCMatrix4x4 LocalMatrix() const;
    /// Stores `LocalMatrix`, and leaves the global one as it is.
    void UpdateLocalMatrix();

    enum class EMatrices : std::uint8_t {
        kComputed,
        /// Not yet computed; the global matrix is the identity.
        kWaiting,
        /// Not yet computed; the global matrix holds that of the parent.
        kWaitingUnderParent,
    };
    /// Computes the matrices that were put off when the transform was made, as they were then.
    void ComputeWaitingMatrices() const {
        if (m_matrixState.load(std::memory_order_acquire) != EMatrices::kComputed) ComputePutOffMatrices();
    }
    void ComputePutOffMatrices() const;
    struct Matrices {
        CDYBCMatrix4x4 local;
        CDYBCMatrix4x4 global;
    };

protected:
    /// What a transform needs once it is asked for more than its values, in one block: the matrices, and the proxies
    /// of the two values that are no members. Those are mostly asked for after the matrices are computed.
    struct Parts : ThreadArenaStorage {
        Matrices matrices;
        std::optional<ExtraProxies> extras;
    };

private:
    /// Made when first needed, unless a derived class holds them.
    Parts& StoredParts() const;
    Matrices& StoredMatrices() const { return StoredParts().matrices; }
    void CopyMembersToTemplate();
    /// What `MoveFCurves` does, with a name that the parameter shares.
    void TakeFCurves(CSLTemplate* step, CSLAnimatableType* proxy, const CDYBCString& name);
    void TakeStepFCurves(CSLTemplate* step, const CSLAnimatableType* proxy);
    void EvaluateAt(float time);
    CSLQELTransform* ParentTransform() const;
    void MakeOwedStack() const;
    /// The rest of a conversion, for the first `count` steps that it holds: false, with nothing changed, when they do
    /// not convert.
    bool BindHeldSteps(std::size_t count);

    /// Made when first needed, on the parameters that the links hold, or else unbound.
    MemberArray& Members();
    bool IsLinked() const { return m_own || m_values; }
    /// Links instead where the parameters lie too far apart.
    void BindOwnValues(CdotQELTemplate* source);
    void ProxiesFromLinks() const;
    static const CSLVector3DProxy& Unbound();
    /// The parameter that one value reads and writes while the members are linked; null when there is none.
    CdotQELParam* LinkedParameter(std::size_t value) const;
    /// The same while the own values are there, for the members and for the two values after them.
    CdotQELParam* OwnParameter(std::size_t value) const;
    float LinkedValue(EMember member, int axis) const;
    static constexpr std::size_t ValueIndex(EMember member, int axis) {
        return static_cast<std::size_t>(member) * 3 + static_cast<std::size_t>(axis);
    }

    // Most transforms are never asked for the proxies of their members, and a proxy costs twice as much as a link.
    // So the members read through their own parameters, or through links to those of other templates, which read as
    // 0 once a parameter is gone, until a proxy is first asked for. At most one of the three is there; none while
    // every member is unbound. Like the transform and its parts, each takes its storage from the arena of the load
    // that makes it, rather than an allocation of its own.
    mutable std::unique_ptr<MemberProxies> m_members;
    mutable std::unique_ptr<OwnValues> m_own;
    mutable std::unique_ptr<ValueLinks> m_values;
    std::uint64_t m_deferredAxes = 0;
    /// There once the matrices are computed, while they wait under a parent, for the parent's global matrix, and
    /// whenever the own values are not, for the extra proxies. Held here or by the derived class.
    mutable Parts* m_parts = nullptr;
    mutable std::unique_ptr<Parts> m_madeParts;
    mutable std::atomic<EMatrices> m_matrixState{EMatrices::kComputed};
    /// Beside the other flag, where it takes no word of its own.
    mutable std::atomic<bool> m_isStackOwed{false};
    /// The stack that a conversion of owed steps detached, which is made as the owed one is.
    mutable std::atomic<bool> m_isDetachedStackOwed{false};
    std::atomic<bool> m_hasOwedSteps{false};
    OwnedList<CSLQELLimit, kMostlyEmpty> m_limits;
    /// Mutable for the stack that is owed, which is made when it is first read.
    mutable OwnedSlot<CSLQELPolymatricks> m_stack;
    /// The stacks that were detached, in turn: most transforms that detach one, by converting it, detach no other.
    mutable OwnedSlot<CSLQELPolymatricks> m_firstDetachedStack;
    OwnedList<CSLQELPolymatricks> m_laterDetachedStacks;
};

}  // namespace lanthorn
