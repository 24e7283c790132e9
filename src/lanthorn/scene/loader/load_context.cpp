/*
 * Keeps the names and unresolved references of one load. Readers enter models through AddModel and
 * queue steps through AddPending; once all is read, AddFinalModelNames adds the final qualified
 * names and ResolvePending runs the steps, which look models up with FindModel. The names sit in
 * an open-addressed hash table whose entries live in an arena, so growing it moves pointers but no
 * entry.
 */
#include "lanthorn/scene/loader/load_context.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// Each of a model's children repeats its name, however long. Past this much, models go by their bare names alone.
constexpr std::size_t kMaxQualifierBytes = std::size_t{64} << 20;

/// Enters the bare name too when `withBareName`; without it the name is most likely entered already.
void AddQualifiedName(LoadState& state, CSLModel& model, bool withBareName) {
    const TextView bare = withBareName ? model.GetName() : TextView();
    // Tested before the name is built, so one name may overshoot the limit; later ones are not
    // built at all. The null name passed instead is not entered.
    if (state.qualifierBytes > kMaxQualifierBytes) {
        state.models.Add(TextView(), bare, &model);
        return;
    }
    const std::string name = model.GetQualifiedName();
    // Counts just what the qualifier adds: 20 bytes over a bare name of 8 add 12. The minimum
    // keeps a shorter qualified name from wrapping below zero.
    state.qualifierBytes += name.size() - std::min(name.size(), model.GetName().size());
    state.models.Add(name, bare, &model);
}

}  // namespace

ModelNames::~ModelNames() {
    for (Entry* entry : m_places) {
        if (!entry) continue;
        // Entries are built by placement new, so their links must be destroyed by hand before the
        // storage is freed.
        entry->~Entry();
        Arena::Free(entry);
    }
}

void ModelNames::Reserve(std::size_t count) {
    if (2 * count <= m_places.size()) return;
    // Five names need ten places, rounded up to 16. Allocating before the swap leaves the old
    // table intact if it throws.
    std::vector<Entry*> entered(std::bit_ceil(2 * count));
    std::swap(m_places, entered);
    for (Entry* entry : entered) {
        if (entry) m_places[PlaceOf(entry->Name(), entry->hash)] = entry;
    }
}

std::uint32_t ModelNames::HashOf(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
}

// Probes onward from the hash's place: with 8 places, hash 15 starts at 7 and wraps to 0. The
// table must not be empty and needs a free place, or a search for an absent name would never end.
std::size_t ModelNames::PlaceOf(std::string_view name, std::uint32_t hash) const {
    const std::size_t last = m_places.size() - 1;
    std::size_t at = hash & last;
    for (; m_places[at]; at = (at + 1) & last) {
        if (m_places[at]->hash == hash && m_places[at]->Name() == name) break;
    }
    return at;
}

ModelNames::Entry* ModelNames::EntryOf(TextView name) {
    if (name.IsNull()) return nullptr;
    // The size goes into the entry, and a name of 4 GiB is no model's.
    if (name.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    const std::uint32_t hash = HashOf(name);
    std::size_t at = m_places.empty() ? 0 : PlaceOf(name, hash);
    if (!m_places.empty() && m_places[at]) return m_places[at];
    // Room first, so that a failure to allocate leaves the table as it was. Growing moves the free place.
    if (2 * (m_count + 1) > m_places.size()) {
        // Doubles the table: the first name gives 2 places, the second 4, the third 8.
        Reserve(std::max<std::size_t>(m_count + 1, 2 * m_count));
        at = PlaceOf(name, hash);
    }
    void* const storage = m_storage.Allocate(sizeof(Entry) + name.size(), alignof(Entry));
    char* const text = static_cast<char*>(storage) + sizeof(Entry);
    std::memcpy(text, name.data(), name.size());
    Entry* const entry = ::new (storage) Entry{{}, {}, hash, static_cast<std::uint32_t>(name.size())};
    m_places[at] = entry;
    ++m_count;
    return entry;
}

void ModelNames::Add(TextView qualifiedName, TextView bareName, CSLModel* model) {
    Entry* qualified = EntryOf(qualifiedName);
    if (qualified) qualified->qualified.SetOnce(model);
    const bool isSame =
        qualified && !bareName.IsNull() && std::string_view(bareName) == std::string_view(qualifiedName);
    // `qualified` is still valid after the second EntryOf, since growth leaves entries where they
    // are. Equal names skip that second search.
    if (Entry* bare = isSame ? qualified : EntryOf(bareName)) bare->bare.SetOnce(model);
}

CSLModel* ModelNames::Find(TextView name) const {
    if (name.IsNull() || m_places.empty()) return nullptr;
    const Entry* entry = m_places[PlaceOf(name, HashOf(name))];
    if (!entry) return nullptr;
    // The qualified link is null if no model was entered that way or if that model is gone; the
    // bare one then answers.
    CSLModel* qualified = entry->qualified.Get();
    return qualified ? qualified : entry->bare.Get();
}

SLLoadContext::SLLoadContext(CSLScene& loading, LoadState& shared)
    : scene(loading), state(shared), model(loading.Root()) {}

void SLLoadContext::AddPending(TextView typeName, CSLTemplate* holder,
                               std::function<void(SLLoadContext& context)> resolve) {
    state.pending[std::string(typeName)].push_back({Link(holder), std::move(resolve)});
}

int SLLoadContext::ResolvePending(TextView typeName) {
    // The queue is taken out before it runs, so a step that adds to the same name starts a new
    // queue and does not disturb this loop.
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
