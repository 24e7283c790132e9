// What objects that seldom have some part keep beside them rather than in each of them.
#pragma once

#include <mutex>
#include <unordered_map>

namespace lanthorn {

/// The parts of the objects that have one, by the object's address, under a lock: objects of different scenes may
/// live on different threads. The nodes of the map keep each part in place. There is one table for each pair of
/// types, and it is never destroyed, so that an object that outlives the statics can still take its part out.
template <typename Object, typename Part>
struct SideTable {
    std::mutex lock;
    std::unordered_map<const Object*, Part> parts;

    static SideTable& Get() {
        static SideTable* const table = new SideTable;
        return *table;
    }
};

}  // namespace lanthorn
