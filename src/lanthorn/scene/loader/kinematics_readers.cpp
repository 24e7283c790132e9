// OUTLINE
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {

TemplateReaders KinematicsReaders() {
    return {};
}

}  // namespace lanthorn
