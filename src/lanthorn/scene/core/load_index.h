#pragma once

#include <memory>
#include <unordered_map>

#include "lanthorn/base/link.h"
#include "lanthorn/base/pointer_range.h"

namespace lanthorn {

/// Searches one list by a key of its items, such as their name. A load may search a list once for each of its items,
/// so it gets a hash table when the list is long. At other times the application may change a key unnoticed, and the
/// list is walked.
template <typename Key, typename T>
class LoadIndex {
public:
    /// The first item for which `keyOf(const T&)` equals `sought`, or null.
    template <typename Sought, typename KeyOf>
    T* Find(PointerRange<T> items, const Sought& sought, KeyOf keyOf, bool isLoading) const {
        if (isLoading && items.size() > kShortList) {
            CatchUp(items, keyOf);
            const auto entry = m_table->items.find(Key(sought));
            return entry == m_table->items.end() ? nullptr : entry->second;
        }
        m_table.reset();
        for (T* item : items) {
            if (keyOf(*item) == sought) return item;
        }
        return nullptr;
    }

private:
    static constexpr std::size_t kShortList = 64;

    struct Table {
        std::unordered_map<Key, T*> items;
        int count = 0;
        /// Lists grow at their end, so this is still in its place unless an item has been removed.
        Link<T> last;
    };

    template <typename KeyOf>
    void CatchUp(PointerRange<T> items, KeyOf keyOf) const {
        const bool isIntact = m_table && m_table->last && m_table->last.Get() == items[m_table->count - 1];
        if (!isIntact) m_table = std::make_unique<Table>();
        while (T* item = items[m_table->count]) {
            m_table->items.try_emplace(Key(keyOf(*item)), item);
            m_table->last = item;
            ++m_table->count;
        }
    }

    mutable std::unique_ptr<Table> m_table;
};

}  // namespace lanthorn
