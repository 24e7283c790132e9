/*
 * Settles the type of a new extrapolation and synchronizes a time control with both of its sides.
 */
#include "lanthorn/scene/animation/time_control.h"

namespace lanthorn {

CSLExtrapolation::CSLExtrapolation(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EExtrapolationType type)
    : CSLTemplate(scene, parent, source) {
    // A template that holds "CYCLES" keeps it whatever `type` says. Without a known name there,
    // `type` is taken, or `kNoContribution` if `type` has no name itself.
    m_type = m_type.GetOr(kTypeNames.IsValid(type) ? type : EExtrapolationType::kNoContribution);
}

int CSLTimeControl::Synchronize() {
    int status = CSLTemplate::Synchronize();
    status |= m_before.Synchronize();
    return status | m_after.Synchronize();
}

CSLExtrapolation* CSLTimeControl::AddExtrapolation(bool after, CSLExtrapolation::EExtrapolationType type) {
    CSLExtrapolation* added = Side(after).Add(*this, "QEL_Extrapolation", type);
    // Files tell the sides apart by name, so a new extrapolation needs one at once.
    if (added) added->SetName(after ? kAfterName : "Before");
    return added;
}

}  // namespace lanthorn
