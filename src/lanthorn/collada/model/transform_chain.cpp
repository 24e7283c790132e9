/*
 * Spreads the members of a transform over a fixed sequence of translate, rotate and scale
 * elements, and binds the members' components to the elements that hold them. A table of groups
 * gives the sequence, which is expanded once into slots of one element each. For a slot, a caller
 * either has a new element appended to the transform's template or binds one that exists, and both
 * ways end in the same binding helpers. A slot that undoes a member can get an element, but no
 * binding. Separately, a rotation order is derived from a list of rotate elements.
 */
#include "lanthorn/collada/model/transform_chain.h"

#include <algorithm>
#include <vector>

#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/transform/transform_step.h"

namespace lanthorn {
namespace {

using enum ETransformMember;

/// A group of angles takes three slots, whose sids end in "x", "y" and "z".
struct ChainGroup {
    // The prefix "inv_" has an effect: `MakeSlots` marks the slots of such a group as inverse,
    // which keeps them unbound.
    std::string_view sid;
    ETransformMember member;
};

// The order is that of the transforms, so moving a row changes the result. What undoes the pivot
// follows in reverse, scale, rotation, position, so that the two cancel out when nothing between
// them changes anything.
constexpr ChainGroup kChainGroups[] = {
    {"neutralpose_t", kNeutralPosePosition},
    {"neutralpose_r", kNeutralPoseRotation},
    {"inv_neutralpose_sr", kNeutralPoseScalingOrientation},
    {"neutralpose_s", kNeutralPoseScale},
    {"neutralpose_sr", kNeutralPoseScalingOrientation},
    {"pivotcomp_t", kPivotCompPosition},
    {"pivotcomp_r", kPivotCompRotation},
    {"pivotcomp_s", kPivotCompScale},
    {"translation", kTranslation},
    {"pivot_t", kPivotPosition},
    {"pivot_r", kPivotRotation},
    {"pivot_s", kPivotScale},
    {"rotation_", kRotation},
    {"inv_scale_r", kScalingOrientation},
    {"scale", kScale},
    {"scale_r", kScalingOrientation},
    {"inv_pivot_s", kPivotScale},
    {"inv_pivot_r", kPivotRotation},
    {"inv_pivot_t", kPivotPosition},
};

constexpr CDYBCVector3D kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr const char* kAxisNames[] = {"X", "Y", "Z"};

std::vector<ChainSlot> MakeSlots() {
    std::vector<ChainSlot> slots;
    for (const ChainGroup& group : kChainGroups) {
        const EMemberKind kind = InfoOf(group.member).kind;
        const bool isRotation = kind == EMemberKind::kRotation || kind == EMemberKind::kOrientation;
        // "pivot_r" becomes the slots "pivot_rx", "pivot_ry" and "pivot_rz", while "pivot_t" stays
        // one slot. Nine groups of angles and ten others make 9 * 3 + 10 = 37 slots.
        for (int axis = 0; axis < (isRotation ? 3 : 1); ++axis) {
            std::string sid(group.sid);
            if (isRotation) sid += "xyz"[axis];
            slots.push_back({sid, group.member, sid.starts_with("inv_"), isRotation, axis});
        }
    }
    return slots;
}

CCOLLADATemplate* AddUnwritten(CSLTemplate& owner, TextView typeName, TextView elementName, TextView sid) {
    CCOLLADATemplate* element =
        CCOLLADATemplate::CreateFromSchema(*owner.Template(), typeName, owner.Scene()->Parser());
    element->AddAttribute("sid", sid);
    element->SetWriteCallback(WriteCOLLADANothing);
    element->SetWriteEndCallback(nullptr);
    element->Name().SetText(elementName);
    return element;
}

template <typename Element>
Element* BindVector(CSLTemplate& owner, Element* element, CSLVector3DProxy* proxy, const ComponentNames& names) {
    // A null proxy ends the loop before its first pass, and the element is returned unbound.
    for (int axis = 0; proxy && axis < 3; ++axis) {
        proxy->GetProxy(axis).ConnectSID(owner, element, axis, kAxisNames[axis], EFCurveType::kParameter, names[axis]);
    }
    return element;
}

void BindAngle(CSLTemplate& owner, CdotQELTemplate* element, CSLAnimatableType* angle, TextView name) {
    if (angle) angle->ConnectSID(owner, element, CSLQELRotate::kAngle, "ANGLE", EFCurveType::kParameter, name);
}

}  // namespace

std::span<const ChainSlot> ChainSlots() {
    // Built on the first call and kept, so the span and references to its slots stay valid between
    // calls.
    static const std::vector<ChainSlot> kSlots = MakeSlots();
    return kSlots;
}

CCOLLADATemplate* AddChainElement(CSLQELTransform& transform, const ChainSlot& slot, TextView sid) {
    const TransformMemberInfo& info = InfoOf(slot.member);
    CSLVector3DProxy* member = slot.isInverse ? nullptr : &transform.GetProxy(slot.member);
    if (slot.isRotation) {
        CSLAnimatableType* angle = member ? &member->GetProxy(slot.axis) : nullptr;
        return AddCOLLADARotate(transform, sid, kAxes[slot.axis], angle, info.names[slot.axis]);
    }
    return (info.kind == EMemberKind::kScale ? AddCOLLADAScale : AddCOLLADATranslate)(transform, sid, member,
                                                                                      info.names);
}

void BindChainElement(CSLQELTransform& transform, const ChainSlot& slot, CdotQELTemplate& element) {
    // The writer computes these values, so a member bound here would be driven by the wrong
    // element.
    if (slot.isInverse) return;
    CSLVector3DProxy& member = transform.GetProxy(slot.member);
    const ComponentNames& names = InfoOf(slot.member).names;
    if (slot.isRotation) {
        BindAngle(transform, &element, &member.GetProxy(slot.axis), names[slot.axis]);
    } else {
        BindVector(transform, &element, &member, names);
    }
}

CCOLLADATemplate* AddCOLLADATranslate(CSLTemplate& owner, TextView sid, CSLVector3DProxy* proxy,
                                      const ComponentNames& names) {
    return BindVector(owner, AddUnwritten(owner, "QEL_Translate", "translate", sid), proxy, names);
}

CCOLLADATemplate* AddCOLLADAScale(CSLTemplate& owner, TextView sid, CSLVector3DProxy* proxy,
                                  const ComponentNames& names) {
    return BindVector(owner, AddUnwritten(owner, "QEL_Scale", "scale", sid), proxy, names);
}

CCOLLADATemplate* AddCOLLADARotate(CSLTemplate& owner, TextView sid, const CDYBCVector3D& axis,
                                   CSLAnimatableType* angle, TextView name) {
    CCOLLADATemplate* element = AddUnwritten(owner, "QEL_Rotate", "rotate", sid);
    // The axis is written straight into the element through a temporary proxy. Only the angle is
    // bound to the owner and can be animated.
    CSLVector3DProxy(element, CSLQELRotate::kAxis).Set(axis);
    BindAngle(owner, element, angle, name);
    return element;
}

ERotationOrder RotationOrderFromRotateElements(const CdotQELTemplates* rotations) {
    if (!rotations || rotations->GetCount() < 2) return ERotationOrder::kXYZ;
    std::string letters;
    for (CdotQELTemplate* rotation : *rotations) {
        const auto* axis = std::ranges::find(kAxes, CSLVector3DProxy(rotation, CSLQELRotate::kAxis).Get());
        // Each letter goes in front, because the last element applies first: elements about Z, Y,
        // X give "Z", "YZ", "XYZ". An axis such as (0, 0, -1) gives "?", which no name begins
        // with.
        letters.insert(0, axis == std::end(kAxes) ? "?" : kAxisNames[axis - kAxes]);
    }
    for (const TextView name : kRotationOrderNames.names) {
        // Two letters suffice, as they settle the third: "XZ" finds "XZY".
        if (name.starts_with(letters)) return *kRotationOrderNames.ToEnum(name);
    }
    return ERotationOrder::kXYZ;
}

}  // namespace lanthorn
