/*
 * Passes warnings to the scene's message handler and quotes names for them, keeping at most the
 * first 200 bytes of a name.
 */
#include "lanthorn/collada/document/warnings.h"

#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

void Warn(CSLScene& scene, TextView text) {
    scene.MessageHandler()->ReportMessage(EMessageLevel::kWarning, std::string(text).c_str());
}

std::string Quoted(TextView name) {
    constexpr std::size_t kLongestName = 200;
    return Join("\"", name.substr(0, kLongestName), name.size() > kLongestName ? "...\"" : "\"");
}

}  // namespace lanthorn
