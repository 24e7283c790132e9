#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/pointer_range.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The owners of a list's nodes, in order, as a vector of them that holds a single owner in place: most lists of a
/// document have one member or none. A list that grows past one gets room for four at once, behind a word that counts
/// the members and the room, and doubles from there; while an arena serves the thread, as it does a load, the room is
/// a step of it, like the nodes. The single owner and the pointer to the room share one word, whose lowest bits tell
/// them apart, so that a list takes a word. The rest is as `std::vector`, as far as the lists use it, with one bit
/// more that belongs to the list itself, which its user may set. An owner is never null.
template <typename Node>
class NodeOwners {
public:
    using Owner = std::unique_ptr<Node>;

    NodeOwners() noexcept {}
    /// Unmarked, whatever the other list is.
    NodeOwners(NodeOwners&& other) noexcept { TakeFrom(other); }
    /// Throws `std::bad_alloc` only when a marked list takes a single member, which it keeps in a room, and leaves
    /// both lists as they were then.
    NodeOwners& operator=(NodeOwners&& other) {
        if (this == &other) return *this;
        if (IsMarked() && other.size() == 1 && !other.IsInRoom()) other.MoveToRoom(1);
        // The old members end only once the new ones are here, as with a vector, in case they own the other list.
        const NodeOwners doomed(std::move(*this));
        TakeFrom(other);
        return *this;
    }
    ~NodeOwners() {
        static_assert(alignof(Node) >= 4, "a node's address leaves the two lowest bits of the word free");
        clear();
        Free();
    }

    std::size_t size() const { return IsInRoom() ? GetRoom()->size : std::size_t{m_word > kMarkBit}; }
    bool empty() const { return size() == 0; }
    Owner* data() { return IsInRoom() ? GetRoom()->Owners() : std::addressof(m_inPlace); }
    const Owner* data() const { return IsInRoom() ? GetRoom()->Owners() : std::addressof(m_inPlace); }
    Owner* begin() { return data(); }
    Owner* end() { return const_cast<Owner*>(std::as_const(*this).end()); }
    const Owner* begin() const { return data(); }
    const Owner* end() const {
        if (IsInRoom()) return GetRoom()->Owners() + GetRoom()->size;
        return std::addressof(m_inPlace) + (m_word > kMarkBit);
    }
    /// The nodes, found with one look at the word.
    PointerRange<Node> Pointers() const {
        if (IsInRoom()) return {GetRoom()->Owners(), GetRoom()->size};
        return {std::addressof(m_inPlace), std::size_t{m_word > kMarkBit}};
    }
    Owner& operator[](std::size_t index) { return data()[index]; }
    const Owner& operator[](std::size_t index) const { return data()[index]; }

    /// Stays with the list, whatever it holds and whatever it takes from another. A marked list keeps even a single
    /// member in a room, since the bit shares the word that holds a single member in place.
    bool IsMarked() const { return (m_word & kMarkBit) != 0; }
    /// Only for an empty list.
    void Mark() { m_word = IsInRoom() ? m_word | kMarkBit : kMarkBit; }

    void reserve(std::size_t count) {
        if (count > Capacity()) MoveToRoom(count);
    }
    /// Room for that many more, grown as `insert` grows it, so that a list that is appended to a few at a time
    /// costs time in proportion to its length.
    void reserve_more(std::size_t count) {
        if (IsInRoom()) {
            const Room& room = *GetRoom();
            if (room.size + count > room.capacity) {
                MoveToRoom(std::max(room.size + count, 2 * std::size_t{room.capacity}));
            }
        } else if (size() + count > Capacity()) {
            MoveToRoom(std::max(size() + count, kFirstRoom));
        }
    }
    /// Needs room already: cannot fail then.
    void emplace_back(Node* node) noexcept {
        if (IsInRoom()) {
            Room& room = *GetRoom();
            std::construct_at(room.Owners() + room.size, node);
            ++room.size;
        } else {
            std::construct_at(&m_inPlace, node);
        }
    }
    Owner* insert(Owner* at, Owner owner) {
        const std::size_t index = static_cast<std::size_t>(at - data());
        reserve_more(1);
        emplace_back(owner.release());
        Owner* const first = data();
        std::rotate(first + index, end() - 1, end());
        return first + index;
    }
    Owner* erase(Owner* first, Owner* last) {
        Owner* const kept = std::move(last, end(), first);
        std::destroy(kept, end());
        SetSize(static_cast<std::size_t>(kept - data()));
        return first;
    }
    Owner* erase(Owner* at) { return erase(at, at + 1); }
    void clear() noexcept {
        if (IsInRoom()) {
            Room& room = *GetRoom();
            std::destroy_n(room.Owners(), room.size);
            room.size = 0;
        } else if (m_word > kMarkBit) {
            std::destroy_at(&m_inPlace);
            m_word = 0;
        }
    }

private:
    /// What counts the members of a room and its capacity. The owners follow it.
    struct Room {
        std::uint32_t size;
        std::uint32_t capacity;

        Owner* Owners() { return reinterpret_cast<Owner*>(this + 1); }
    };
    static_assert(sizeof(Room) % alignof(Owner) == 0);

    /// The word holds a room's address with this bit set, or else a single member's address, or nothing.
    static constexpr std::uintptr_t kRoomBit = 1;
    static constexpr std::uintptr_t kMarkBit = 2;
    static constexpr std::size_t kFirstRoom = 4;
    static constexpr std::size_t kMaxCapacity = std::numeric_limits<std::uint32_t>::max() >> 1;

    bool IsInRoom() const { return (m_word & kRoomBit) != 0; }
    Room* GetRoom() const { return reinterpret_cast<Room*>(m_word & ~(kRoomBit | kMarkBit)); }
    std::size_t Capacity() const {
        if (IsInRoom()) return GetRoom()->capacity;
        return IsMarked() ? 0 : 1;
    }
    /// In place, the word that holds the single member counts it already.
    void SetSize(std::size_t count) noexcept {
        if (IsInRoom()) {
            GetRoom()->size = static_cast<std::uint32_t>(count);
        } else if (count == 0) {
            m_word &= kMarkBit;
        }
    }
    /// Moves the members into a new room for that many, which is no less than there are.
    void MoveToRoom(std::size_t count) {
        if (count > kMaxCapacity) throw std::length_error("a list of nodes too long");
        void* const storage = Arena::AllocateForThread(sizeof(Room) + count * sizeof(Owner));
        const std::size_t members = size();
        auto* const room = ::new (storage) Room{static_cast<std::uint32_t>(members), static_cast<std::uint32_t>(count)};
        // The owners that are left behind hold nothing, so they need no destruction.
        Owner* const from = data();
        for (std::size_t i = 0; i < members; ++i) std::construct_at(room->Owners() + i, from[i].release());
        SetSize(0);
        Free();
        m_word = reinterpret_cast<std::uintptr_t>(room) | kRoomBit | (m_word & kMarkBit);
    }
    /// Needs an empty list.
    void Free() noexcept {
        if (!IsInRoom()) return;
        Arena::Free(GetRoom());
        m_word &= kMarkBit;
    }
    /// Needs an empty list in place, and a room in the other list if this one is marked.
    void TakeFrom(NodeOwners& other) noexcept {
        if (other.IsInRoom()) {
            m_word = (other.m_word & ~kMarkBit) | (m_word & kMarkBit);
            other.m_word &= kMarkBit;
        } else if (other.size() == 1) {
            std::construct_at(&m_inPlace, std::move(other.m_inPlace));
            std::destroy_at(&other.m_inPlace);
            other.m_word = 0;
        }
    }

    union {
        /// Alive only while it holds the single member in place.
        Owner m_inPlace;
        /// Read for the bits that tell what the list holds.
        std::uintptr_t m_word = 0;
    };
};

/// The nodes of a list that owns them one by one, or that holds a block of nodes that were made together and lie side
/// by side in it. Like a span, it is valid until the list changes.
template <typename Node>
class NodeRange {
public:
    class Iterator : public PointerIteratorTypes<Node> {
    public:
        Iterator() = default;
        Iterator(const std::unique_ptr<Node>* owner, Node* node) : m_owner(owner), m_node(node) {}

        Node* operator*() const { return m_node ? m_node : m_owner->get(); }
        Iterator& operator++() {
            if (m_node) {
                ++m_node;
            } else {
                ++m_owner;
            }
            return *this;
        }
        Iterator operator++(int) {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        /// One of the two walks: the owner in a list of owners, the node in a block.
        const std::unique_ptr<Node>* m_owner = nullptr;
        Node* m_node = nullptr;
    };
    using value_type = Node*;
    using const_iterator = Iterator;

    NodeRange(const std::unique_ptr<Node>* owners, std::size_t size) : m_owners(owners), m_size(size) {}
    NodeRange(Node* block, std::size_t size) : m_block(block), m_size(size) {}

    Iterator begin() const { return {m_owners, m_block}; }
    Iterator end() const {
        return m_block ? Iterator(nullptr, m_block + m_size) : Iterator(m_owners + m_size, nullptr);
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    /// Null when the index is out of range.
    Node* operator[](std::ptrdiff_t index) const {
        if (static_cast<std::size_t>(index) >= m_size) return nullptr;
        return m_block ? m_block + index : m_owners[index].get();
    }

private:
    const std::unique_ptr<Node>* m_owners = nullptr;
    Node* m_block = nullptr;
    std::size_t m_size = 0;
};

/// The owners of a list's nodes as `NodeOwners`, or, while the list holds just the nodes of one block that were made
/// together and in its order, that block alone: a list that is read as it was made then takes no room for owners. A
/// node of a block tells its place in it, counted from 1, by `Node::BlockPlace(const Node&)`, and `delete` ends it
/// alone, so that the block goes with the last of them. The word then holds the address of the block's last node,
/// whose place counts the members, with a bit that the owners never set.
///
/// Reading, through `size` and `Pointers`, never changes the word, so that threads may read a list at once. `Owners`
/// turns the block into owners first, for a change.
template <typename Node>
class BlockOwners {
public:
    BlockOwners() noexcept : m_owners() {}
    BlockOwners(BlockOwners&& other) noexcept : m_owners() { *this = std::move(other); }
    BlockOwners& operator=(BlockOwners&& other) noexcept {
        if (this == &other) return *this;
        // The old members end only once the new ones are here, in case they own the other list.
        BlockOwners doomed;
        doomed.Swap(*this);
        Swap(other);
        return *this;
    }
    ~BlockOwners() {
        static_assert(alignof(Node) > kBlockBit, "a node's address leaves the bit of a block free");
        clear();
        std::destroy_at(&m_owners);
    }

    /// Whether the list holds a block whole.
    bool IsBlock() const { return (m_word & kBlockBit) != 0; }
    std::size_t size() const { return IsBlock() ? BlockSize() : m_owners.size(); }
    bool empty() const { return size() == 0; }
    /// The nodes, found with one look at the word.
    NodeRange<Node> Pointers() const {
        if (IsBlock()) return {LastOfBlock() + 1 - BlockSize(), BlockSize()};
        return {m_owners.data(), m_owners.size()};
    }

    /// Takes that many nodes of a block, the first of them at `first`, as the members of an empty list. Cannot fail.
    void HoldBlock(Node* first, std::size_t count) noexcept {
        std::destroy_at(&m_owners);
        m_word = reinterpret_cast<std::uintptr_t>(first + (count - 1)) | kBlockBit;
    }
    /// The owners of the members, for a change: a block becomes a room of owners for them and `spare` more, which
    /// throws `std::bad_alloc` and leaves the list as it was then.
    NodeOwners<Node>& Owners(std::size_t spare = 0) {
        if (IsBlock()) {
            const NodeRange<Node> members = Pointers();
            NodeOwners<Node> owners;
            owners.reserve_more(members.size() + spare);
            for (Node* member : members) owners.emplace_back(member);
            std::construct_at(&m_owners, std::move(owners));
        }
        return m_owners;
    }
    void clear() noexcept {
        if (!IsBlock()) return m_owners.clear();
        // In order, as the owners end theirs; the range counted them before the last one went.
        const NodeRange<Node> members = Pointers();
        std::construct_at(&m_owners);
        for (Node* member : members) delete member;
    }

private:
    /// Above the two bits that the owners use.
    static constexpr std::uintptr_t kBlockBit = 4;

    Node* LastOfBlock() const { return reinterpret_cast<Node*>(m_word & ~kBlockBit); }
    std::size_t BlockSize() const { return Node::BlockPlace(*LastOfBlock()); }
    void Swap(BlockOwners& other) noexcept { std::swap(m_word, other.m_word); }

    union {
        /// Alive unless the word holds a block.
        NodeOwners<Node> m_owners;
        std::uintptr_t m_word;
    };
};

/// What lists of parameters and lists of templates share: an ordered list that owns named nodes, through `Owners`,
/// `NodeOwners` or `BlockOwners`.
template <typename Node, typename Owners = NodeOwners<Node>>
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
        const auto members = Members();
        // Removal mostly concerns what was added last.
        int index = static_cast<int>(members.size()) - 1;
        while (index >= 0 && members[index] != node) --index;
        return index;
    }

    /// The index of the first member of that name, or -1. The empty name finds nothing.
    int FindIndex(TextView name) const {
        if (name.empty()) return -1;
        int index = 0;
        for (const Node* member : Members()) {
            if (member->IsNamed(name)) return index;
            ++index;
        }
        return -1;
    }
    Node* Find(TextView name) const { return Item(FindIndex(name)); }

    /// Shifts the members in between by one place. Does nothing when either index is out of range.
    void Move(int from, int to) {
        if (!Item(from) || !Item(to) || from == to) return;
        const auto first = Changeable().begin();
        if (from < to) {
            std::rotate(first + from, first + from + 1, first + to + 1);
        } else {
            std::rotate(first + to, first + from, first + from + 1);
        }
    }

    /// Destroys, in one pass, every member for which `doomed(const Node&)` holds.
    template <typename Predicate>
    void DeleteIf(Predicate doomed) {
        // A list that loses nothing stays as it is.
        const auto members = Members();
        std::size_t first = 0;
        while (first < members.size() && !doomed(*members[static_cast<std::ptrdiff_t>(first)])) ++first;
        if (first == members.size()) return;
        auto& owners = Changeable();
        bool isFirst = true;
        owners.erase(std::remove_if(owners.begin() + first, owners.end(),
                                    [&](const auto& node) { return std::exchange(isFirst, false) || doomed(*node); }),
                     owners.end());
    }
    void Clear() { m_nodes.clear(); }
    /// Makes room for that many members, so that adding up to them cannot run out of memory.
    void Reserve(int count) {
        const auto wanted = static_cast<std::size_t>(std::max(count, 0));
        if (wanted > m_nodes.size()) Changeable(wanted - m_nodes.size()).reserve(wanted);
    }

protected:
    /// An index out of range appends. A null node is not added.
    Node* Insert(std::unique_ptr<Node> node, int index) {
        if (!node) return nullptr;
        auto& owners = Changeable(1);
        return owners.insert(Item(index) ? owners.begin() + index : owners.end(), std::move(node))->get();
    }

    /// Null when the index is out of range.
    std::unique_ptr<Node> Extract(int index) {
        if (!Item(index)) return nullptr;
        auto& owners = Changeable();
        std::unique_ptr<Node> node = std::move(owners[index]);
        owners.erase(owners.begin() + index);
        return node;
    }

    /// The owners, for a change, with room for `spare` more when they are made for it.
    NodeOwners<Node>& Changeable(std::size_t spare = 0) {
        if constexpr (std::is_same_v<Owners, NodeOwners<Node>>) {
            return m_nodes;
        } else {
            return m_nodes.Owners(spare);
        }
    }

    auto Members() const { return m_nodes.Pointers(); }

    Owners m_nodes;
};

}  // namespace lanthorn
