/*
 * Turns the skins queued on a load into envelopes and base poses. ReadPendingSkins empties the
 * queue and hands each usable pair of element and model to a single SkinReader. Its Read sets the
 * model's bind pose, charges the weights to an allowance that all skins share, and adds an
 * envelope for each joint whose model is found. Bind has to come after the last Read, as it
 * connects the skinned models to joints whose poses a later skin may still replace.
 */
#include "lanthorn/collada/reader/skin_reader.h"

#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/controllers/skin_placement.h"
#include "lanthorn/collada/model/collada_model.h"

namespace lanthorn {
namespace {

/// What an envelope takes before it has any weights, counted in weights.
constexpr std::int64_t kEnvelopeOverhead = 128;

class SkinReader {
public:
    explicit SkinReader(SLLoadContext& context) : m_context(context), m_load(DocumentLoad::Of(context)) {
        for (CSLModel* model : m_load.scene.NodeModels()) {
            m_modelsBySID.Add(AttributeOf(NodeOf(model), "sid"), model);
        }
    }

    // The bind shape applies even if the skin has no usable data or goes beyond the allowance;
    // then just the envelopes are missing.
    void Read(const CCOLLADATemplate& element, CSLModel& skinned) {
        const Skin& skin = SkinOf(element);
        SetBindPose(skinned, skin.bindShape);
        if (!skin.data || !Afford(*skin.data)) return;

        Bound& bound = m_bound.emplace_back(Bound{&skinned, skin.data, {}});
        for (std::size_t joint = 0; joint < skin.data->joints.size(); ++joint) {
            CSLModel* deformer = FindJoint(skin.data->jointNames[joint], skin.data->namesAreSIDs);
            if (!deformer) Report("Deformer not found in scene");
            // A joint without a model keeps its place as null, so envelope i still belongs to
            // joint i when Bind passes both on.
            bound.envelopes.push_back(deformer ? AddEnvelope(skinned, *deformer, *skin.data, joint) : nullptr);
        }
    }

    /// Only now are the base poses final, since skins share joints.
    void Bind() {
        for (const Bound& bound : m_bound) {
            MeshControllers* chain = m_load.scene.Controllers().Find(bound.skinned);
            if (chain) chain->binding.emplace(bound.data, *bound.skinned, bound.envelopes);
        }
    }

private:
    struct Skin {
        CDYBCMatrix4x4 bindShape;
        std::shared_ptr<const SkinData> data;
    };

    struct Bound {
        CSLModel* skinned;
        std::shared_ptr<const SkinData> data;
        std::vector<CSLEnvelope*> envelopes;
    };

    /// Each element is read once, however many nodes instance it.
    const Skin& SkinOf(const CCOLLADATemplate& element) {
        // The returned reference outlives later insertions, since an unordered_map doesn't move
        // its elements. A repeated element returns here, so its numbers add to the allowance once
        // while each instance is charged for its weights.
        const auto [entry, isNew] = m_skins.try_emplace(&element);
        if (!isNew) return entry->second;
        SkinReading reading = ReadSkin(element, m_load.index);
        if (reading.isDamaged) Report("Skin has counts or indexes beyond its arrays");
        m_allowance += kSkinWeightAllowancePerNumber * static_cast<std::int64_t>(reading.numberCount);
        entry->second.bindShape = ReadBindShape(element);
        if (reading.data) entry->second.data = std::make_shared<SkinData>(std::move(*reading.data));
        return entry->second;
    }

    bool Afford(const SkinData& data) {
        // For example, 50 joints over 10000 vertices cost 50 * (10000 + 128) = 506400. A refused
        // skin is charged nothing, so a smaller one after it may still fit.
        const std::int64_t weights = std::ssize(data.joints) * (data.vertexCount + kEnvelopeOverhead);
        if (weights > m_allowance) {
            Report("Skin needs far more weights than a document of this size can account for");
            return false;
        }
        m_allowance -= weights;
        return true;
    }

    CSLModel* FindJoint(TextView name, bool isSID) const {
        return isSID ? m_modelsBySID.Find(name) : m_context.FindModel(name);
    }

    CSLEnvelope* AddEnvelope(CSLModel& skinned, CSLModel& deformer, const SkinData& data, std::size_t joint) const {
        CSLEnvelope* envelope = m_load.scene.AddEnvelopeList()->AddEnvelope();
        envelope->SetEnvelopedModel(&skinned);
        envelope->SetDeformer(&deformer);

        envelope->GetVertexWeightList().ResizeExact(data.vertexCount);
        const std::span<SLVertexWeight> weights = envelope->GetVertexWeightList().Records();
        // Every vertex gets a record that starts with its own index, and weighs 0 unless an
        // influence below says otherwise.
        for (std::size_t vertex = 0; vertex < weights.size(); ++vertex)
            weights[vertex] = {static_cast<float>(vertex), 0};
        for (const SkinInfluence& influence : data.joints[joint].influences) {
            // Influences past the last vertex are dropped. If a vertex occurs twice for a joint,
            // the later weight replaces the earlier one.
            if (influence.vertex < std::ssize(weights)) weights[influence.vertex].weight = influence.percent;
        }

        CDYBCMatrix4x4 pose;
        // The skin holds the inverse of the joint's bind matrix, so inverting it gives the base
        // pose.
        data.joints[joint].inverseBind.GetInverse(pose);
        SetBindPose(deformer, pose);
        return envelope;
    }

    void Report(TextView problem) const { m_load.scene.Parser()->ReportMessage(problem, EParserMessageLevel::kError); }

    const SLLoadContext& m_context;
    DocumentLoad& m_load;
    NameMap<CSLModel> m_modelsBySID;
    std::unordered_map<const CCOLLADATemplate*, Skin> m_skins;
    std::vector<Bound> m_bound;
    std::int64_t m_allowance = kSkinWeightAllowance;
};

}  // namespace

void ReadPendingSkins(SLLoadContext& context) {
    // Taking the list out of the load leaves an empty one, so a second call doesn't add the
    // envelopes again.
    const std::vector<DocumentLoad::PendingSkin> pending = std::exchange(DocumentLoad::Of(context).pendingSkins, {});
    if (pending.empty()) return;
    SkinReader reader(context);
    for (const DocumentLoad::PendingSkin& skin : pending) {
        if (skin.element && skin.model) reader.Read(*skin.element.Get(), *skin.model.Get());
    }
    reader.Bind();
}

}  // namespace lanthorn
