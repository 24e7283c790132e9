// Skinning in a COLLADA scene, where one skin controller carries all envelopes of a model.
#pragma once

#include "lanthorn/scene/geometry/envelope.h"

namespace lanthorn {

/// Its template stands outside the document.
class CSLCOLLADAEnvelope : public CSLEnvelope {
public:
    using CSLEnvelope::CSLEnvelope;

    int Synchronize() override { return kOk; }
};

class CSLCOLLADAEnvelopeList : public CSLEnvelopeList {
public:
    using CSLEnvelopeList::CSLEnvelopeList;

    /// Writes the skin of each skinned model that is new or was edited. Fails only for one whose joints times vertices
    /// exceed what an array can hold.
    int Synchronize() override;
    CSLEnvelope* AddEnvelope() override;
};

/// Whether the model has a mesh, and an envelope whose deformer is a node. Only then does it get a skin.
bool IsSkinned(const CSLModel& model);

}  // namespace lanthorn
