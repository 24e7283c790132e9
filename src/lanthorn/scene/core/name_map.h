#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "lanthorn/base/link.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// Hashes a name as a text or as a view of one, so that a view finds a text without a copy.
struct NameHash : std::hash<std::string_view> {
    using is_transparent = void;
};

/// Finds objects by name in constant time. The first object entered under a name keeps it for as long as it lives.
template <typename T>
class NameMap {
public:
    /// A null name is not entered.
    void Add(TextView name, T* object) {
        if (!name.IsNull()) m_entries.try_emplace(std::string(name)).first->second.SetOnce(object);
    }

    /// Makes room for that many names, so that entering them rehashes nothing.
    void Reserve(std::size_t count) { m_entries.reserve(count); }

    T* Find(TextView name) const {
        const auto entry = name.IsNull() ? m_entries.end() : m_entries.find(std::string_view(name));
        return entry == m_entries.end() ? nullptr : entry->second.Get();
    }

    void Clear() { m_entries.clear(); }

private:
    std::unordered_map<std::string, Link<T>, NameHash, std::equal_to<>> m_entries;
};

}  // namespace lanthorn
