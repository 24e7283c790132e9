// Folds a transform stack into the members of its transform.
//
// Spelled out as steps, outermost first, a transform is a chain of 37 slots. A stack converts when its steps fall
// into those slots and the steps that undo others really do.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {
namespace {

using enum ETransformMember;

/// The slots of one member or of its inverse: three for angles, else one.
struct Group {
    ETransformMember member;
    /// One column for each of `kFormLengths`: blank where that form of the chain lacks the group.
    std::string_view forms;
    bool isInverse = false;

    constexpr EMemberKind Kind() const { return InfoOf(member).kind; }
    constexpr bool HoldsAngles() const {
        return Kind() == EMemberKind::kRotation || Kind() == EMemberKind::kOrientation;
    }
    constexpr std::size_t SlotCount() const { return HoldsAngles() ? 3 : 1; }
};

/// Writers leave out the groups that do nothing, in one of seven ways. A stack is held against the first form that
/// is long enough for it, and against no other.
constexpr std::size_t kFormLengths[] = {5, 11, 15, 21, 26, 31, 37};
constexpr std::size_t kSlotCount = std::end(kFormLengths)[-1];
static_assert(kSlotCount == CSLQELTransform::kMostConvertedSteps);
constexpr bool kInverse = true;

// clang-format off
constexpr Group kChain[] = {
    {kNeutralPosePosition,           "     xx"},
    {kNeutralPoseRotation,           "     xx"},
    {kNeutralPoseScalingOrientation, "      x", kInverse},
    {kNeutralPoseScale,              "     xx"},
    {kNeutralPoseScalingOrientation, "      x"},
    {kPivotCompPosition,             "    xxx"},
    {kPivotCompRotation,             "    xxx"},
    {kPivotCompScale,                "    xxx"},
    {kTranslation,                   "xxxxxxx"},
    {kPivotPosition,                 "  xxxxx"},
    {kPivotRotation,                 "  xxxxx"},
    {kPivotScale,                    "  xxxxx"},
    {kRotation,                      "xxxxxxx"},
    {kScalingOrientation,            " x xxxx", kInverse},
    {kScale,                         "xxxxxxx"},
    {kScalingOrientation,            " x xxxx"},
    {kPivotScale,                    "  xxxxx", kInverse},
    {kPivotRotation,                 "  xxxxx", kInverse},
    {kPivotPosition,                 "  xxxxx", kInverse},
};
// clang-format on

/// A translation, a scale, or a rotation about one of the three axes.
struct Step {
    ETemplateType type;
    CdotQELTemplate* values;
    /// Null for a step that is owed, which has no curves yet.
    TransformStep* object;
    /// The offset, the factors, or the angle as x.
    CDYBCVector3D value;
    /// Of a rotation: 0, 1 or 2.
    int axis = 0;
};

/// A stack longer than the whole chain cannot convert; the rest fit in room that each thread makes once, as no
/// conversion starts within another, rather than in room cleared for each stack.
std::array<Step, kSlotCount>& HeldSteps() {
    static thread_local std::array<Step, kSlotCount> held;
    return held;
}

using Steps = std::span<const Step>;

/// The steps that fell into the slots of each member, and into those of its inverse.
struct Assignment {
    Steps& Of(ETransformMember member, bool isInverse = false) {
        return steps[static_cast<std::size_t>(member)][isInverse];
    }

    Steps steps[kTransformMembers.size()][2];
};

/// The vector is the offset, the factors or the axis of a rotation.
std::optional<Step> Classify(ETemplateType type, CdotQELTemplate* values, TransformStep* object,
                             const CDYBCVector3D& vector, float angle) {
    switch (type) {
        case ETemplateType::kQELTranslate:
        case ETemplateType::kQELScale: return Step{type, values, object, vector};
        case ETemplateType::kQELRotate:
            for (int turn = 0; turn < 3; ++turn) {
                CDYBCVector3D unit;
                unit[turn] = 1;
                if (vector == unit) return Step{type, values, object, {angle, 0, 0}, turn};
            }
            return std::nullopt;
        default: return std::nullopt;
    }
}

/// Only the three classes have their types.
std::optional<Step> Classify(TransformStep* step) {
    const ETemplateType type = step->Type();
    switch (type) {
        case ETemplateType::kQELTranslate:
            return Classify(type, step->Template(), step, static_cast<const CSLQELTranslate*>(step)->GetTranslation(),
                            0);
        case ETemplateType::kQELScale:
            return Classify(type, step->Template(), step, static_cast<const CSLQELScale*>(step)->GetScale(), 0);
        case ETemplateType::kQELRotate: {
            const auto* rotate = static_cast<const CSLQELRotate*>(step);
            return Classify(type, step->Template(), step, rotate->GetAxis(), rotate->GetAngle());
        }
        default: return std::nullopt;
    }
}

/// Its values read as those of a step of its class, made on its template, would.
std::optional<Step> Classify(const CSLQELTransform::OwedStep& step) {
    const CdotQELParams& values = step.values->Params();
    const auto valueAt = [&](int index) { return FloatOf(values.Item(index)); };
    static_assert(CSLQELRotate::kAxis == 0);
    const CDYBCVector3D vector(valueAt(0), valueAt(1), valueAt(2));
    const float angle = step.type == ETemplateType::kQELRotate ? valueAt(CSLQELRotate::kAngle) : 0;
    return Classify(step.type, step.values, nullptr, vector, angle);
}

bool Takes(const Group& group, const Step& step) {
    if (group.HoldsAngles()) return step.type == ETemplateType::kQELRotate;
    const bool isScale = group.Kind() == EMemberKind::kScale;
    return step.type == (isScale ? ETemplateType::kQELScale : ETemplateType::kQELTranslate);
}

/// Some groups of the chain, in its order.
struct GroupList {
    std::array<Group, std::size(kChain)> groups{};
    std::size_t count = 0;

    std::span<const Group> Groups() const { return std::span(groups).first(count); }
};

/// The groups of each form, so that a short stack is held against its few groups alone.
struct FormGroups : GroupList {
    /// The groups that a conversion binds: the members of the form, and the scales, which it resets where the form
    /// lacks them.
    GroupList bound;
    /// Without inverses, whether a stack converts, and how, follows from the kinds of its steps alone.
    bool hasInverses = false;
};

constexpr auto kFormGroups = [] {
    std::array<FormGroups, std::size(kFormLengths)> forms{};
    for (std::size_t form = 0; form < forms.size(); ++form) {
        for (const Group& group : kChain) {
            const bool isInForm = group.forms[form] != ' ';
            if (isInForm) forms[form].groups[forms[form].count++] = group;
            if (isInForm && group.isInverse) forms[form].hasInverses = true;
            if (!group.isInverse && (isInForm || group.Kind() == EMemberKind::kScale)) {
                forms[form].bound.groups[forms[form].bound.count++] = group;
            }
        }
    }
    return forms;
}();

/// Each step takes the next free slot of its kind. False when the slots run out. The groups that the form lacks
/// take no steps.
bool Assign(Steps steps, const FormGroups& form, Assignment& assignment) {
    for (const Group& group : form.Groups()) {
        std::size_t count = 0;
        while (count < std::min(group.SlotCount(), steps.size()) && Takes(group, steps[count])) ++count;
        assignment.Of(group.member, group.isInverse) = steps.first(count);
        steps = steps.subspan(count);
    }
    return steps.empty();
}

/// Files hold six decimals, so only the smaller of two factors is as exact as the tolerance asks.
bool AreReciprocal(const Step& scale, const Step& inverse) {
    constexpr float kTolerance = 0.000001f;
    const auto isReciprocalOf = [](double a, double b) {
        return b != 0 && std::fabs(static_cast<float>(a - 1 / b)) <= kTolerance;
    };
    return std::ranges::all_of(std::array{0, 1, 2}, [&](int axis) {
        return isReciprocalOf(scale.value[axis], inverse.value[axis]) ||
               (inverse.value[axis] != 0 && isReciprocalOf(inverse.value[axis], scale.value[axis]));
    });
}

bool Undoes(EMemberKind kind, Steps inverse, Steps steps) {
    if (kind == EMemberKind::kPosition) {
        const auto offset = [](Steps slot) { return slot.empty() ? CDYBCVector3D() : slot.front().value; };
        return offset(inverse) == -offset(steps);
    }
    if (kind == EMemberKind::kScale) return std::ranges::equal(steps, inverse, AreReciprocal);

    if (!steps.empty() && steps.size() != 3) return false;
    const auto areOpposite = [](const Step& a, const Step& b) { return a.axis == b.axis && a.value == -b.value; };
    return std::equal(steps.begin(), steps.end(), inverse.rbegin(), inverse.rend(), areOpposite);
}

/// A group and its inverse are in the same forms, and both empty where the form lacks them.
bool InversesMatch(Assignment& assignment, const FormGroups& form) {
    return std::ranges::all_of(form.Groups(), [&](const Group& group) {
        return !group.isInverse ||
               Undoes(group.Kind(), assignment.Of(group.member, kInverse), assignment.Of(group.member));
    });
}

/// Whether the rotations, innermost first, are those of the order or some of them.
bool Follows(Steps rotations, ERotationOrder order) {
    if (rotations.size() < 2) return true;
    const TextView axes = kRotationOrderNames.ToText(order);
    const auto turn = [&](const Step& rotation) { return axes.find(static_cast<char>('X' + rotation.axis)); };
    return std::ranges::adjacent_find(rotations, std::less_equal(), turn) == rotations.end();
}

/// The first order that suits all groups of rotations. Only the groups of the form hold steps.
std::optional<ERotationOrder> FindRotationOrder(Assignment& assignment, const FormGroups& form) {
    for (std::size_t index = 0; index < kRotationOrderNames.names.size(); ++index) {
        const auto order = static_cast<ERotationOrder>(index);
        const auto suits = [&](const Group& group) {
            return group.isInverse || !group.HoldsAngles() ||
                   Follows(assignment.Of(group.member),
                           group.Kind() == EMemberKind::kRotation ? order : ERotationOrder::kXYZ);
        };
        if (std::ranges::all_of(form.Groups(), suits)) return order;
    }
    return std::nullopt;
}

/// The names of the members' values, axis by axis, member after member: made once, and shared by every parameter
/// that a conversion renames.
const CDYBCString& MemberValueName(ETransformMember member, int axis) {
    static const auto kNames = [] {
        std::array<CDYBCString, kTransformMembers.size() * 3> names;
        for (std::size_t value = 0; value < names.size(); ++value) {
            names[value].SetText(kTransformMembers[value / 3].names[value % 3]);
        }
        return names;
    }();
    return kNames[static_cast<std::size_t>(member) * 3 + static_cast<std::size_t>(axis)];
}

/// The value of a step that one axis of its member takes: the angle of a rotation, for the axis that it turns
/// about, and else the value of the axis. -1 where the step has none for the axis.
int ValueForAxis(const Step& step, int axis) {
    if (step.type != ETemplateType::kQELRotate) return axis;
    return axis == step.axis ? CSLQELRotate::kAngle : -1;
}

/// What a conversion does to one member, in the order of the chain: it binds an axis to a value of a step, or, for a
/// scale that no step falls to, resets it to 1 unless it reads as that already.
struct MemberAction {
    ETransformMember member;
    /// -1 for a reset.
    std::int8_t axis;
    /// The place of the step among those held, and the index of its value.
    std::uint8_t step;
    std::uint8_t value;
};

/// How the steps convert, from what they are alone: a member that no step falls to is left as it is, unless it is a
/// scale.
struct Conversion {
    ERotationOrder order = ERotationOrder::kXYZ;
    /// A member takes at most three.
    std::array<MemberAction, kTransformMembers.size() * 3> actions;
    std::size_t count = 0;

    std::span<const MemberAction> Actions() const { return std::span(actions).first(count); }
};

/// None when the steps do not convert.
std::optional<Conversion> ConversionOf(Steps held) {
    // The first form that is long enough, which the callers' counts ensure there is.
    const auto* length = std::ranges::lower_bound(kFormLengths, held.size());
    const FormGroups& form = kFormGroups[static_cast<std::size_t>(length - kFormLengths)];
    Assignment assignment;
    if (!Assign(held, form, assignment) || !InversesMatch(assignment, form)) return std::nullopt;
    const std::optional<ERotationOrder> order = FindRotationOrder(assignment, form);
    if (!order) return std::nullopt;

    Conversion conversion;
    conversion.order = *order;
    for (const Group& group : form.bound.Groups()) {
        const Steps steps = assignment.Of(group.member);
        if (steps.empty() && group.Kind() == EMemberKind::kScale)
            conversion.actions[conversion.count++] = {group.member, -1, 0, 0};
        for (const Step& step : steps) {
            for (int axis = 0; axis < 3; ++axis) {
                const int index = ValueForAxis(step, axis);
                if (index < 0) continue;
                conversion.actions[conversion.count++] = {group.member, static_cast<std::int8_t>(axis),
                                                          static_cast<std::uint8_t>(&step - held.data()),
                                                          static_cast<std::uint8_t>(index)};
            }
        }
    }
    return conversion;
}

/// Stacks of no more steps than this, against a form without inverses, are told apart by their kinds alone.
constexpr std::size_t kMostKindedSteps = 5;
static_assert(kFormLengths[0] == kMostKindedSteps && !kFormGroups[0].hasInverses);

/// The kinds of the steps, with the axis of each rotation, as a number: 0 for none.
std::uint16_t KindsOf(Steps held) {
    std::uint16_t kinds = 0;
    for (auto step = held.rbegin(); step != held.rend(); ++step) {
        const int kind = step->type == ETemplateType::kQELRotate  ? 3 + step->axis
                         : step->type == ETemplateType::kQELScale ? 2
                                                                  : 1;
        kinds = static_cast<std::uint16_t>(kinds * 6 + kind);
    }
    return kinds;
}

/// Made once for each of the few sets of kinds that most documents hold, in room that each thread keeps, and anew
/// for the rest.
std::optional<Conversion> FindConversion(Steps held) {
    if (held.empty() || held.size() > kMostKindedSteps) return ConversionOf(held);
    struct Known {
        std::uint16_t kinds = 0;
        std::optional<Conversion> conversion;
    };
    static thread_local std::array<Known, 8> known;
    const std::uint16_t kinds = KindsOf(held);
    Known& slot = known[kinds % known.size()];
    if (slot.kinds != kinds) slot = {kinds, ConversionOf(held)};
    return slot.conversion;
}

}  // namespace

bool CSLQELTransform::ConvertPolymatricksToSRT() {
    ComputeWaitingMatrices();
    if (!m_stack && OwesSteps()) GetPolymatricks();
    if (!m_stack || m_stack->GetTransformCount() == 0) return true;
    std::array<Step, kSlotCount>& held = HeldSteps();
    const auto count = static_cast<std::size_t>(m_stack->GetTransformCount());
    if (count > held.size()) return false;
    std::size_t filled = 0;
    for (TransformStep* object : m_stack->GetTransformList()) {
        const std::optional<Step> step = Classify(object);
        if (!step) return false;
        held[filled++] = *step;
    }
    if (!BindHeldSteps(count)) return false;
    SetPolymatricks(nullptr);
    return true;
}

bool CSLQELTransform::ConvertOwedSteps(std::span<const OwedStep> steps) {
    ComputeWaitingMatrices();
    if (steps.empty()) return true;
    std::array<Step, kSlotCount>& held = HeldSteps();
    const bool isDetachedBefore = m_firstDetachedStack || m_laterDetachedStacks.Count() > 0;
    if (!m_isStackOwed.load(std::memory_order_relaxed) || isDetachedBefore || steps.size() > held.size()) return false;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const std::optional<Step> step = Classify(steps[index]);
        if (!step) return false;
        held[index] = *step;
    }
    if (!BindHeldSteps(steps.size())) return false;
    m_isStackOwed.store(false, std::memory_order_relaxed);
    m_isDetachedStackOwed.store(true, std::memory_order_release);
    return true;
}

bool CSLQELTransform::BindHeldSteps(std::size_t count) {
    const Steps held = Steps(HeldSteps()).first(count);
    const std::optional<Conversion> conversion = FindConversion(held);
    if (!conversion) return false;

    // The axes are bound together, before anything that reads or sets the members.
    std::array<AxisBinding, kValueCount> bindings;
    std::size_t bound = 0;
    for (const MemberAction& action : conversion->Actions()) {
        if (action.axis < 0) {
            // A scale that is wholly deferred reads as 1, and stays so while the others bind.
            if (IsWhollyDeferred(action.member)) continue;
            BindAxes(std::span(bindings).first(std::exchange(bound, 0)));
            constexpr CDYBCVector3D kOnes(1, 1, 1);
            if (Get(action.member) != kOnes) Set(action.member, kOnes);
            continue;
        }
        const Step& step = held[action.step];
        CdotQELParam* const value = ParameterAt(step.values, action.value);
        bindings[bound++] = {static_cast<std::uint8_t>(ValueIndex(action.member, action.axis)), value};
        const CDYBCString& name = MemberValueName(action.member, action.axis);
        if (step.object) {
            TakeFCurves(step.object, step.object->ValueProxy(action.value), name);
        } else if (value) {
            value->Name() = name;
        }
    }
    BindAxes(std::span(bindings).first(bound));
    SetRotationOrder(conversion->order);
    return true;
}

int CSLQELTransform::MoveFCurves(CSLTemplate* step, CSLAnimatableType* proxy, TextView name) {
    if (!step || !proxy) return kBadArgument;
    TakeStepFCurves(step, proxy);
    proxy->SetName(name);
    return kOk;
}

void CSLQELTransform::TakeFCurves(CSLTemplate* step, CSLAnimatableType* proxy, const CDYBCString& name) {
    if (!step || !proxy) return;
    TakeStepFCurves(step, proxy);
    if (CdotQELParam* parameter = proxy->ParameterReference()) parameter->Name() = name;
}

void CSLQELTransform::TakeStepFCurves(CSLTemplate* step, const CSLAnimatableType* proxy) {
    // Most steps that convert have no curves.
    if (step == this || step->GetFCurveCount() == 0) return;
    while (const CSLFCurve* curve = step->FindFCurve(proxy)) TakeFCurve(*step, curve);
}

}  // namespace lanthorn
