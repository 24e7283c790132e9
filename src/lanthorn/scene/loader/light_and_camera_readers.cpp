// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders LightAndCameraReaders() {
    return {};
}

}  // namespace lanthorn
