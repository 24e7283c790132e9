/*
 * Turns the templates for constraints and IK chains into objects and hangs each on the current
 * model, its joint, or the light or camera around it. Other models are known by stored name while
 * the file is being read, so the constraint and root readers queue a step with AddPending. Those
 * steps look the names up after the load and link joints, effectors and constraining objects.
 */
#include "lanthorn/scene/appearance/self_placed_primitive.h"
#include "lanthorn/scene/kinematics/constraint.h"
#include "lanthorn/scene/kinematics/ik.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// A light or camera keeps its own constraints, inside its template.
CSLTemplate* ReadConstraint(CdotQELTemplate& source, SLLoadContext& context) {
    // The parent is tried first because inside a light or camera `context.model` is the model made
    // for it, which would otherwise take the constraint.
    CSLConstrainableType* owner = context.ParentAs<SelfPlacedPrimitive>();
    if (!owner) owner = context.model.Get();
    CSLConstraint* constraint =
        owner->ConnectConstraint(context.Make<CSLConstraint>(source, CSLConstraint::EConstraintType::kPosition));
    // The closure holds a raw pointer; ResolvePending skips it once the holder link shows that the
    // constraint is gone.
    context.AddPending("DY_Constraint", constraint, [constraint](SLLoadContext& loaded) {
        for (const std::string& name : constraint->StoredConstrainingNames()) {
            constraint->ConnectConstrainingObject(loaded.FindModel(name));
        }
    });
    return constraint;
}

/// Tells the model's primitive its root and returns the model; null unless the primitive is a `Part`.
template <typename Part>
CSLModel* JoinChain(CSLModel* model, const CSLIKRoot& root) {
    Part* part = PrimitiveAs<Part>(model);
    // The part is given the model that carries the root, not the root primitive itself.
    if (part) part->SetRoot(root.ParentModel());
    return part ? model : nullptr;
}

CSLTemplate* ReadIKRoot(CdotQELTemplate& source, SLLoadContext& context) {
    // A root that the model refuses is kept as unconnected until the load ends, so its queued step
    // still runs.
    auto* root = context.Attach(context.Make<CSLIKRoot>(source), context.model.Get(), &CSLModel::ConnectPrimitive);
    context.AddPending("DY_IK_Root", root, [root](SLLoadContext& loaded) {
        root->ConnectEffector(JoinChain<CSLIKEffector>(loaded.FindModel(root->StoredEffectorName()), *root));
        for (const std::string& name : root->StoredJointNames()) {
            root->ConnectJoint(JoinChain<CSLIKJoint>(loaded.FindModel(name), *root));
        }
    });
    return root;
}

CSLTemplate* ReadResolutionPlane(CdotQELTemplate& source, SLLoadContext& context) {
    // The joint must be the model's primitive by now; with any other primitive the owner is null
    // and Attach keeps the plane as unconnected.
    return context.Attach(context.Make<CSLIKResolutionPlane>(source), PrimitiveAs<CSLIKJoint>(context.model.Get()),
                          &CSLIKJoint::ConnectResolutionPlane);
}

constexpr TemplateReaderRow kReaders[] = {
    {"DY_Constraint", ESince::k30, ReadConstraint, EResolve::kAfterLoad},
    {"DY_IK_Root", ESince::k30, ReadIKRoot, EResolve::kAfterLoad},
    {"DY_IK_Joint", ESince::k30, ReadIntoModel<CSLIKJoint, &CSLModel::ConnectPrimitive>},
    {"DY_IK_Effector", ESince::k30, ReadIntoModel<CSLIKEffector, &CSLModel::ConnectPrimitive>},
    {"QEL_IK_ResolutionPlane", ESince::k60, ReadResolutionPlane},
};

}  // namespace

TemplateReaders KinematicsReaders() {
    return kReaders;
}

}  // namespace lanthorn
