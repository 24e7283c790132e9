#include "lanthorn/scene/loader/load_context.h"

#include <algorithm>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// Each of a model's children repeats its name, however long. Past this much, models go by their bare names alone.
constexpr std::size_t kMaxQualifierBytes = std::size_t{64} << 20;

/// Enters the bare name too when `withBareName`; without it the name is most likely entered already.
void AddQualifiedName(LoadState& state, CSLModel& model, bool withBareName) {
    const TextView bare = withBareName ? model.GetName() : TextView();
    if (state.qualifierBytes > kMaxQualifierBytes) {
        state.models.Add(TextView(), bare, &model);
        return;
    }
    const std::string name = model.GetQualifiedName();
    state.qualifierBytes += name.size() - std::min(name.size(), model.GetName().size());
    if (withBareName) {
        state.models.Add(name, bare, &model);
    } else {
        state.models.AddAgain(name, &model);
    }
}

}  // namespace

ModelNames::Entry* ModelNames::EntryOf(TextView name) {
    if (name.IsNull()) return nullptr;
    return &m_entries.try_emplace(std::string(name)).first->second;
}

void ModelNames::Add(TextView qualifiedName, TextView bareName, CSLModel* model) {
    Entry* qualified = EntryOf(qualifiedName);
    if (qualified) qualified->qualified.SetOnce(model);
    const bool isSame =
        qualified && !bareName.IsNull() && std::string_view(bareName) == std::string_view(qualifiedName);
    if (Entry* bare = isSame ? qualified : EntryOf(bareName)) bare->bare.SetOnce(model);
}

void ModelNames::AddAgain(TextView qualifiedName, CSLModel* model) {
    const auto entry = qualifiedName.IsNull() ? m_entries.end() : m_entries.find(std::string_view(qualifiedName));
    if (entry == m_entries.end()) {
        Add(qualifiedName, TextView(), model);
    } else {
        entry->second.qualified.SetOnce(model);
    }
}

CSLModel* ModelNames::Find(TextView name) const {
    const auto entry = name.IsNull() ? m_entries.end() : m_entries.find(std::string_view(name));
    if (entry == m_entries.end()) return nullptr;
    CSLModel* qualified = entry->second.qualified.Get();
    return qualified ? qualified : entry->second.bare.Get();
}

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
        AddQualifiedName(state, loaded, true);
    } else {
        // The model of a light or camera is known by its own name alone.
        state.models.Add(loaded.GetName(), loaded.GetName(), &loaded);
    }
}

void SLLoadContext::AddFinalModelNames() {
    for (CSLModel* loaded : scene.Root()->Descendants()) AddQualifiedName(state, *loaded, false);
}

CSLModel* SLLoadContext::FindModel(TextView name) const {
    return name.empty() ? nullptr : state.models.Find(name);
}

CSLBaseMaterial* SLLoadContext::FindMaterial(TextView name) const {
    return materialLibrary ? state.materials.Find(name) : nullptr;
}

void SLLoadContext::Report(EMessageLevel level, const char* text) const {
    scene.MessageHandler()->ReportMessage(level, text);
}

}  // namespace lanthorn
