#pragma once

#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

/// Stands on an "instance_node" element.
class CSLCOLLADAInstance : public CSLInstance {
public:
    using CSLInstance::CSLInstance;

    /// Points the "url" at the node of the reference; without a reference it stays.
    int Synchronize() override;
};

}  // namespace lanthorn
