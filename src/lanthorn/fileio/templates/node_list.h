#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "lanthorn/base/pointer_range.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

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
        std::erase_if(m_nodes, [&](const auto& node) { return doomed(*node); });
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

    std::vector<std::unique_ptr<Node>> m_nodes;

private:
    PointerRange<Node> Members() const { return m_nodes; }
};

}  // namespace lanthorn
