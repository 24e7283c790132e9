#pragma once

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "host/content/content_error.h"

namespace host {

/// Values by unique name, listed in the order of their addition. A value never moves.
template <typename T>
class Dictionary {
public:
    using Entry = std::pair<const std::string, T>;

    /// `kind` is a literal that says in an error what the names stand for, such as "node".
    explicit Dictionary(const char* kind) : m_kind(kind) {}
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(Dictionary&&) noexcept = default;

    /// Throws `ContentError` when the name is taken.
    T& Add(std::string name, T value) {
        if (ContainsKey(name)) throw ContentError(std::string("more than one ") + m_kind + " is named \"" + name + '"');
        Entry& entry = m_entries.emplace_back(std::move(name), std::move(value));
        m_index.emplace(entry.first, &entry.second);
        return entry.second;
    }

    void Clear() { *this = Dictionary(m_kind); }

    bool ContainsKey(std::string_view name) const { return m_index.contains(name); }
    /// Null when the name is absent.
    T* Find(std::string_view name) { return Lookup(name); }
    const T* Find(std::string_view name) const { return Lookup(name); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    T* Lookup(std::string_view name) const {
        const auto found = m_index.find(name);
        return found == m_index.end() ? nullptr : found->second;
    }

    const char* m_kind;
    std::list<Entry> m_entries;
    std::map<std::string_view, T*> m_index;
};

}  // namespace host
