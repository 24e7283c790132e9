#pragma once

#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

/// Stands on an "instance_node" element.
class CSLCOLLADAInstance : public CSLInstance {
public:
    using CSLInstance::CSLInstance;

    /// Points the "url" at the node of the reference. One that never led to a model stays; while the model that it led
    /// to is gone, or has no node, as the root has none, the element is not written.
    int Synchronize() override;
    /// Sets the model that the "url" stands for.
    void ResolveTo(CSLModel& reference);

private:
    bool m_wasResolved = false;
};

}  // namespace lanthorn
