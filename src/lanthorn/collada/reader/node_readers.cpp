// OUTLINE
#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

ElementReaders NodeReaders() {
    return {};
}

}  // namespace lanthorn
