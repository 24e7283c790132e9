// OUTLINE
#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

ElementReaders ChannelReaders() {
    return {};
}

}  // namespace lanthorn
