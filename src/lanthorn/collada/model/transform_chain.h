// The chain: 37 transform elements, outermost first, over which the members of a transform are spread. They lie
// unwritten under its "QEL_Transform", and `WriteCOLLADATransform` writes those that are needed into the node.
#pragma once

#include <array>
#include <span>
#include <string>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {

struct ChainSlot {
    std::string sid;
    ETransformMember member;
    /// Undoes the member. The writer computes its values, and nothing is bound to them.
    bool isInverse;
    bool isRotation;
    /// Of a rotation; 0 otherwise.
    int axis;
};

std::span<const ChainSlot> ChainSlots();

/// Appends the slot's element to the transform's template, and binds the member to it.
CCOLLADATemplate* AddChainElement(CSLQELTransform& transform, const ChainSlot& slot, TextView sid);
/// Binds the slot's member to an element that exists, and makes it an animation target.
void BindChainElement(CSLQELTransform& transform, const ChainSlot& slot, CdotQELTemplate& element);

// Each appends an unwritten element of zeros to the owner's template. A proxy, which may be null, is bound to it and
// becomes an animation target with those parameter names.

using ComponentNames = std::array<const char*, 3>;
CCOLLADATemplate* AddCOLLADATranslate(CSLTemplate& owner, TextView sid, CSLVector3DProxy* proxy,
                                      const ComponentNames& names);
CCOLLADATemplate* AddCOLLADAScale(CSLTemplate& owner, TextView sid, CSLVector3DProxy* proxy,
                                  const ComponentNames& names);
CCOLLADATemplate* AddCOLLADARotate(CSLTemplate& owner, TextView sid, const CDYBCVector3D& axis,
                                   CSLAnimatableType* angle, TextView name);

/// The order of two or three "rotate" elements about different axes, of which the last applies first. XYZ for any
/// other list, and for null.
ERotationOrder RotationOrderFromRotateElements(const CdotQELTemplates* rotations);

}  // namespace lanthorn
