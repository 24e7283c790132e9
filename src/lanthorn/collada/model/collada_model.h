#pragma once

// OUTLINE
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

class CSLCOLLADAModel : public CSLModel {
public:
    using CSLModel::CSLModel;
    int Synchronize() override { return kOk; }
};

}  // namespace lanthorn
