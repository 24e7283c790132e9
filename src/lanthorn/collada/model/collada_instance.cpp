#include "lanthorn/collada/model/collada_instance.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"

namespace lanthorn {

int CSLCOLLADAInstance::Synchronize() {
    if (GetReference() && !AttributeOf(Template(), "url").IsNull()) {
        ElementOf(this)->SetAttribute("url", "#" + NodeID(*GetReference()));
    }
    return kOk;
}

}  // namespace lanthorn
