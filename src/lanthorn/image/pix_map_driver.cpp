/*
 * Keeps an ordered list of image readers and offers each load to those that support the name,
 * until one succeeds. A load from a file first turns the name into a readable path, while a load
 * from memory goes straight to the drivers. The list owns its drivers, so unregistering destroys
 * them.
 */
#include "lanthorn/image/pix_map_driver.h"

#include <vector>

#include "lanthorn/base/status.h"
#include "lanthorn/image/pix_map.h"
#include "lanthorn/image/search_paths.h"

namespace lanthorn {
namespace {

std::vector<std::unique_ptr<CDYBCPixMapDriver>>& Drivers() {
    // Built on first use, so drivers can be registered even while other static objects are being
    // initialised.
    static std::vector<std::unique_ptr<CDYBCPixMapDriver>> drivers;
    return drivers;
}

template <typename Load>
int TryDrivers(TextView name, const Load& load) {
    for (const auto& driver : Drivers()) {
        // A failure only moves on to the next driver, and its status is dropped. The next one gets
        // the same map, in whatever state the last left it.
        if (driver->IsSupported(name) && load(*driver) == kOk) return kOk;
    }
    return kNoImageDriver;
}

}  // namespace

int CDYBCPixMapDriver::LoadFromMemory(const void*, std::size_t, CDYBCPixMap&) {
    return kCannotReadFile;
}

int DYPixMapRegisterDriver(std::unique_ptr<CDYBCPixMapDriver> driver) {
    if (!driver) return kBadArgument;
    Drivers().push_back(std::move(driver));
    return kOk;
}

int DYPixMapUnregisterDrivers() {
    Drivers().clear();
    return kOk;
}

int DYPixMapLoad(TextView fileName, CDYBCPixMap& map, bool scaleToPowerOfTwo) {
    CDYBCString path;
    if (DYGetImageSearchPaths().FindFile(fileName, path) != kOk && FindReadableFile(fileName, path) != kOk) {
        return kCannotReadFile;
    }
    const int status = TryDrivers(path, [&](CDYBCPixMapDriver& driver) { return driver.Load(path, map); });
    // When scaling fails, its status is returned although the map already holds the unscaled
    // picture.
    return status == kOk && scaleToPowerOfTwo ? map.ScaleToPowerOfTwo(CDYBCPixMap::kScaleNearest) : status;
}

int DYPixMapLoadMemory(TextView name, const void* data, std::size_t size, CDYBCPixMap& map) {
    return TryDrivers(name, [&](CDYBCPixMapDriver& driver) { return driver.LoadFromMemory(data, size, map); });
}

}  // namespace lanthorn
