// How scene objects own their children: in a list, or in a slot for one.
//
// Connecting takes an existing object, and leaves the caller's pointer untouched when it refuses. Adding makes the
// object together with its template. Removing and clearing destroy the templates too, whereas an owner that is
// merely destroyed leaves them in the tree.
#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/pointer_range.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CSLTemplate;

/// Destroys the templates of objects that are about to be destroyed, in one pass over each list that holds any.
void DeleteTemplatesOf(std::span<CSLTemplate* const> objects);

/// For a kind of object that most owners never have: the list then costs one pointer while it is empty, and its
/// storage is made by the first object that it takes.
inline constexpr bool kMostlyEmpty = true;

template <typename T, bool kStorageWhenFilled = false>
class OwnedList {
public:
    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList() { DestroyAll(); }

    PointerRange<T> Items() const {
        return Existing() ? PointerRange<T>(Existing()->data(), Existing()->size()) : PointerRange<T>();
    }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
    int Count() const { return Existing() ? static_cast<int>(Existing()->size()) : 0; }

    /// The first object of exactly that name, or null.
    T* Find(TextView name) const {
        for (T* item : *this) {
            if (item->IsNamed(name)) return item;
        }
        return nullptr;
    }

    /// -1 when it is not in the list.
    int IndexOf(const T* object) const {
        int index = Count() - 1;
        while (index >= 0 && (*Existing())[index].get() != object) --index;
        return index;
    }

    /// Gives room for that many objects in all, so that a list filled one by one to a size known before moves none.
    void Reserve(int count) {
        if (count > Count()) Made().reserve(static_cast<std::size_t>(count));
    }
    /// Appends; refuses only null.
    template <std::derived_from<T> U>
    U* Connect(std::unique_ptr<U>&& object) {
        U* connected = object.get();
        if (connected) Made().push_back(std::move(object));
        return connected;
    }

    /// Appends a `U` on a new child template of the owner's. Null when the file's version lacks the type.
    template <typename U = T, typename Owner, typename... Arguments>
    U* Add(Owner& owner, TextView typeName, Arguments&&... arguments) {
        return Connect(owner.template CreateChild<U>(typeName, std::forward<Arguments>(arguments)...));
    }

    /// Hands the object over and leaves its template where it is. Null when it is not in the list.
    std::unique_ptr<T> Release(const T* object) { return ReleaseAt(IndexOf(object)); }

    /// `ifAbsent` is the result when the index is out of range or the object is not in the list.
    int Remove(int index, int ifAbsent = kBadArgument) {
        const std::unique_ptr<T> object = ReleaseAt(index);
        if (!object) return ifAbsent;
        object->DeleteTemplates();
        return kOk;
    }
    int Remove(const T* object, int ifAbsent = kBadArgument) { return Remove(IndexOf(object), ifAbsent); }

    /// Removes, in one pass, every object for which `doomed(const T&)` holds.
    template <typename Predicate>
    int RemoveIf(Predicate doomed) {
        if (!Existing()) return kOk;
        OwnedList removed;
        for (std::unique_ptr<T>& item : *Existing()) {
            if (doomed(*item)) removed.Made().push_back(std::move(item));
        }
        std::erase(*Existing(), nullptr);
        return removed.Clear();
    }

    int Clear() {
        DeleteTemplatesOf(std::vector<CSLTemplate*>(begin(), end()));
        DestroyAll();
        return kOk;
    }

    /// Synchronizes every object, whatever fails, and returns the OR of their statuses.
    int SynchronizeAll() {
        int status = kOk;
        for (T* item : *this) status |= item->Synchronize();
        return status;
    }

private:
    std::unique_ptr<T> ReleaseAt(int index) {
        if (!Items()[index]) return nullptr;
        Storage& items = *Existing();
        std::unique_ptr<T> object = std::move(items[index]);
        items.erase(items.begin() + index);
        return object;
    }

    /// Last first, so that an object that is also listed elsewhere leaves that list from its end.
    void DestroyAll() {
        Storage* items = Existing();
        if (!items) return;
        while (!items->empty()) items->pop_back();
        if constexpr (kStorageWhenFilled) m_items.reset();
    }

    /// A load makes many small lists, so each takes its storage from the load's arena, as its objects do.
    using Storage = std::vector<std::unique_ptr<T>, ThreadArenaAllocator<std::unique_ptr<T>>>;

    const Storage* Existing() const {
        if constexpr (kStorageWhenFilled) {
            return m_items.get();
        } else {
            return &m_items;
        }
    }
    Storage* Existing() {
        if constexpr (kStorageWhenFilled) {
            return m_items.get();
        } else {
            return &m_items;
        }
    }
    Storage& Made() {
        if constexpr (kStorageWhenFilled) {
            if (!m_items) m_items = std::make_unique<Storage>();
            return *m_items;
        } else {
            return m_items;
        }
    }

    std::conditional_t<kStorageWhenFilled, std::unique_ptr<Storage>, Storage> m_items;
};

template <typename T>
class OwnedSlot {
public:
    T* Get() const { return m_object.get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return m_object != nullptr; }

    /// Refuses when the slot is taken.
    template <std::derived_from<T> U>
    U* Connect(std::unique_ptr<U>&& object) {
        return m_object ? nullptr : Replace(std::move(object));
    }

    /// Never refuses, and takes null. What was there is destroyed; its template stays in the tree.
    template <std::derived_from<T> U>
    U* Replace(std::unique_ptr<U>&& object) {
        U* connected = object.get();
        m_object = std::move(object);
        return connected;
    }

    /// Connects a `U` on a new child template of the owner's. Null, with nothing made, when the slot is taken or
    /// the file's version lacks the type.
    template <typename U = T, typename Owner, typename... Arguments>
    U* Add(Owner& owner, TextView typeName, Arguments&&... arguments) {
        if (m_object) return nullptr;
        return Connect(owner.template CreateChild<U>(typeName, std::forward<Arguments>(arguments)...));
    }

    /// Hands the object over and leaves its template where it is.
    std::unique_ptr<T> Release() { return std::move(m_object); }

    /// `ifAbsent` is the result when the slot is empty.
    int Remove(int ifAbsent = kNotFound) {
        const std::unique_ptr<T> object = Release();
        if (!object) return ifAbsent;
        object->DeleteTemplates();
        return kOk;
    }

    /// An empty slot succeeds.
    int Synchronize() { return m_object ? m_object->Synchronize() : kOk; }

private:
    std::unique_ptr<T> m_object;
};

/// Runs `Fix` on an object that was just made, if there is one, and returns it.
template <typename T>
T* Fixed(T* object) {
    if (object) object->Fix();
    return object;
}

}  // namespace lanthorn
