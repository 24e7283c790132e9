// The state of one load, as the callbacks see it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/checked_cast.h"
#include "lanthorn/scene/core/message_handler.h"
#include "lanthorn/scene/core/name_map.h"
#include "lanthorn/scene/core/template.h"

namespace lanthorn {

class CSLBaseMaterial;
class CSLImage;
class CSLImageLibrary;
class CSLMaterialLibrary;
class CSLQELMaterial;
class CSLQELShader;
struct SLLoadContext;
struct SLTemplateCallbacks;

/// A reference by name that waits until the whole file has been read. It is dropped when its holder is gone.
struct SLPendingReference {
    Link<CSLTemplate> holder;
    std::function<void(SLLoadContext& context)> resolve;
};

/// The models of a load by their qualified names and by their bare names. A name that is both takes one entry. The
/// first model entered under a name, in each of the two ways, keeps it for as long as it lives.
///
/// A load enters a name or two for every model, so each entry takes a step of an arena of its own with its name, and
/// keeps the low half of the name's hash, so that growing the table of them hashes nothing again.
class ModelNames {
public:
    ModelNames() = default;
    ModelNames(const ModelNames&) = delete;
    ModelNames& operator=(const ModelNames&) = delete;
    ~ModelNames();

    /// A null name is not entered.
    void Add(TextView qualifiedName, TextView bareName, CSLModel* model);
    /// Makes room for that many names, so that entering them moves no entry of the table.
    void Reserve(std::size_t count);
    /// By qualified name or else by bare name.
    CSLModel* Find(TextView name) const;

private:
    /// Its name follows it in its step of the arena.
    struct Entry {
        Link<CSLModel> qualified;
        Link<CSLModel> bare;
        std::uint32_t hash;
        std::uint32_t size;

        std::string_view Name() const { return {reinterpret_cast<const char*>(this + 1), size}; }
    };

    /// The low half of the name's hash, which picks its place in any table smaller than 2^32 places.
    static std::uint32_t HashOf(std::string_view name);
    /// The place that holds the name, or else the free place where it would go.
    std::size_t PlaceOf(std::string_view name, std::uint32_t hash) const;
    /// Finds or enters the name; null for a null name.
    Entry* EntryOf(TextView name);

    Arena m_storage;
    /// A power of two of places, at most half of them taken.
    std::vector<Entry*> m_places;
    std::size_t m_count = 0;
};

/// What all scopes of one load share. A flavour of the scene derives from it to keep more between its passes.
struct LoadState {
    virtual ~LoadState() = default;

    /// Objects that nobody took. They live until the load ends, since their children may still refer to them.
    std::unordered_map<const CSLTemplate*, std::unique_ptr<CSLTemplate>> unconnected;
    /// By the type name of the template whose post-load callback resolves them, in file order.
    std::map<std::string, std::vector<SLPendingReference>, std::less<>> pending;
    ModelNames models;
    /// What the qualified names have added to the bare ones so far.
    std::size_t qualifierBytes = 0;
    /// The materials that have been connected to the material library.
    NameMap<CSLBaseMaterial> materials;
    /// The children of each object in which a pending reference has looked for a name.
    std::unordered_map<const CSLTemplate*, NameMap<CSLTemplate>> childrenByOwner;
};

/// Where the object of the template being read belongs. A model, light or camera opens a scope: its children get a
/// copy, so what they set is forgotten behind it.
struct SLLoadContext {
    SLLoadContext(CSLScene& loading, LoadState& shared);

    CSLScene& scene;
    LoadState& state;
    /// The object of the nearest enclosing template that has one; null at the top level.
    Link<CSLTemplate> parent;
    /// The innermost enclosing model; the root at the top level.
    Link<CSLModel> model;
    Link<CSLMaterialLibrary> materialLibrary;
    Link<CSLQELMaterial> material;
    Link<CSLQELShader> shader;
    Link<CSLImageLibrary> imageLibrary;
    Link<CSLImage> image;
    /// From the record whose callback is running.
    void* userData = nullptr;
    /// The record whose read callback is running, so that a reader knows what the load does with its object.
    const SLTemplateCallbacks* callbacks = nullptr;

    /// Null when the parent object is absent or no `T`.
    template <typename T>
    T* ParentAs() const {
        return CheckedCast<T>(parent.Get());
    }

    /// A `T` of the current model on that template.
    template <typename T, typename... Arguments>
    std::unique_ptr<T> Make(CdotQELTemplate& source, Arguments&&... arguments) const {
        return std::make_unique<T>(&scene, model.Get(), &source, std::forward<Arguments>(arguments)...);
    }

    /// Offers the object to its owner through a connect operation and returns it. Without an owner, or when that
    /// refuses, the object is kept as unconnected.
    template <typename T, typename Owner, typename Class, typename Result, typename Taken, typename... Rest,
              typename... Arguments>
    T* Attach(std::unique_ptr<T> object, Owner* owner, Result (Class::*connect)(std::unique_ptr<Taken>&&, Rest...),
              Arguments... arguments) {
        T* attached = object.get();
        std::unique_ptr<Taken> offered = std::move(object);
        if (owner) (owner->*connect)(std::move(offered), arguments...);
        // A connect operation that refuses leaves the pointer as it was.
        if (offered) AddUnconnected(std::move(offered));  // NOLINT(bugprone-use-after-move)
        return attached;
    }

    /// Keeps the object until the load ends, and returns it.
    template <typename T>
    T* AddUnconnected(std::unique_ptr<T> object) {
        T* kept = object.get();
        if (kept) state.unconnected.emplace(kept, std::move(object));
        return kept;
    }
    bool IsUnconnected(const CSLTemplate* object) const { return state.unconnected.contains(object); }
    /// Takes an unconnected object back, to offer it again; null when it is not one.
    template <typename T>
    std::unique_ptr<T> Reclaim(T* object) {
        auto entry = state.unconnected.extract(object);
        return std::unique_ptr<T>(entry ? static_cast<T*>(entry.mapped().release()) : nullptr);
    }

    /// Has `resolve` run by the post-load callback of `typeName`, provided that `holder` still exists.
    void AddPending(TextView typeName, CSLTemplate* holder, std::function<void(SLLoadContext& context)> resolve);
    /// Runs and forgets what waits under that name.
    int ResolvePending(TextView typeName);

    void AddModel(CSLModel& loaded);
    /// Once all is read, also enters the qualified names that references are written with. They differ from those
    /// that `AddModel` saw for lights and cameras, and below a model whose primitive follows its children.
    void AddFinalModelNames();
    /// By qualified name or, since constraints and instances are written with bare names, else by bare name.
    CSLModel* FindModel(TextView name) const;
    /// Null while no material library is in scope.
    CSLBaseMaterial* FindMaterial(TextView name) const;

    void Report(EMessageLevel level, const char* text) const;
};

}  // namespace lanthorn
