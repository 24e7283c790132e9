// The scene's registry of callbacks, and the walk that turns templates into objects with them.
#include <optional>

#include "lanthorn/base/trace.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/loader/load_context.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

constexpr std::size_t kPaddingPerLoad = std::size_t{128} << 20;

/// The model whose scope the object opens, or null when it opens none.
CSLModel* ScopeOpenedBy(CSLTemplate& object) {
    const ETemplateType type = object.Type();
    if (type == ETemplateType::kModel) return static_cast<CSLModel*>(&object);
    return IsLightOrCamera(type) ? object.ParentModel() : nullptr;
}

}  // namespace

int FixAfterChildren(CSLTemplate& object, SLLoadContext& /*context*/) {
    object.Fix();
    return kOk;
}

int CSLScene::RegisterCallback(TextView typeName, SLTemplateCallbacks callbacks) {
    const auto [record, added] = m_callbacks.insert_or_assign(std::string(typeName), std::move(callbacks));
    if (!added) return kOk;
    try {
        m_callbacksByName.Add(record->first, &record->second);
    } catch (...) {
        m_callbacks.erase(record);
        throw;
    }
    return kOk;
}

SLTemplateCallbacks* CSLScene::GetCallbacks(TextView typeName) {
    return m_callbacksByName.Find(typeName);
}

int CSLScene::UnregisterCallback(TextView typeName) {
    const auto record = m_callbacks.find(std::string_view(typeName));
    if (record == m_callbacks.end()) return kNotFound;
    m_callbacksByName.Remove(record->first);
    m_callbacks.erase(record);
    return kOk;
}

int CSLScene::ClearCallbacks() {
    m_callbacksByName.Clear();
    m_callbacks.clear();
    return kOk;
}

int CSLScene::PopulateScene() {
    if (!m_parser || !m_root) return kFailed;
    LoadState state;
    SLLoadContext context(*this, state);
    const std::vector<CdotQELTemplate*> roots(m_parser->Roots().begin(), m_parser->Roots().end());
    // Most files place most of their models at the top level.
    state.models.Reserve(roots.size());

    int status = TraceFailure(ExecutePreLoadCallbacks(context), "CSLScene::ExecutePreLoadCallbacks");
    if (status == kOk) status = ReadTemplates(roots, context);
    const bool hasMaterialLibrary = GetMaterialLibrary() != nullptr;
    if (status == kOk) status = TraceFailure(Fix(), "CSLScene::Fix");
    // The library that the repair makes is written at the end of the top level, where the next load reads it
    // before it resolves anything. This load sees it there already, so that the materials outside any library join
    // it both times.
    if (!hasMaterialLibrary) context.materialLibrary = GetMaterialLibrary();
    context.AddFinalModelNames();
    if (status == kOk) {
        status = TraceFailure(ExecutePostLibraryCallbacks(context), "CSLScene::ExecutePostLibraryCallbacks");
    }
    if (status == kOk) status = TraceFailure(ExecutePostLoadCallbacks(context), "CSLScene::ExecutePostLoadCallbacks");
    return status;
}

int CSLScene::ReadTemplates(std::span<CdotQELTemplate* const> templates, SLLoadContext& context) {
    const std::vector<Link<CdotQELTemplate>> sources(templates.begin(), templates.end());
    m_waitingMoves.emplace();
    m_paddingLeft = kPaddingPerLoad;
    int status = kOk;
    for (const Link<CdotQELTemplate>& source : sources) {
        if (status != kOk || !source) continue;
        status = TraceFailure(ReadTemplateRecursively(*source.Get(), context), "CSLScene::ReadTemplateRecursively");
    }
    ApplyMoves(*std::exchange(m_waitingMoves, std::nullopt));
    return status;
}

bool CSLScene::AllowPadding(std::size_t bytes) {
    if (!m_waitingMoves) return true;
    if (bytes > m_paddingLeft) return false;
    m_paddingLeft -= bytes;
    return true;
}

int CSLScene::ReadTemplateRecursively(CdotQELTemplate& source, SLLoadContext& context) {
    const SLTemplateCallbacks* record = source.IsRawText() ? nullptr : GetCallbacks(source.TypeName());
    CSLTemplate* made = nullptr;
    if (record && record->ReadCallback) {
        context.userData = record->userData;
        context.callbacks = record;
        made = record->ReadCallback(source, context);
    }
    // Most templates have no children, and then an object without a callback after them is done.
    const bool hasChildren = source.GetChildren().GetCount() > 0;
    if (!made) return hasChildren ? ReadChildren(source, context) : kOk;
    if (!hasChildren && !record->PostChildrenCallback) return kOk;

    CSLModel* const model = ScopeOpenedBy(*made);
    if (!model) return ReadChildrenOfObject(source, *made, *record, context);
    SLLoadContext scope(context);
    scope.model = model;
    return ReadChildrenOfObject(source, *made, *record, scope);
}

int CSLScene::ReadChildrenOfObject(CdotQELTemplate& source, CSLTemplate& object, const SLTemplateCallbacks& record,
                                   SLLoadContext& context) {
    CSLTemplate* made = &object;
    if (source.GetChildren().GetCount() > 0) {
        // The parent is a link, because a child's object can displace this one; each reader of a child gives the
        // parent back as it found it.
        const Link<CSLTemplate> outerParent = context.parent;
        context.parent = made;
        const int status = ReadChildren(source, context);
        made = context.parent.Get();
        context.parent = outerParent;
        if (status != kOk) return status;
    }

    if (!made || !record.PostChildrenCallback) return kOk;
    context.userData = record.userData;
    const int status = record.PostChildrenCallback(*made, context);
    return status == kOk ? kOk : TraceFailure(status, "PostChildrenCallback");
}

int CSLScene::ReadChildren(CdotQELTemplate& source, SLLoadContext& context) {
    // By index: a reader may insert siblings behind its template, and those are read too.
    for (int index = 0; CdotQELTemplate* child = source.GetChildren().Item(index); ++index) {
        if (const int status = ReadTemplateRecursively(*child, context)) {
            return TraceFailure(status, "CSLScene::ReadTemplateRecursively");
        }
    }
    return kOk;
}

int CSLScene::ExecutePreLoadCallbacks(SLLoadContext& context) {
    return ExecuteCallbacks(&SLTemplateCallbacks::PreLoadCallback, "PreLoadCallback", context);
}

int CSLScene::ExecutePostLibraryCallbacks(SLLoadContext& context) {
    return ExecuteCallbacks(&SLTemplateCallbacks::PostLibraryCallback, "PostLibraryCallback", context);
}

int CSLScene::ExecutePostLoadCallbacks(SLLoadContext& context) {
    return ExecuteCallbacks(&SLTemplateCallbacks::PostLoadCallback, "PostLoadCallback", context);
}

int CSLScene::ExecuteCallbacks(SLTemplateCallbacks::LoadStep SLTemplateCallbacks::*kind, const char* kindName,
                               SLLoadContext& context) {
    for (const auto& [typeName, record] : m_callbacks) {
        if (!(record.*kind)) continue;
        context.userData = record.userData;
        if (const int status = (record.*kind)(context)) return TraceFailure(status, kindName);
    }
    return kOk;
}

}  // namespace lanthorn
