// OUTLINE
#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

ElementReaders EffectReaders() {
    return {};
}

}  // namespace lanthorn
