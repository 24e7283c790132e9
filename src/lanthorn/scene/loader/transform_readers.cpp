// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders TransformReaders() {
    return {};
}

}  // namespace lanthorn
