#pragma once

// OUTLINE
#include "lanthorn/scene/geometry/envelope.h"

namespace lanthorn {

class CSLCOLLADAEnvelopeList : public CSLEnvelopeList {
public:
    using CSLEnvelopeList::CSLEnvelopeList;
};

}  // namespace lanthorn
