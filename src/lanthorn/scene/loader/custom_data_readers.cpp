// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders CustomDataReaders() {
    return {};
}

}  // namespace lanthorn
