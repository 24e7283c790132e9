// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders LegacyGeometryReaders() {
    return {};
}

}  // namespace lanthorn
