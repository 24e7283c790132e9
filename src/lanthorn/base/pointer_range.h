#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace lanthorn {

/// What an iterator that shows owned objects as plain pointers tells the standard algorithms.
template <typename T>
struct PointerIteratorTypes {
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = T*;

    /// So that an iterator's own comparison may be the default one.
    bool operator==(const PointerIteratorTypes&) const = default;
};

/// Shows the objects that a container owns as plain pointers: `for (CSLModel* child : model->GetChildrenList())`.
/// Like a span, it is valid until the container changes.
template <typename T>
class PointerRange {
public:
    class Iterator : public PointerIteratorTypes<T> {
    public:
        Iterator() = default;
        explicit Iterator(const std::unique_ptr<T>* at) : m_at(at) {}

        T* operator*() const { return m_at->get(); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_at++); }
        bool operator==(const Iterator&) const = default;

    private:
        const std::unique_ptr<T>* m_at = nullptr;
    };
    using value_type = T*;
    using const_iterator = Iterator;

    PointerRange() = default;
    PointerRange(const std::vector<std::unique_ptr<T>>& owners) : m_first(owners.data()), m_size(owners.size()) {}
    PointerRange(const std::unique_ptr<T>* first, std::size_t size) : m_first(first), m_size(size) {}

    Iterator begin() const { return Iterator(m_first); }
    Iterator end() const { return Iterator(m_first + m_size); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    /// Null when the index is out of range.
    T* operator[](std::ptrdiff_t index) const {
        return static_cast<std::size_t>(index) < m_size ? m_first[index].get() : nullptr;
    }

private:
    const std::unique_ptr<T>* m_first = nullptr;
    std::size_t m_size = 0;
};

}  // namespace lanthorn
