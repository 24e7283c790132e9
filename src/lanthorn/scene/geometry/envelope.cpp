/*
 * Ties envelopes to their models and stores both references as prefixed names. An envelope is also
 * listed by the model that it envelops, and `SetEnvelopedModel` keeps link and list in agreement.
 * The destructor goes through it too, so that the list keeps no destroyed envelope.
 */
#include "lanthorn/scene/geometry/envelope.h"

#include <algorithm>

#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

std::string ReferenceTo(const CSLModel* model) {
    return model ? Join(CSLModel::kNamePrefix, model->GetQualifiedName()) : std::string();
}

}  // namespace

CSLEnvelope::~CSLEnvelope() {
    SetEnvelopedModel(nullptr);
}

int CSLEnvelope::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    StoreText(kEnveloped, ReferenceTo(GetEnvelopedModel()));
    StoreText(kDeformer, ReferenceTo(GetDeformer()));
    StoreInt(kVertexCount, GetVertexWeightCount());
    return status;
}

void CSLEnvelope::SetEnvelopedModel(CSLModel* model) {
    // The old list is left before the link changes, since the link leads to it.
    if (m_enveloped) {
        // From the back, because a list destroys its envelopes last first.
        std::vector<CSLEnvelope*>& listed = m_enveloped->m_rare->envelopes;
        // `base()` points one past the match: for a match at index 2 it gives 3, hence the minus
        // 1. The envelope must be in the list.
        listed.erase(std::find(listed.rbegin(), listed.rend(), this).base() - 1);
    }
    m_enveloped = model;
    if (model) model->Rare().envelopes.push_back(this);
}

void CSLEnvelope::SetDeformer(CSLModel* model) {
    m_deformer = model;
}

TextView CSLEnvelope::StoredEnvelopedName() const {
    // Takes off the prefix that `ReferenceTo` puts on.
    return StoredText(kEnveloped).WithoutPrefix(CSLModel::kNamePrefix);
}

TextView CSLEnvelope::StoredDeformerName() const {
    return StoredText(kDeformer).WithoutPrefix(CSLModel::kNamePrefix);
}

int CSLEnvelopeList::Synchronize() {
    StoreInt(kEnvelopeCount, GetEnvelopeCount());
    return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_envelopes, "CSLEnvelope::Synchronize")
        .Status();
}

}  // namespace lanthorn
