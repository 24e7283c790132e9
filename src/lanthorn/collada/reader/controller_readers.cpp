// OUTLINE
#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

ElementReaders ControllerReaders() {
    return {};
}

}  // namespace lanthorn
