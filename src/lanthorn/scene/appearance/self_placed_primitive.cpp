/*
 * Keeps a light's or camera's template and its model in agreement. On construction the name goes
 * from the template to the model; on synchronizing it goes back, and the model's custom parameter
 * sets move under the template.
 */
#include "lanthorn/scene/appearance/self_placed_primitive.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

SelfPlacedPrimitive::SelfPlacedPrimitive(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLPrimitive(scene, parent, source) {
    // Without a template there is no stored name to pass on, and the model keeps its own.
    if (parent && source) parent->SetName(GetName());
}

int SelfPlacedPrimitive::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    if (ParentModel() && Template()) StandFor(*ParentModel());
    return status | SynchronizeConstraints();
}

CSLAnimatableType* SelfPlacedPrimitive::CustomParameterFromName(TextView path) const {
    CSLAnimatableType* own = CSLPrimitive::CustomParameterFromName(path);
    // The primitive's own sets come first, so they win when both know the path.
    return own || !ParentModel() ? own : ParentModel()->CustomParameterFromName(path);
}

void SelfPlacedPrimitive::StandFor(const CSLModel& model) {
    SetTemplateName(model.GetName());
    // A light that was read from COLLADA shares its model's node, where the sets are in place already.
    if (model.Template() == Template()) return;
    for (const CSLCustomPSet* set : model.GetCustomPSetList()) {
        CdotQELTemplate* source = set->Template();
        // Sets already in place are skipped, so synchronizing again moves only those that were
        // added since.
        if (source && source->GetParent() != Template()) Scene()->MoveTemplate(source, Template());
    }
}

CSLConstraint* SelfPlacedPrimitive::AddConstraint(CSLConstraint::EConstraintType type) {
    // Checked before the child is created, so a refused type leaves no stray template behind.
    if (!Template() || !IsValidConstraintType(type)) return nullptr;
    return ConnectConstraint(CreateChild<CSLConstraint>("DY_Constraint", type));
}

}  // namespace lanthorn
