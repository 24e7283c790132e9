/*
 * Writes envelopes as skin controllers of the document. Synchronize groups the envelopes by the
 * model they deform, and WriteGroup brings each model's binding up to date, rewrites the skin if
 * the binding asks for it and connects the controllers. Envelopes whose deformer has no node, or
 * whose model has no mesh element, are passed over.
 */
#include "lanthorn/collada/controllers/collada_envelope.h"

#include <algorithm>
#include <unordered_map>

#include "lanthorn/base/trace.h"
#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

using SkinGroup = std::vector<CSLEnvelope*>;

bool IsJoint(const CSLEnvelope* envelope) {
    return NodeOf(envelope->GetDeformer()) != nullptr;
}

bool CanBeSkinned(const CSLModel* model) {
    return ElementOf(PrimitiveAs<CSLQELMesh>(model)) != nullptr;
}

/// One group for each skinned model, in the order of their first envelopes.
std::vector<SkinGroup> GroupByModel(PointerRange<CSLEnvelope> envelopes) {
    std::vector<SkinGroup> groups;
    std::unordered_map<const CSLModel*, std::size_t> indexes;
    for (CSLEnvelope* envelope : envelopes) {
        if (!IsJoint(envelope) || !CanBeSkinned(envelope->GetEnvelopedModel())) continue;
        // The index is the group's place before it is added, so it fits the emplace_back that
        // follows. Envelopes on A, B, A give the groups {1st, 3rd} and {2nd}.
        const auto [entry, isNew] = indexes.try_emplace(envelope->GetEnvelopedModel(), groups.size());
        if (isNew) groups.emplace_back();
        groups[entry->second].push_back(envelope);
    }
    return groups;
}

bool WriteGroup(ControllerTable& table, const SkinGroup& group) {
    // Neither the front nor the mesh needs a test: a group is created together with its first
    // envelope, and GroupByModel admits only models that pass CanBeSkinned.
    const CSLModel& skinned = *group.front()->GetEnvelopedModel();
    MeshControllers& chain = table.Of(*PrimitiveAs<CSLQELMesh>(&skinned));
    // The binding must not get ahead of a write that fails.
    SkinBinding binding = chain.binding && chain.skin.Body() ? *chain.binding : SkinBinding();

    if (binding.Update(skinned, group)) {
        CCOLLADATemplate& skin = table.Edit(chain.skin);
        // Returning here leaves chain.binding as it was, so the next attempt again compares with
        // the last binding that was stored.
        if (!WriteSkin(skin, chain.skin.controller->Attribute("id"), binding.Data())) return false;
    }
    chain.binding = std::move(binding);
    // Connecting happens even when the skin needed no rewrite.
    table.Connect(chain);
    return true;
}

}  // namespace

int CSLCOLLADAEnvelopeList::Synchronize() {
    CSLEnvelopeList::Synchronize();
    for (const SkinGroup& group : GroupByModel(GetEnvelopeList())) {
        // The first failure ends the loop: groups before it stay written, and those after it are
        // not tried.
        if (!WriteGroup(COLLADASceneOf(*this).Controllers(), group)) return TraceFailure(kFailed, "WriteSkin");
    }
    return kOk;
}

CSLEnvelope* CSLCOLLADAEnvelopeList::AddEnvelope() {
    auto storage = CdotQELTemplate::Create();
    storage->Params().Add("envelope", TinyVariant(EVariantType::kString));
    storage->Params().Add("reference", TinyVariant(EVariantType::kString));
    // A new envelope starts with no vertices, so the count is 0 and the weights have a type but no
    // content.
    storage->Params().Add("nVertices", TinyVariant::Int(0));
    storage->Params().Add("vertexWeights", TinyVariant(EVariantType::kFloatArray));
    auto envelope = std::make_unique<CSLCOLLADAEnvelope>(Scene(), ParentModel(), storage.get());
    envelope->AdoptTemplate(std::move(storage));
    return ConnectEnvelope(std::move(envelope));
}

bool IsSkinned(const CSLModel& model) {
    // These are the same two tests by which GroupByModel picks envelopes.
    return CanBeSkinned(&model) && std::ranges::any_of(model.GetEnvelopeList(), IsJoint);
}

}  // namespace lanthorn
