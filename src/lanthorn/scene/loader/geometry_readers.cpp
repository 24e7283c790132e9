// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders GeometryReaders() {
    return {};
}

}  // namespace lanthorn
