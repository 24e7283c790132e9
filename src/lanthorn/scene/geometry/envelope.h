// Skinning: which models deform which, and how strongly at each vertex.
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/array_proxy.h"

namespace lanthorn {

struct SLVertexWeight {
    /// A whole number; files store it as a float.
    float vertexIndex;
    /// In percent.
    float weight;
};

/// Binds the vertices of one model to one deformer.
class CSLEnvelope : public CSLTemplate {
public:
    using WeightArray = CSLArrayProxy<SLVertexWeight, float, 2>;

    using CSLTemplate::CSLTemplate;
    ~CSLEnvelope() override;

    ETemplateType Type() const override { return ETemplateType::kEnvelope; }
    int Synchronize() override;

    /// Both are null when the file names a model that the scene lacks.
    CSLModel* GetEnvelopedModel() const { return m_enveloped.Get(); }
    CSLModel* GetDeformer() const { return m_deformer.Get(); }
    /// Also moves this envelope from the old model's list to the new one's.
    void SetEnvelopedModel(CSLModel* model);
    void SetDeformer(CSLModel* model);

    /// The qualified names of the two models as they were last read or written.
    TextView StoredEnvelopedName() const;
    TextView StoredDeformerName() const;

    WeightArray& GetVertexWeightList() { return m_weights; }
    const WeightArray& GetVertexWeightList() const { return m_weights; }
    int GetVertexWeightCount() const { return m_weights.GetUsed(); }
    SLVertexWeight* GetVertexWeightListPtr() const { return m_weights.ArrayPtr(); }

private:
    enum Parameter { kEnveloped, kDeformer, kVertexCount, kWeights };

    Link<CSLModel> m_enveloped;
    Link<CSLModel> m_deformer;
    WeightArray m_weights{Template(), kWeights};
};

/// Owns all envelopes of a scene.
class CSLEnvelopeList : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kEnvelopeList; }
    int Synchronize() override;

    PointerRange<CSLEnvelope> GetEnvelopeList() const { return m_envelopes.Items(); }
    int GetEnvelopeCount() const { return m_envelopes.Count(); }
    CSLEnvelope* ConnectEnvelope(std::unique_ptr<CSLEnvelope>&& envelope) {
        return m_envelopes.Connect(std::move(envelope));
    }
    virtual CSLEnvelope* AddEnvelope() { return m_envelopes.Add(*this, "DY_Envelope"); }
    /// 16 when there is no such envelope.
    int RemoveEnvelope(int index) { return m_envelopes.Remove(index); }
    int RemoveEnvelope(const CSLEnvelope* envelope) { return m_envelopes.Remove(envelope); }

private:
    enum Parameter { kEnvelopeCount };

    OwnedList<CSLEnvelope> m_envelopes;
};

}  // namespace lanthorn
