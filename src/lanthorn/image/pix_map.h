#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lanthorn/base/memory.h"
#include "lanthorn/base/node.h"

namespace lanthorn {

enum class EPixelType { kRGB = 0, kRGBA = 1, kIndexed = 2 };

/// An image in memory: rows from row 0, each pixel its red, green, blue and alpha bytes or one palette index.
/// Coordinates are not checked. Operations for another pixel type give 8, a palette index out of range gives 23.
class CDYBCPixMap : public Linkable, public CDYBCNode {
public:
    /// Red, green, blue and alpha, of a pixel or of a palette entry; then the bits of a palette index.
    using Bits = std::array<int, 5>;

    /// 16384 x 16384, in any shape. A few run-length bytes could otherwise ask for many gigabytes.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

    /// Every byte starts as 0. Gives 8 for an unknown type or more than 8 palette bits, and 4 for a size or channel
    /// bits out of range or a lack of memory; the map is empty then.
    int CreateMap(int width, int height, EPixelType type, const Bits& bits);
    int Clear();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    EPixelType GetType() const { return m_type; }
    int GetBytesPerPixel() const { return m_type == EPixelType::kIndexed ? 1 : m_colorSize; }
    /// The channel is 0 to 3.
    int GetChannelBits(int channel) const { return m_channelBits[channel]; }
    int GetFormat(std::array<int, 4>& channelBits) const;
    /// Null while the map is empty.
    std::uint8_t* GetMap() { return m_pixels.get(); }
    const std::uint8_t* GetMap() const { return m_pixels.get(); }
    std::size_t GetOffset(int x, int y) const {
        return (static_cast<std::size_t>(m_width) * y + x) * GetBytesPerPixel();
    }

    int SetPixelBytes(int x, int y, const std::uint8_t* bytes);
    /// Of an indexed map it gives the palette entry, not the index.
    int GetPixelBytes(int x, int y, std::uint8_t* bytes) const;
    int SetPixel(int x, int y, int red, int green, int blue, int alpha);
    /// Alpha is 255 where the map stores none.
    int GetPixel(int x, int y, int& red, int& green, int& blue, int& alpha) const;

    int SetIndex(int x, int y, int index);
    int GetIndex(int x, int y, int& index) const;
    int SetPaletteEntry(int index, const std::uint8_t* bytes);
    int GetPaletteEntry(int index, std::uint8_t* bytes) const;
    int SetPaletteColor(int index, int red, int green, int blue, int alpha);
    /// Channels that an entry lacks are 0.
    int GetPaletteColor(int index, int& red, int& green, int& blue, int& alpha) const;

    /// Between four bytes and four integers, of which the low 8 bits count.
    static void PackColor(int red, int green, int blue, int alpha, std::uint8_t* bytes);
    static void UnpackColor(int& red, int& green, int& blue, int& alpha, const std::uint8_t* bytes);

    /// The modes of `ScaleToPowerOfTwo`. Any other number scales up.
    enum ScaleMode { kScaleDown = 0, kScaleUp = 1, kScaleNearest = 2 };
    /// Resamples to the nearest neighbour, unless both sides are powers of two from 2 already. Scaling down halves
    /// what scaling up would give, so it also halves a side that was a power of two. 4 when memory runs out.
    int ScaleToPowerOfTwo(int mode);
    /// Makes the destination, which may be this map, an RGB map of the same picture. 4 unless this one is indexed.
    int ExpandPalette(CDYBCPixMap& destination) const;

    std::size_t GetUsedMemory() const override;
    std::size_t GetClassSize() const override { return sizeof(CDYBCPixMap); }

private:
    int CheckPaletteIndex(int index) const;
    std::size_t PaletteOffset(int index) const { return static_cast<std::size_t>(index) * m_colorSize; }
    /// The bytes of the pixel, or those of its palette entry.
    const std::uint8_t* ColorAt(int x, int y) const;
    void StoreColor(int red, int green, int blue, int alpha, std::uint8_t* color) const;
    void LoadColor(int& red, int& green, int& blue, int& alpha, const std::uint8_t* color, int missingAlpha) const;

    int m_width = 0;
    int m_height = 0;
    EPixelType m_type = EPixelType::kRGB;
    std::array<int, 4> m_channelBits{};
    /// The bytes of a pixel, or of a palette entry when the map is indexed.
    int m_colorSize = 0;
    int m_paletteBits = 0;
    PLXBlock<std::uint8_t[]> m_pixels;
    /// Has room for 256 entries whatever the palette bits are, since a driver can store any byte as an index.
    std::vector<std::uint8_t> m_palette;
};

}  // namespace lanthorn
