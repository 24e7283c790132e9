// A table that finds records by name without hashing through the standard library.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace lanthorn {

/// Finds records by name in constant time, for the tables of a few hundred names that the program itself gives and
/// that every template of a file is looked up in. A name is hashed inline, from its length and its first and last
/// eight bytes, so names that differ only in their middle share a place: it does not suit the names that files give.
/// Open addressing in a power of two of places, at most half of them taken. The table holds views of the names,
/// which must stay valid, and unchanged, while they are entered.
template <typename T>
class NameTable {
public:
    /// Null when no record is entered under the name.
    T* Find(std::string_view name) const { return m_places.empty() ? nullptr : m_places[PlaceOf(name)].record; }

    /// A name that is entered already keeps its record. Room is made before anything is entered, so that a failure
    /// to allocate leaves the table as it was.
    void Add(std::string_view name, T* record) {
        if (2 * (m_count + 1) > m_places.size()) Reserve(m_count + 1);
        Place& place = m_places[PlaceOf(name)];
        if (place.record) return;
        place = {name, record};
        ++m_count;
    }

    /// Does nothing when the name is not entered.
    void Remove(std::string_view name) {
        if (m_places.empty()) return;
        std::size_t at = PlaceOf(name);
        if (!m_places[at].record) return;
        m_places[at] = {};
        --m_count;
        // The names behind it in its run are entered again, so that a search reaches each before a free place.
        const std::size_t last = m_places.size() - 1;
        for (at = (at + 1) & last; m_places[at].record; at = (at + 1) & last) {
            const Place moving = std::exchange(m_places[at], {});
            m_places[PlaceOf(moving.name)] = moving;
        }
    }

    /// Makes room for that many names, so that entering them allocates nothing more.
    void Reserve(std::size_t count) {
        if (2 * count <= m_places.size()) return;
        std::vector<Place> entered(std::bit_ceil(2 * count));
        std::swap(m_places, entered);
        for (const Place& place : entered) {
            if (place.record) m_places[PlaceOf(place.name)] = place;
        }
    }

    void Clear() {
        m_places.clear();
        m_count = 0;
    }

private:
    struct Place {
        std::string_view name;
        T* record = nullptr;
    };

    /// The place that holds the name, or else the free place where it would go.
    std::size_t PlaceOf(std::string_view name) const {
        const std::size_t last = m_places.size() - 1;
        std::size_t at = HashOf(name) & last;
        while (m_places[at].record && m_places[at].name != name) at = (at + 1) & last;
        return at;
    }

    static std::size_t HashOf(std::string_view name) {
        const std::size_t length = name.size();
        std::uint64_t head = length;
        std::uint64_t tail = 0;
        if (length >= sizeof head) {
            std::memcpy(&head, name.data(), sizeof head);
            std::memcpy(&tail, name.data() + length - sizeof tail, sizeof tail);
        } else {
            for (const char c : name) head = head << 8 | static_cast<unsigned char>(c);
        }
        const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15 ^ tail) * 0xC2B2AE3D27D4EB4F + length;
        return static_cast<std::size_t>(mixed ^ mixed >> 31);
    }

    std::vector<Place> m_places;
    std::size_t m_count = 0;
};

}  // namespace lanthorn
