// A `NameMap` for the few names of one object, such as the sources of one mesh.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lanthorn/scene/core/name_map.h"

namespace lanthorn {

/// Finds objects by name as `NameMap` does: the first object entered under a name keeps it for as long as it lives.
/// Up to `kShort` names sit in one short list that is searched in order; beyond that a `NameMap` takes them all, so
/// that a long list stays as quick to search.
template <typename T>
class SmallNameMap {
public:
    static constexpr std::size_t kShort = 8;

    /// A null name is not entered.
    void Add(TextView name, T* object) {
        if (name.IsNull()) return;
        if (m_long) {
            m_long->Add(name, object);
            return;
        }
        if (const auto entry = std::ranges::find(m_entries, std::string_view(name), &Entry::name);
            entry != m_entries.end()) {
            if (!entry->object) entry->object = object;
            return;
        }
        if (m_entries.size() < kShort) {
            m_entries.emplace_back(name, object);
            return;
        }
        m_long = std::make_unique<NameMap<T>>();
        for (const Entry& entry : m_entries) m_long->Add(entry.name, entry.object.Get());
        m_entries.clear();
        m_long->Add(name, object);
    }

    T* Find(TextView name) const {
        if (m_long) return m_long->Find(name);
        if (name.IsNull()) return nullptr;
        const auto entry = std::ranges::find(m_entries, std::string_view(name), &Entry::name);
        return entry == m_entries.end() ? nullptr : entry->object.Get();
    }

    void Clear() {
        m_entries.clear();
        m_long.reset();
    }

private:
    struct Entry {
        Entry(TextView text, T* target) : name(text), object(target) {}

        std::string name;
        Link<T> object;
    };

    std::vector<Entry> m_entries;
    std::unique_ptr<NameMap<T>> m_long;
};

}  // namespace lanthorn
