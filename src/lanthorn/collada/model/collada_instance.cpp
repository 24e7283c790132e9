#include "lanthorn/collada/model/collada_instance.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {

int CSLCOLLADAInstance::Synchronize() {
    if (AttributeOf(Template(), "url").IsNull()) return kOk;
    // The root is the document itself, which has no node to point at.
    const bool isOfDocument = GetReference() && GetReference() == Scene()->Root();
    if (GetReference() && !isOfDocument) {
        ElementOf(this)->SetAttribute("url", "#" + NodeID(*GetReference()));
        m_wasResolved = true;
    }
    const bool isLeftOut = isOfDocument || (m_wasResolved && !GetReference());
    Template()->SetWriteCallback(isLeftOut ? WriteCOLLADANothing : WriteCOLLADAElement);
    return kOk;
}

void CSLCOLLADAInstance::ResolveTo(CSLModel& reference) {
    SetReference(&reference);
    m_wasResolved = true;
}

}  // namespace lanthorn
