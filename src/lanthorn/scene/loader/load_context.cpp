#include "lanthorn/scene/loader/load_context.h"

#include <algorithm>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// Each of a model's children repeats its name, however long. Past this much, models go by their bare names alone.
constexpr std::size_t kMaxQualifierBytes = std::size_t{64} << 20;

void AddQualifiedName(LoadState& state, CSLModel& model) {
    if (state.qualifierBytes > kMaxQualifierBytes) return;
    const std::string name = model.GetQualifiedName();
    state.qualifierBytes += name.size() - std::min(name.size(), model.GetName().size());
    state.modelsByQualifiedName.Add(name, &model);
}

}  // namespace

SLLoadContext::SLLoadContext(CSLScene& loading, LoadState& shared)
    : scene(loading), state(shared), model(loading.Root()) {}

void SLLoadContext::AddPending(TextView typeName, CSLTemplate* holder,
                               std::function<void(SLLoadContext& context)> resolve) {
    state.pending[std::string(typeName)].push_back({Link(holder), std::move(resolve)});
}

int SLLoadContext::ResolvePending(TextView typeName) {
    const auto waiting = state.pending.extract(std::string(typeName));
    if (!waiting) return kOk;
    const ModelIndex models(scene);
    for (const SLPendingReference& reference : waiting.mapped()) {
        if (reference.holder) reference.resolve(*this);
    }
    return kOk;
}

void SLLoadContext::AddModel(CSLModel& loaded) {
    if (loaded.Template()) {
        AddQualifiedName(state, loaded);
    } else {
        // The model of a light or camera is known by its own name alone.
        state.modelsByQualifiedName.Add(loaded.GetName(), &loaded);
    }
    state.modelsByBareName.Add(loaded.GetName(), &loaded);
}

void SLLoadContext::AddFinalModelNames() {
    for (CSLModel* loaded : scene.Root()->Descendants()) AddQualifiedName(state, *loaded);
}

CSLModel* SLLoadContext::FindModel(TextView name) const {
    if (name.empty()) return nullptr;
    CSLModel* found = state.modelsByQualifiedName.Find(name);
    return found ? found : state.modelsByBareName.Find(name);
}

CSLBaseMaterial* SLLoadContext::FindMaterial(TextView name) const {
    return materialLibrary ? state.materials.Find(name) : nullptr;
}

void SLLoadContext::Report(EMessageLevel level, const char* text) const {
    scene.MessageHandler()->ReportMessage(level, text);
}

}  // namespace lanthorn
