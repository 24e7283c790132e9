// A `NameMap` for the few names of one object, such as the sources of one mesh.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    void Add(TextView name, T* object) {
        if (name.IsNull()) return;
        if (Link<T>* holder = m_long ? nullptr : HolderOf(name)) {
            holder->SetOnce(object);
        } else {
            m_long->Add(name, object);
        }
    }

    T* Find(TextView name) const {
        if (m_long) return m_long->Find(name);
        if (name.IsNull()) return nullptr;
        const Entry* entry = FindEntry(*this, name);
        return entry ? entry->object.Get() : nullptr;
    }

    void Clear() {
        m_first = {};
        m_hasFirst = false;
        m_others.clear();
        m_long.reset();
    }

private:
    struct Entry {
        Key name;
        Link<T> object;
    };

    /// For a map and for a constant one.
    template <typename Map>
    static auto* FindEntry(Map& map, std::string_view name) {
        decltype(&map.m_first) found = nullptr;
        if (!map.m_hasFirst) return found;
        if (std::string_view(map.m_first.name) == name) return &map.m_first;
        const auto entry =
            std::ranges::find(map.m_others, name, [](const Entry& other) { return std::string_view(other.name); });
        return entry == map.m_others.end() ? found : &*entry;
    }

    /// What holds the object of the name, in an entry that is added when there is none; null once the short list is
    /// full, when the long map has taken every name.
    Link<T>* HolderOf(TextView name) {
        if (Entry* entry = FindEntry(*this, name)) return &entry->object;
        if (!m_hasFirst) {
            m_first.name = Key(name);
            m_hasFirst = true;
            return &m_first.object;
        }
        if (m_others.size() + 1 < kShort) return &m_others.emplace_back(Entry{Key(name), {}}).object;
        m_long = std::make_unique<NameMap<T>>();
        m_long->Add(m_first.name, m_first.object.Get());
        for (const Entry& entry : m_others) m_long->Add(entry.name, entry.object.Get());
        m_first = {};
        m_hasFirst = false;
        m_others.clear();
        return nullptr;
    }

    Entry m_first;
    bool m_hasFirst = false;
    std::vector<Entry> m_others;
    std::unique_ptr<NameMap<T>> m_long;
};

}  // namespace lanthorn
