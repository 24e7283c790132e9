#include "lanthorn/collada/model/collada_instance.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {

int CSLCOLLADAInstance::Synchronize() {
    if (AttributeOf(Template(), "url").IsNull()) return kOk;
    if (GetReference()) {
        ElementOf(this)->SetAttribute("url", "#" + NodeID(*GetReference()));
        m_wasResolved = true;
    }
    Template()->SetWriteCallback(m_wasResolved && !GetReference() ? WriteCOLLADANothing : WriteCOLLADAElement);
    return kOk;
}

void CSLCOLLADAInstance::ResolveTo(CSLModel& reference) {
    SetReference(&reference);
    m_wasResolved = true;
}

}  // namespace lanthorn
