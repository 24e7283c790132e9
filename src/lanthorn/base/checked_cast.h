// Downcasts that tell the common case quickly.
#pragma once

#include <typeinfo>

namespace lanthorn {

/// What `dynamic_cast<T*>` gives, null for null. An object of exactly the class `T`, which most are where this is
/// used, is told by a comparison of types, far sooner than the search of a cast through the hierarchy.
template <typename T, typename Object>
T* CheckedCast(Object* object) {
    if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}

/// What `dynamic_cast<T&>` gives, as quickly: throws `std::bad_cast` for an object of another class.
template <typename T, typename Object>
T& CheckedCast(Object& object) {
    T* const cast = CheckedCast<T>(&object);
    return cast ? *cast : throw std::bad_cast();
}

}  // namespace lanthorn
