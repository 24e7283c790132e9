// Room for the lists that one call gathers and drops, such as the inputs of a mesh.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>

namespace lanthorn {

/// The bytes of a `ShortListRoom`, a base of its own so that they are there before the resource that serves them.
template <typename T, std::size_t kFew>
struct ShortListBytes {
    alignas(T) std::array<std::byte, kFew * sizeof(T)> bytes;
};

/// Serves a `std::pmr::vector<T>` that a call gathers and drops before it returns, and nearly always holds few
/// elements: room for `kFew` of them lies within this object, so that such a list costs no allocation of the heap,
/// and only a longer one takes the rest from there. It must outlive the lists that it serves, and a list should
/// reserve what it knows it needs, since room that a list gives up is not taken again.
template <typename T, std::size_t kFew>
class ShortListRoom : private ShortListBytes<T, kFew>, public std::pmr::monotonic_buffer_resource {
public:
    ShortListRoom() : monotonic_buffer_resource(this->bytes.data(), this->bytes.size()) {}
    ShortListRoom(const ShortListRoom&) = delete;
    ShortListRoom& operator=(const ShortListRoom&) = delete;
};

}  // namespace lanthorn
