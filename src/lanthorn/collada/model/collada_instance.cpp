#include "lanthorn/collada/model/collada_instance.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {

int CSLCOLLADAInstance::Synchronize() {
    if (AttributeOf(Template(), "url").IsNull()) return kOk;
    // The root is the document itself, and a model whose light or camera was taken off has no node either.
    const bool hasNoNode = GetReference() && !NodeOf(GetReference());
    if (GetReference() && !hasNoNode) {
        ElementOf(this)->SetAttribute("url", "#" + NodeID(*GetReference()));
        m_wasResolved = true;
    }
    const bool isLeftOut = hasNoNode || (m_wasResolved && !GetReference());
    Template()->SetWriteCallback(isLeftOut ? WriteCOLLADANothing : WriteCOLLADAElement);
    return kOk;
}

void CSLCOLLADAInstance::ResolveTo(CSLModel& reference) {
    SetReference(&reference);
    m_wasResolved = true;
}

}  // namespace lanthorn
