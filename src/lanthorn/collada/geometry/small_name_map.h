// A `NameMap` for the few names of one object, such as the sources of one mesh.
#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/base/string.h"
#include "lanthorn/scene/core/name_map.h"

namespace lanthorn {

/// Finds objects by name as `NameMap` does. Up to `kShort` names sit in one short list that is searched in order,
/// the first of them in place, so that a single name costs no allocation; beyond that a `NameMap` takes them all, so
/// that a long list stays as quick to search. `Key` is what the short list keeps of a name: a `TextView` where the
/// names outlive the map.
template <typename T, typename Key = std::string>
class SmallNameMap {
public:
    static constexpr std::size_t kShort = 8;

    /// A null name is not entered.
    void Add(TextView name, T* object) { AddName(name, object); }
    /// The same, keeping the name as it is given: a shared text costs no copy.
    void Add(const Key& name, T* object) requires std::same_as<Key, CDYBCString> { AddName(name, object); }

    T* Find(TextView name) const {
        if (const NameMap<T>* all = All()) return all->Find(name);
        if (name.IsNull()) return nullptr;
        const Entry* entry = FindEntry(*this, name);
        return entry ? entry->object.Get() : nullptr;
    }

    void Clear() {
        m_first = {};
        m_hasFirst = false;
        m_others.reset();
    }

private:
    struct Entry {
        Key name;
        Link<T> object;
    };
    /// What a map of more than one name holds besides the first, made when the second comes.
    struct Others {
        std::vector<Entry> entries;
        /// Every name, the first too, once the short list is full; the list is then empty.
        std::unique_ptr<NameMap<T>> all;
    };

    NameMap<T>* All() const { return m_others ? m_others->all.get() : nullptr; }

    template <typename Name>
    void AddName(const Name& name, T* object) {
        if (TextView(name).IsNull()) return;
        if (Link<T>* holder = All() ? nullptr : HolderOf(name)) {
            holder->SetOnce(object);
        } else {
            All()->Add(name, object);
        }
    }

    /// For a map and for a constant one.
    template <typename Map>
    static auto* FindEntry(Map& map, std::string_view name) {
        decltype(&map.m_first) found = nullptr;
        if (!map.m_hasFirst) return found;
        if (std::string_view(map.m_first.name) == name) return &map.m_first;
        if (!map.m_others) return found;
        auto& others = map.m_others->entries;
        const auto entry =
            std::ranges::find(others, name, [](const Entry& other) { return std::string_view(other.name); });
        return entry == others.end() ? found : &*entry;
    }

    /// What holds the object of the name, in an entry that is added when there is none; null once the short list is
    /// full, when the long map has taken every name.
    template <typename Name>
    Link<T>* HolderOf(const Name& name) {
        if (Entry* entry = FindEntry(*this, TextView(name))) return &entry->object;
        if (!m_hasFirst) {
            m_first.name = Key(name);
            m_hasFirst = true;
            return &m_first.object;
        }
        if (!m_others) m_others = std::make_unique<Others>();
        std::vector<Entry>& others = m_others->entries;
        if (others.size() + 1 < kShort) return &others.emplace_back(Entry{Key(name), {}}).object;
        auto all = std::make_unique<NameMap<T>>();
        all->Add(m_first.name, m_first.object.Get());
        for (const Entry& entry : others) all->Add(entry.name, entry.object.Get());
        m_first = {};
        m_hasFirst = false;
        others.clear();
        m_others->all = std::move(all);
        return nullptr;
    }

    Entry m_first;
    bool m_hasFirst = false;
    std::unique_ptr<Others> m_others;
};

}  // namespace lanthorn
