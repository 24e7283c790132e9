// PIC images: a big-endian header, packets that say how each group of channels is stored, and the scanlines.
#pragma once

#include <cstdint>

#include "lanthorn/image/pix_map_driver.h"

namespace lanthorn {

class CDYILStream;

/// Fills an RGB or RGBA map of 8 bits a channel. The file's first scanline is the map's last row, and channels that
/// the file lacks are 0. Bad data give 4: a bad header or packet leaves the map alone, a bad scanline empties it.
class CDYILPICFileDriver : public CDYBCPixMapDriver {
public:
    /// By the extension ".pic", in any case.
    bool IsSupported(TextView fileName) const override;
    /// 4 also when the file cannot be read.
    int Load(TextView fileName, CDYBCPixMap& map) override;
    int LoadFromMemory(const void* data, std::size_t size, CDYBCPixMap& map) override;

    /// Decodes the data or, when they are null, the named file. 148 when there is neither.
    int ReadPIC(TextView fileName, const void* data, std::size_t size, CDYBCPixMap& map);
};

/// A driver for anyone's use. It is not among the registered ones.
CDYILPICFileDriver& DYGetPICFileDriver();

/// Decodes one packet's part of a scanline into a row for each of its 0 to 4 channels, where the values of
/// neighbouring pixels lie `stride` bytes apart. False when the data end early or a run passes the width.
bool DYPICReadMixedRunLength(CDYILStream& stream, int width, int channelCount, std::uint8_t* const* rows,
                             int stride = 1);

/// Reverses the four bytes.
float DYSwapFloat(float value);

}  // namespace lanthorn
