// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders AppearanceReaders() {
    return {};
}

}  // namespace lanthorn
