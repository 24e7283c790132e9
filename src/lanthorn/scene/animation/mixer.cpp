/*
 * Synchronizes the mixer's own template first, then its actions, then its tracks.
 */
#include "lanthorn/scene/animation/mixer.h"

namespace lanthorn {

int CSLMixer::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    m_actions.SynchronizeAll();
    m_tracks.SynchronizeAll();
    return status;
}

}  // namespace lanthorn
