#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/pointer_range.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The owners of a list's nodes, in order, as a vector of them that holds a single owner in place: most lists of a
/// document have one member or none. A list that grows past one gets room for three at once, which the smallest
/// block of the heap holds, and doubles from there; while an arena serves the thread, as it does a load, the room is
/// a step of it, like the nodes. The single owner and the pointer to the room share their place, which the capacity
/// tells apart, so that a list takes two words. The rest is as `std::vector`, as far as the lists use it, with one bit
/// more that belongs to the list itself, which its user may set.
template <typename Node>
class NodeOwners {
public:
    using Owner = std::unique_ptr<Node>;

    NodeOwners() noexcept {}
    NodeOwners(NodeOwners&& other) noexcept { TakeFrom(other); }
    NodeOwners& operator=(NodeOwners&& other) noexcept {
        if (this == &other) return *this;
        // The old members end only once the new ones are here, as with a vector, in case they own the other list.
        const NodeOwners doomed(std::move(*this));
        TakeFrom(other);
        return *this;
    }
    ~NodeOwners() {
        clear();
        Free();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Owner* data() { return IsInPlace() ? std::addressof(m_inPlace) : m_room; }
    const Owner* data() const { return IsInPlace() ? std::addressof(m_inPlace) : m_room; }
    Owner* begin() { return data(); }
    Owner* end() { return data() + m_size; }
    const Owner* begin() const { return data(); }
    const Owner* end() const { return data() + m_size; }
    Owner& operator[](std::size_t index) { return data()[index]; }
    const Owner& operator[](std::size_t index) const { return data()[index]; }

    /// Stays with the list, whatever it holds and whatever it takes from another.
    bool IsMarked() const { return (m_capacityAndMark & 1) != 0; }
    void Mark() { m_capacityAndMark |= 1; }

    void reserve(std::size_t count) {
        if (count <= Capacity()) return;
        if (count > kMaxCapacity) throw std::length_error("a list of nodes too long");
        Owner* const room = static_cast<Owner*>(Arena::AllocateForThread(count * sizeof(Owner)));
        std::uninitialized_move(begin(), end(), room);
        std::destroy(begin(), end());
        Free();
        m_room = room;
        SetCapacity(count);
    }
    /// Room for that many more, grown as `insert` grows it, so that a list that is appended to a few at a time
    /// costs time in proportion to its length.
    void reserve_more(std::size_t count) {
        if (m_size + count > Capacity()) reserve(std::max(m_size + count, NextRoom()));
    }
    /// Needs room already: cannot fail then.
    void emplace_back(Node* node) noexcept {
        std::construct_at(end(), node);
        ++m_size;
    }
    Owner* insert(Owner* at, Owner owner) {
        const std::size_t index = static_cast<std::size_t>(at - data());
        reserve_more(1);
        at = data() + index;
        if (at == end()) {
            std::construct_at(at, std::move(owner));
        } else {
            std::construct_at(end(), std::move(end()[-1]));
            std::move_backward(at, end() - 1, end());
            *at = std::move(owner);
        }
        ++m_size;
        return at;
    }
    Owner* erase(Owner* first, Owner* last) {
        Owner* const kept = std::move(last, end(), first);
        std::destroy(kept, end());
        m_size = static_cast<std::uint32_t>(kept - data());
        return first;
    }
    Owner* erase(Owner* at) { return erase(at, at + 1); }
    void clear() { erase(begin(), end()); }

private:
    static constexpr std::size_t kFirstRoom = 3;
    static constexpr std::size_t kMaxCapacity = std::numeric_limits<std::uint32_t>::max() >> 1;

    std::size_t Capacity() const { return m_capacityAndMark >> 1; }
    void SetCapacity(std::size_t count) {
        m_capacityAndMark = static_cast<std::uint32_t>(count << 1) | (m_capacityAndMark & 1);
    }
    std::size_t NextRoom() const { return IsInPlace() ? kFirstRoom : 2 * Capacity(); }
    /// Room for the members is for two at least.
    bool IsInPlace() const { return m_capacityAndMark < 4; }
    /// Needs an empty list.
    void Free() noexcept {
        if (!IsInPlace()) Arena::Free(m_room);
        SetCapacity(1);
    }
    /// Needs an empty list in place.
    void TakeFrom(NodeOwners& other) noexcept {
        if (other.IsInPlace()) {
            if (other.m_size == 1) {
                std::construct_at(&m_inPlace, std::move(other.m_inPlace));
                std::destroy_at(&other.m_inPlace);
            }
        } else {
            m_room = other.m_room;
            SetCapacity(other.Capacity());
            other.SetCapacity(1);
        }
        m_size = std::exchange(other.m_size, 0);
    }

    std::uint32_t m_size = 0;
    /// Twice the capacity, and the mark in the lowest bit, so that the test of whether the members are in place,
    /// which nearly every use makes, is a single comparison.
    std::uint32_t m_capacityAndMark = 2;
    union {
        /// Alive only while the capacity is 1 and it holds the single member.
        Owner m_inPlace;
        /// The room, while the capacity is more.
        Owner* m_room;
    };
};

/// What lists of parameters and lists of templates share: an ordered list that owns named nodes.
template <typename Node>
class NodeList {
public:
    /// As an index: behind the last member.
    static constexpr int kAppend = -1;

    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    /// Null when the index is out of range.
    Node* Item(int index) const { return Members()[index]; }
    auto begin() const { return Members().begin(); }
    auto end() const { return Members().end(); }

    /// -1 when it is no member.
    int IndexOf(const Node* node) const {
        // Removal mostly concerns what was added last.
        int index = GetCount() - 1;
        while (index >= 0 && m_nodes[index].get() != node) --index;
        return index;
    }

    /// The index of the first member of that name, or -1. The empty name finds nothing.
    int FindIndex(TextView name) const {
        if (name.empty()) return -1;
        const auto found = std::ranges::find_if(m_nodes, [&](const auto& node) { return node->IsNamed(name); });
        return found == m_nodes.end() ? -1 : static_cast<int>(found - m_nodes.begin());
    }
    Node* Find(TextView name) const { return Item(FindIndex(name)); }

    /// Shifts the members in between by one place. Does nothing when either index is out of range.
    void Move(int from, int to) {
        if (!Item(from) || !Item(to)) return;
        const auto first = m_nodes.begin();
        if (from < to) {
            std::rotate(first + from, first + from + 1, first + to + 1);
        } else {
            std::rotate(first + to, first + from, first + from + 1);
        }
    }

    /// Destroys, in one pass, every member for which `doomed(const Node&)` holds.
    template <typename Predicate>
    void DeleteIf(Predicate doomed) {
        m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(), [&](const auto& node) { return doomed(*node); }),
                      m_nodes.end());
    }
    void Clear() { m_nodes.clear(); }
    /// Makes room for that many members, so that adding up to them cannot run out of memory.
    void Reserve(int count) { m_nodes.reserve(static_cast<std::size_t>(std::max(count, 0))); }

protected:
    /// An index out of range appends.
    Node* Insert(std::unique_ptr<Node> node, int index) {
        return m_nodes.insert(Item(index) ? m_nodes.begin() + index : m_nodes.end(), std::move(node))->get();
    }

    /// Null when the index is out of range.
    std::unique_ptr<Node> Extract(int index) {
        if (!Item(index)) return nullptr;
        std::unique_ptr<Node> node = std::move(m_nodes[index]);
        m_nodes.erase(m_nodes.begin() + index);
        return node;
    }

    NodeOwners<Node> m_nodes;

private:
    PointerRange<Node> Members() const { return {m_nodes.data(), m_nodes.size()}; }
};

}  // namespace lanthorn
