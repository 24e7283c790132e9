// The toolkit's growable arrays of copyable elements. They never own what an element points to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace lanthorn {

/// Elements beyond the used count stay as they are, and show again when the array grows within its capacity.
/// The operations that change the count return the new one. With a negative count, an index out of range or no
/// memory, they change nothing.
template <typename T>
class CDYBCArray {
public:
    CDYBCArray() = default;
    explicit CDYBCArray(int count) { Resize(count); }
    CDYBCArray(const CDYBCArray&) = default;
    CDYBCArray(CDYBCArray&& other) noexcept
        : m_storage(std::move(other.m_storage)), m_used(std::exchange(other.m_used, 0)) {}
    CDYBCArray& operator=(CDYBCArray other) noexcept {
        m_storage.swap(other.m_storage);
        m_used = other.m_used;
        return *this;
    }

    int GetUsed() const { return m_used; }
    /// The capacity.
    int GetSize() const { return static_cast<int>(m_storage.size()); }

    /// Null while nothing is allocated.
    T* ArrayPtr() { return m_storage.data(); }
    const T* ArrayPtr() const { return m_storage.data(); }
    /// The index is not checked.
    T& operator[](int index) { return m_storage[index]; }
    const T& operator[](int index) const { return m_storage[index]; }

    T* begin() { return ArrayPtr(); }
    T* end() { return begin() + m_used; }
    const T* begin() const { return ArrayPtr(); }
    const T* end() const { return begin() + m_used; }

    /// A buffer that must grow gets room for twice the count.
    int Resize(int count) { return SetUsed(count, 2); }
    int ResizeExact(int count) { return SetUsed(count, 1); }
    int Extend(int count) { return SetUsed(std::int64_t{m_used} + count, 2); }

    int Add(T element) {
        const int index = m_used;
        if (Extend(1) > index) m_storage[index] = std::move(element);
        return m_used;
    }

    /// Opens a gap for the caller to fill. A buffer that must grow gets no spare room.
    int InsertAt(int index, int count) {
        const int oldUsed = m_used;
        if (index < 0 || count < 0) return m_used;
        if (SetUsed(std::int64_t{m_used} + count, 1) > oldUsed && index < oldUsed) {
            std::copy_backward(begin() + index, begin() + oldUsed, end());
        }
        return m_used;
    }

    int DeleteAt(int index, int count) {
        if (index < 0 || count <= 0 || count > m_used - index) return m_used;
        std::copy(begin() + index + count, end(), begin() + index);
        return m_used -= count;
    }

    void DisposeData() { *this = CDYBCArray(); }

private:
    /// Both the capacity and the buffer's byte count fit in 32 bits.
    static constexpr std::int64_t kMaxCapacity =
        std::min<std::int64_t>(std::numeric_limits<int>::max(), std::numeric_limits<std::uint32_t>::max() / sizeof(T));

    int SetUsed(std::int64_t count, int growthFactor) {
        if (count >= 0 && (count <= GetSize() || Reallocate(count * growthFactor))) m_used = static_cast<int>(count);
        return m_used;
    }

    bool Reallocate(std::int64_t capacity) {
        if (capacity > kMaxCapacity) return false;
        try {
            std::vector<T> storage(capacity);
            std::move(begin(), end(), storage.begin());
            m_storage = std::move(storage);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    std::vector<T> m_storage;
    int m_used = 0;
};

/// An array in the order of a compare function. Whoever sets elements by index calls `Sort` afterwards.
template <typename T>
class CDYBCSortedArray : private CDYBCArray<T> {
    using Array = CDYBCArray<T>;

public:
    /// Negative, zero or positive, as for qsort.
    using CompareFunction = int (*)(const T& a, const T& b);

    explicit CDYBCSortedArray(CompareFunction compare, int count = 0) : Array(count), m_less{compare} {}

    using Array::begin;
    using Array::DisposeData;
    using Array::end;
    using Array::Extend;
    using Array::GetSize;
    using Array::GetUsed;
    using Array::Resize;
    using Array::operator[];

    /// Returns the new count, not the element's place.
    int Add(T element) {
        const int oldUsed = GetUsed();
        const auto place = std::upper_bound(begin(), end(), element, m_less) - begin();
        if (Array::Add(std::move(element)) > oldUsed) std::rotate(begin() + place, end() - 1, end());
        return GetUsed();
    }

    /// The index of an equal element, or -1.
    int Search(const T& key) const {
        const T* found = std::lower_bound(begin(), end(), key, m_less);
        return found == end() || m_less(key, *found) ? -1 : static_cast<int>(found - begin());
    }

    void Sort() { std::stable_sort(begin(), end(), m_less); }

private:
    struct Less {
        CompareFunction compare;
        bool operator()(const T& a, const T& b) const { return compare(a, b) < 0; }
    };

    Less m_less;
};

}  // namespace lanthorn
