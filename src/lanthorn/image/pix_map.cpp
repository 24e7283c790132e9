/*
 * Holds an image as one zero-filled block of pixel bytes, with a palette beside it when the pixels
 * are indexes. `CreateMap` checks the request and fixes the layout, and the accessors then find
 * their bytes through `GetOffset`, `ColorAt` and `PaletteOffset`. Colours pass through
 * `StoreColor` and `LoadColor`, which adapt four channels to however many bytes a colour has.
 * Scaling and palette expansion fill new pixels apart from the old ones, since they read the old
 * map until the last pixel is done.
 */
#include "lanthorn/image/pix_map.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

constexpr int kMaxChannelBits = 32;
constexpr int kMaxPaletteBits = 8;
constexpr int kPackedSize = 4;
constexpr int kOpaque = 255;

PLXBlock<std::uint8_t[]> AllocatePixels(int width, int height, int bytesPerPixel) {
    // The cast comes first so that the whole product is computed in `std::size_t`: 2^28 pixels of
    // 16 bytes make 2^32 bytes, more than an `int` holds.
    const std::size_t size = static_cast<std::size_t>(width) * height * bytesPerPixel;
    // A map without pixels still asks for 1 byte, because callers take null as a lack of memory
    // and an allocation of 0 bytes may give null.
    return PLXBlock<std::uint8_t[]>(static_cast<std::uint8_t*>(PLX_calloc(std::max<std::size_t>(size, 1), 1)));
}

int PowerOfTwoFrom(int size) {
    // The floor of 2 keeps half of the result at 1 or more: 1 gives 2, 5 gives 8, and 8 stays 8.
    return static_cast<int>(std::bit_ceil<unsigned>(std::max(size, 2)));
}

int ScaledSize(int size, int mode) {
    const int above = PowerOfTwoFrom(size);
    const int below = above / 2;
    // With 5 the neighbours are 4 and 8, and 1 < 3 picks 4. With 6 both are 2 away, and the tie
    // goes up to 8. A power of two such as 8 has itself as `above`, so the nearest mode keeps it.
    const bool isBelowNearer = size - below < above - size;
    return mode == CDYBCPixMap::kScaleDown || (mode == CDYBCPixMap::kScaleNearest && isBelowNearer) ? below : above;
}

int SourceCoordinate(int coordinate, int size, int scaledSize) {
    const float ratio = static_cast<float>(size) / static_cast<float>(scaledSize);
    // Single precision can round up to the size itself.
    return std::min(static_cast<int>(static_cast<float>(coordinate) * ratio), size - 1);
}

}  // namespace

int CDYBCPixMap::CreateMap(int width, int height, EPixelType type, const Bits& bits) {
    // Clearing before the checks makes each early return leave an empty map, and frees the old
    // pixels before new ones are allocated.
    Clear();
    const std::array<int, 4> channelBits = {bits[0], bits[1], bits[2], bits[3]};
    const bool isIndexed = type == EPixelType::kIndexed;
    const int paletteBits = isIndexed ? bits[4] : 0;
    if (!isIndexed && type != EPixelType::kRGB && type != EPixelType::kRGBA) return kWrongType;
    if (paletteBits < 0 || paletteBits > kMaxPaletteBits) return kWrongType;
    if (std::ranges::min(channelBits) < 0 || std::ranges::max(channelBits) > kMaxChannelBits) return kFailed;
    // Widened to 64 bits before multiplying, since 65536 x 65536 does not fit an `int`. A side of
    // 0 is accepted.
    if (width < 0 || height < 0 || std::int64_t{width} * height > kMaxPixels) return kFailed;

    // The bits are summed before the division, so 5, 6, 5 and 0 make 2 bytes. The largest colour
    // is 4 x 32 bits, or 16 bytes.
    const int colorSize = std::accumulate(channelBits.begin(), channelBits.end(), 0) / 8;
    m_pixels = AllocatePixels(width, height, isIndexed ? 1 : colorSize);
    if (!m_pixels) return kFailed;
    // `Clear` left the vector empty, so the resize sets every entry to 0. Three-byte colours take
    // 3 << 8 = 768 bytes.
    if (isIndexed) m_palette.resize(colorSize << kMaxPaletteBits);
    // The members change only once the pixels exist; after a failed allocation the size is still
    // the 0 that `Clear` set.
    m_width = width;
    m_height = height;
    m_type = type;
    m_channelBits = channelBits;
    m_colorSize = colorSize;
    m_paletteBits = paletteBits;
    return kOk;
}

int CDYBCPixMap::Clear() {
    m_pixels.reset();
    // Assigning a new vector gives the memory back, where `clear()` would keep the capacity.
    m_palette = std::vector<std::uint8_t>();
    m_width = 0;
    m_height = 0;
    m_type = EPixelType::kRGB;
    return kOk;
}

int CDYBCPixMap::GetFormat(std::array<int, 4>& channelBits) const {
    channelBits = m_channelBits;
    return kOk;
}

int CDYBCPixMap::SetPixelBytes(int x, int y, const std::uint8_t* bytes) {
    // On an indexed map this reads one byte, the index, while `GetPixelBytes` writes a whole
    // colour of `m_colorSize` bytes. The caller's buffers differ in size accordingly.
    std::copy_n(bytes, GetBytesPerPixel(), &m_pixels[GetOffset(x, y)]);
    return kOk;
}

int CDYBCPixMap::GetPixelBytes(int x, int y, std::uint8_t* bytes) const {
    std::copy_n(ColorAt(x, y), m_colorSize, bytes);
    return kOk;
}

int CDYBCPixMap::SetPixel(int x, int y, int red, int green, int blue, int alpha) {
    // An indexed pixel is one byte, so storing a colour there would run over the pixels that
    // follow.
    if (m_type == EPixelType::kIndexed) return kWrongType;
    StoreColor(red, green, blue, alpha, &m_pixels[GetOffset(x, y)]);
    return kOk;
}

int CDYBCPixMap::GetPixel(int x, int y, int& red, int& green, int& blue, int& alpha) const {
    LoadColor(red, green, blue, alpha, ColorAt(x, y), kOpaque);
    return kOk;
}

int CDYBCPixMap::SetIndex(int x, int y, int index) {
    // The check covers the map's type as well as the range. This form of test relies on `kOk`
    // being 0.
    if (const int status = CheckPaletteIndex(index)) return status;
    m_pixels[GetOffset(x, y)] = static_cast<std::uint8_t>(index);
    return kOk;
}

int CDYBCPixMap::GetIndex(int x, int y, int& index) const {
    if (m_type != EPixelType::kIndexed) return kWrongType;
    index = m_pixels[GetOffset(x, y)];
    return kOk;
}

int CDYBCPixMap::SetPaletteEntry(int index, const std::uint8_t* bytes) {
    if (const int status = CheckPaletteIndex(index)) return status;
    std::copy_n(bytes, m_colorSize, m_palette.data() + PaletteOffset(index));
    return kOk;
}

int CDYBCPixMap::GetPaletteEntry(int index, std::uint8_t* bytes) const {
    if (const int status = CheckPaletteIndex(index)) return status;
    std::copy_n(m_palette.data() + PaletteOffset(index), m_colorSize, bytes);
    return kOk;
}

int CDYBCPixMap::SetPaletteColor(int index, int red, int green, int blue, int alpha) {
    if (const int status = CheckPaletteIndex(index)) return status;
    StoreColor(red, green, blue, alpha, m_palette.data() + PaletteOffset(index));
    return kOk;
}

int CDYBCPixMap::GetPaletteColor(int index, int& red, int& green, int& blue, int& alpha) const {
    if (const int status = CheckPaletteIndex(index)) return status;
    // A three-byte entry gives alpha 0 here, but 255 when it is read through `GetPixel`.
    LoadColor(red, green, blue, alpha, m_palette.data() + PaletteOffset(index), 0);
    return kOk;
}

void CDYBCPixMap::PackColor(int red, int green, int blue, int alpha, std::uint8_t* bytes) {
    // Values are cut, not clamped: 256 becomes 0 and -1 becomes 255.
    for (const int value : {red, green, blue, alpha}) *bytes++ = static_cast<std::uint8_t>(value);
}

void CDYBCPixMap::UnpackColor(int& red, int& green, int& blue, int& alpha, const std::uint8_t* bytes) {
    red = bytes[0];
    green = bytes[1];
    blue = bytes[2];
    alpha = bytes[3];
}

int CDYBCPixMap::ScaleToPowerOfTwo(int mode) {
    // A side of 0 has no pixel to sample; `SourceCoordinate` would give -1 for it.
    if (m_width == 0 || m_height == 0) return kOk;
    // Tested before the mode counts, so 8 x 8 stays as it is even when scaling down, while 8 x 6
    // becomes 4 x 4.
    if (PowerOfTwoFrom(m_width) == m_width && PowerOfTwoFrom(m_height) == m_height) return kOk;

    const int width = ScaledSize(m_width, mode);
    const int height = ScaledSize(m_height, mode);
    PLXBlock<std::uint8_t[]> pixels = AllocatePixels(width, height, GetBytesPerPixel());
    if (!pixels) return kFailed;
    std::uint8_t* next = pixels.get();
    for (int y = 0; y < height; ++y) {
        const int sourceY = SourceCoordinate(y, m_height, height);
        for (int x = 0; x < width; ++x) {
            const std::size_t source = GetOffset(SourceCoordinate(x, m_width, width), sourceY);
            // `copy_n` returns the end of what it wrote, so `next` walks the new block row by row.
            // Indexes are copied as they are, which keeps the palette valid.
            next = std::copy_n(&m_pixels[source], GetBytesPerPixel(), next);
        }
    }
    // The size may change only after the loop, because `GetOffset` uses `m_width` to find the
    // source pixels.
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    return kOk;
}

int CDYBCPixMap::ExpandPalette(CDYBCPixMap& destination) const {
    if (m_type != EPixelType::kIndexed) return kFailed;
    constexpr Bits kRGBBits = {8, 8, 8, 0, 0};
    CDYBCPixMap expanded;
    if (const int status = expanded.CreateMap(m_width, m_height, EPixelType::kRGB, kRGBBits)) return status;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            int red, green, blue, alpha;
            // Reads through the palette. The entry's alpha is dropped, as the expanded map has
            // three bytes a pixel.
            GetPixel(x, y, red, green, blue, alpha);
            expanded.SetPixel(x, y, red, green, blue, kOpaque);
        }
    }
    // Only now is the destination touched, because it may be this map.
    const int status = destination.CreateMap(expanded.m_width, expanded.m_height, EPixelType::kRGB, kRGBBits);
    // Both blocks have the same size, so the filled one simply replaces the blank one.
    if (status == kOk) destination.m_pixels = std::move(expanded.m_pixels);
    return status;
}

std::size_t CDYBCPixMap::GetUsedMemory() const {
    // The offset of the row after the last is the size of the pixel block.
    return CDYBCNode::GetUsedMemory() + GetOffset(0, m_height);
}

int CDYBCPixMap::CheckPaletteIndex(int index) const {
    if (m_type != EPixelType::kIndexed) return kWrongType;
    // With 4 palette bits the valid indexes are 0 to 15; with 0 bits only index 0 is.
    return index >= 0 && index < 1 << m_paletteBits ? kOk : kBadPaletteIndex;
}

const std::uint8_t* CDYBCPixMap::ColorAt(int x, int y) const {
    const std::uint8_t* pixel = &m_pixels[GetOffset(x, y)];
    return m_type == EPixelType::kIndexed ? m_palette.data() + PaletteOffset(*pixel) : pixel;
}

void CDYBCPixMap::StoreColor(int red, int green, int blue, int alpha, std::uint8_t* color) const {
    std::uint8_t packed[kPackedSize];
    PackColor(red, green, blue, alpha, packed);
    // A three-byte colour loses its alpha, and a one-byte colour keeps only red. Bytes beyond the
    // fourth are left untouched.
    std::copy_n(packed, std::min(m_colorSize, kPackedSize), color);
}

void CDYBCPixMap::LoadColor(int& red, int& green, int& blue, int& alpha, const std::uint8_t* color,
                            int missingAlpha) const {
    red = m_colorSize > 0 ? color[0] : 0;
    green = m_colorSize > 1 ? color[1] : 0;
    blue = m_colorSize > 2 ? color[2] : 0;
    alpha = m_colorSize > 3 ? color[3] : missingAlpha;
}

}  // namespace lanthorn
