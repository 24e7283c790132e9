/*
 * Settles a constraint's type, decides which models may constrain it, and writes their names to
 * its template.
 */
#include "lanthorn/scene/kinematics/constraint.h"

#include <algorithm>

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

CSLConstraint::CSLConstraint(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EConstraintType defaultType)
    : CSLTemplate(scene, parent, source) {
    // Runs once the proxy is bound to the template, so a valid type that was read is kept.
    if (!m_type.IsValid()) m_type = kTypeNames.IsValid(defaultType) ? defaultType : EConstraintType::kPosition;
}

int CSLConstraint::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    if (ParentModel()) StoreText(kObjectName, ParentModel()->GetName());
    // Names are fetched from the models on each call, so a renamed model is stored under its
    // present name.
    m_models.StoreNames(Template(), kModelCount, [](const CSLModel& model) { return std::string(model.GetName()); });
    return status;
}

CSLModel* CSLConstraint::ConnectConstrainingObject(CSLModel* model) {
    // Looks for entries that are not null. One left behind by a deleted model does not count, so a
    // replacement can still be connected.
    const bool isFull =
        GetConstraintType() != EConstraintType::kPosition && std::ranges::any_of(m_models.Models(), std::identity());
    return isFull ? nullptr : m_models.Add(model);
}

int CSLConstraint::ClearConstrainingObjects() {
    m_models.Clear();
    return kOk;
}

}  // namespace lanthorn
