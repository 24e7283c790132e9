/*
 * Synchronizes clips, tracks and containers from the outside in; the status codes are combined
 * with a bitwise or, so a failure does not keep the later parts from being written.
 */
#include "lanthorn/scene/animation/track.h"

#include "lanthorn/scene/animation/action.h"

namespace lanthorn {

int CSLActionClip::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    // An action renamed since it was connected gets its new name into the clip here.
    if (m_action) SetActionSource(m_action->GetName());
    return status | m_timeControls.SynchronizeAll();
}

CSLAction* CSLActionClip::ConnectAction(CSLAction* action) {
    // Only links the action; the template gets its name at the next `Synchronize`.
    m_action = action;
    return action;
}

ParameterTable CSLActionClip::OwnParameters() {
    // Paths spell "starttime" in lower case, unlike the template.
    return {{"weight", m_weight}, {"fillaction", m_fillAction}, {"fillpriority", m_fillPriority},
            {"active", m_active}, {"starttime", m_startTime},   {"duration", m_duration}};
}

int CSLTrack::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    return status | m_clips.SynchronizeAll();
}

int CSLActionClipContainer::Synchronize() {
    const int status = CSLActionClip::Synchronize();
    return status | m_tracks.SynchronizeAll();
}

}  // namespace lanthorn
