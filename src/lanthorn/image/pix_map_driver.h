// Readers of image file formats, and the process-wide list of them. The list is not guarded against threads.
#pragma once

#include <cstddef>
#include <memory>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CDYBCPixMap;

/// Reads one file format into pixel maps.
class CDYBCPixMapDriver {
public:
    virtual ~CDYBCPixMapDriver() = default;

    virtual bool IsSupported(TextView fileName) const = 0;
    virtual int Load(TextView fileName, CDYBCPixMap& map) = 0;
    /// 148 unless the driver can do it.
    virtual int LoadFromMemory(const void* data, std::size_t size, CDYBCPixMap& map);
};

/// The list starts empty: not even the PIC driver is in it. 16 for null.
int DYPixMapRegisterDriver(std::unique_ptr<CDYBCPixMapDriver> driver);
int DYPixMapUnregisterDrivers();

/// Looks in the search paths and then for the name itself, and lets the drivers that support the file try in the
/// order of their registration. 148 without a file, 149 when no driver read it.
int DYPixMapLoad(TextView fileName, CDYBCPixMap& map, bool scaleToPowerOfTwo);
/// The name only selects the drivers. 149 when none read the data.
int DYPixMapLoadMemory(TextView name, const void* data, std::size_t size, CDYBCPixMap& map);

}  // namespace lanthorn
