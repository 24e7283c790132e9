#include "lanthorn/scene/loader/load_context.h"

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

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
    // The model of a light or camera has no template, and is known by its own name alone.
    state.modelsByQualifiedName.Add(loaded.Template() ? loaded.GetQualifiedName() : Join(loaded.GetName()), &loaded);
    state.modelsByBareName.Add(loaded.GetName(), &loaded);
}

void SLLoadContext::AddFinalModelNames() {
    for (CSLModel* loaded : scene.Root()->Descendants()) {
        state.modelsByQualifiedName.Add(loaded->GetQualifiedName(), loaded);
    }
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
