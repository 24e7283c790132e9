// OUTLINE
#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

ElementReaders MeshReaders() {
    return {};
}

}  // namespace lanthorn
