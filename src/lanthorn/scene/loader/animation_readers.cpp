// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders AnimationReaders() {
    return {};
}

}  // namespace lanthorn
