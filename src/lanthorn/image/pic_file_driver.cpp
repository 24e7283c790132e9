/*
 * Decodes a PIC image from a file or from memory into a pixel map. `ReadPIC` opens the stream and
 * `Decode` reads the header, then the chain of packets, into a `Layout`, checks that the remaining
 * bytes could fill the image, and only then creates the map. For each scanline every packet's part
 * follows in the order of the chain, and a reader chosen by channel count stores it straight into
 * the row. The stream is read strictly forwards, so each step relies on the one before having
 * consumed exactly its own bytes.
 */
#include "lanthorn/image/pic_file_driver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "lanthorn/base/status.h"
#include "lanthorn/image/pix_map.h"
#include "lanthorn/image/stream.h"

namespace lanthorn {
namespace {

constexpr std::size_t kHeaderSize = 104;
constexpr std::size_t kIdentifierOffset = 88;
constexpr std::size_t kWidthOffset = 92;
constexpr std::size_t kHeightOffset = 94;
constexpr std::size_t kMaxPackets = 16;

/// A packet names red, green, blue and alpha by its four high bits, from the top.
constexpr int kChannelCount = 4;
constexpr int kRedBit = 0x80;
constexpr int kAlphaBit = 0x10;
constexpr int kUnknownChannelBits = 0x0F;

/// A count byte below this starts literal pixels, one above it a short run, and this one a run with a 16-bit count.
constexpr int kLongRun = 128;

// One group of channels that are stored together, pixel by pixel. `channels` keeps the bits as the
// file has them; 0xE0 is red, green and blue, a count of 3.
struct Packet {
    bool isRunLength;
    std::uint8_t channels;

    int ChannelCount() const { return std::popcount<std::uint8_t>(channels & ~kUnknownChannelBits); }
};

// Filled by `ReadHeader` and `ReadPackets`, and constant while the scanlines are decoded. The
// order of the packets is the order of their data in each scanline.
struct Layout {
    int width = 0;
    int height = 0;
    std::vector<Packet> packets;
    bool hasAlpha = false;
};

int BigEndian16(const std::uint8_t* bytes) {
    return bytes[0] << 8 | bytes[1];
}

/// Where the pixels of a packet go. The channel count is a constant so that the loops over channels unroll.
template <int kChannels>
class PixelSink {
public:
    // Copies `kChannels` row pointers, so the caller's array needs that many entries and need not
    // outlive the sink.
    PixelSink(std::uint8_t* const* rows, int stride) : m_stride(stride) {
        std::copy_n(rows, kChannels, m_rows.begin());
    }

    /// Stores `count` pixels from pixel `first` on: that many of the stream's, or one of them again and again.
    template <bool kRepeat>
    bool Store(CDYILStream& stream, int first, int count) const {
        // Takes all the bytes of the call at once, so when the data end early nothing of this run
        // is stored. A repeated pixel is taken once and `source` then stays on it.
        const std::uint8_t* source = stream.Take(kRepeat ? kChannels : std::size_t{kChannels} * count);
        if (!source) return false;
        // Copies, because a store through a byte pointer could change any member for all the compiler knows.
        const auto rows = m_rows;
        const std::size_t stride = m_stride;
        for (std::size_t at = first * stride, end = at + count * stride; at != end; at += stride) {
#pragma GCC unroll 4
            for (int channel = 0; channel < kChannels; ++channel) rows[channel][at] = source[channel];
            if (!kRepeat) source += kChannels;
        }
        return true;
    }

private:
    std::array<std::uint8_t*, kChannels> m_rows;
    int m_stride;
};

template <int kChannels>
bool ReadUncompressed(CDYILStream& stream, int width, std::uint8_t* const* rows, int stride) {
    return PixelSink<kChannels>(rows, stride).template Store<false>(stream, 0, width);
}

// Reads runs until they cover the width exactly. Each run is a count byte, for a long run two more
// bytes of count, and then the pixels.
template <int kChannels>
bool ReadRuns(CDYILStream& stream, int width, std::uint8_t* const* rows, int stride) {
    const PixelSink<kChannels> sink(rows, stride);
    for (int done = 0; done < width;) {
        const std::uint8_t* code = stream.Take(1);
        if (!code) return false;
        const bool isLiteral = *code < kLongRun;
        // A literal byte of 0 to 127 means 1 to 128 pixels, and a run byte of 129 to 255 means 2
        // to 128 repeats: 130 gives 130 - 128 + 1 = 3. For 128 itself the count is replaced below.
        int count = isLiteral ? *code + 1 : *code - kLongRun + 1;
        if (*code == kLongRun) {
            const std::uint8_t* longCount = stream.Take(2);
            if (!longCount) return false;
            count = BigEndian16(longCount);
        }
        // Must come before the store, which does not know the width and would write past the row.
        // A long run with a count of 0 passes, consumes its pixel and stores nothing.
        if (count > width - done) return false;
        if (!(isLiteral ? sink.template Store<false>(stream, done, count)
                        : sink.template Store<true>(stream, done, count)))
            return false;
        done += count;
    }
    return true;
}

/// By the number of channels.
constexpr std::array kUncompressedReaders = {ReadUncompressed<0>, ReadUncompressed<1>, ReadUncompressed<2>,
                                             ReadUncompressed<3>, ReadUncompressed<4>};
constexpr std::array kRunReaders = {ReadRuns<0>, ReadRuns<1>, ReadRuns<2>, ReadRuns<3>, ReadRuns<4>};

// Width and height are 16 bits each, so neither exceeds 65535. They are set even when the
// signature does not match, so the layout counts only when this returns true.
bool ReadHeader(CDYILStream& stream, Layout& layout) {
    std::uint8_t header[kHeaderSize];
    if (stream.Read(header, kHeaderSize, 1) != 1) return false;
    layout.width = BigEndian16(header + kWidthOffset);
    layout.height = BigEndian16(header + kHeightOffset);
    return std::memcmp(header, "\x53\x80\xF6\x34", 4) == 0 && std::memcmp(header + kIdentifierOffset, "PICT", 4) == 0;
}

bool ReadPackets(CDYILStream& stream, Layout& layout) {
    constexpr int kMixedRunLength = 2;
    struct {
        std::uint8_t chained, bits, type, channels;
    } stored{};
    // Each packet names its channels by bits: a channel that two packets name is one channel, read twice.
    std::uint8_t named = 0;
    do {
        // Tested before each read, so a sixteenth packet that announces another one fails, and a
        // chain without end cannot grow the list.
        if (layout.packets.size() == kMaxPackets) return false;
        if (stream.Read(&stored, sizeof stored, 1) != 1 || stored.bits != 8) return false;
        layout.packets.push_back({(stored.type & 0x0F) == kMixedRunLength, stored.channels});
        named |= stored.channels;
    } while (stored.chained != 0);
    // One packet with alpha is enough to give the whole map an alpha channel.
    layout.hasAlpha = (named & kAlphaBit) != 0;
    return (named & kUnknownChannelBits) == 0;
}

/// The fewest bytes in which a packet can hold its part of a scanline.
std::size_t SmallestSize(const Packet& packet, std::size_t width) {
    const std::size_t pixelSize = packet.ChannelCount();
    if (!packet.isRunLength) return width * pixelSize;
    // The longest short run is 255 - 128 + 1 = 128 pixels, hence the division rounded up. A single
    // long run can cover any 16-bit width. For three channels, a width of 100 needs min(1 * 4, 6)
    // = 4 bytes and a width of 300 needs min(3 * 4, 6) = 6.
    const std::size_t shortRuns = (width + kLongRun - 1) / kLongRun;
    return std::min(shortRuns * (1 + pixelSize), 3 + pixelSize);
}

// Keeps a short file with a huge width and height from causing a huge allocation. It is a lower
// bound only: data that pass can still end early, which the readers notice.
bool CanFill(const Layout& layout, std::size_t available) {
    if (layout.width == 0 || layout.height == 0) return true;
    std::size_t scanlineSize = 0;
    for (const Packet& packet : layout.packets) scanlineSize += SmallestSize(packet, layout.width);
    // A scanline of no bytes, from uncompressed packets that name no channel, is refused because
    // it would fit any height.
    return scanlineSize > 0 && scanlineSize * layout.height <= available;
}

/// Decodes straight into the map. `spareAlpha` takes an alpha channel that the map has no room for.
bool ReadScanline(CDYILStream& stream, const Layout& layout, std::uint8_t* row, std::uint8_t* spareAlpha) {
    const int stride = layout.hasAlpha ? 4 : 3;
    const std::array<std::uint8_t*, kChannelCount> all = {row, row + 1, row + 2,
                                                          layout.hasAlpha ? row + 3 : spareAlpha};
    for (const Packet& packet : layout.packets) {
        // Gathers the targets of the packet's channels without gaps, since the readers expect the
        // first `count` entries to be set. Channels 0x10 in an RGBA map give one entry, `row + 3`,
        // and a count of 1.
        std::array<std::uint8_t*, kChannelCount> named{};
        int count = 0;
        for (int channel = 0; channel < kChannelCount; ++channel) {
            if (packet.channels & (kRedBit >> channel)) named[count++] = all[channel];
        }
        const auto read = packet.isRunLength ? kRunReaders[count] : kUncompressedReaders[count];
        if (!read(stream, layout.width, named.data(), stride)) return false;
    }
    return true;
}

int Decode(CDYILStream& stream, CDYBCPixMap& map) {
    Layout layout;
    // All of this precedes `CreateMap`, so the caller's map is untouched when the header, the
    // packets or the size are bad.
    if (!ReadHeader(stream, layout) || !ReadPackets(stream, layout) || !CanFill(layout, stream.GetRemaining())) {
        return kFailed;
    }
    const int status =
        map.CreateMap(layout.width, layout.height, layout.hasAlpha ? EPixelType::kRGBA : EPixelType::kRGB,
                      {8, 8, 8, layout.hasAlpha ? 8 : 0, 0});
    if (status != kOk || layout.width == 0) return status;

    std::vector<std::uint8_t> spareAlpha(map.GetOffset(0, 1));
    // The file starts with the map's last row, so rows are filled from the highest `y` down.
    for (int y = layout.height - 1; y >= 0; --y) {
        if (!ReadScanline(stream, layout, map.GetMap() + map.GetOffset(0, y), spareAlpha.data())) {
            // Drops the rows decoded so far, so that no half-filled image is left behind.
            map.Clear();
            return kFailed;
        }
    }
    return kOk;
}

}  // namespace

// Something must precede the extension: "a.PIC" is supported, ".pic" alone is not.
bool CDYILPICFileDriver::IsSupported(TextView fileName) const {
    constexpr std::string_view kExtension = ".pic";
    return fileName.size() > kExtension.size() &&
           TextView(kExtension).EqualsIgnoringCase(fileName.substr(fileName.size() - kExtension.size()));
}

// Folds every failure into `kFailed`, including the `kCannotReadFile` that `ReadPIC` returns as it
// is.
int CDYILPICFileDriver::Load(TextView fileName, CDYBCPixMap& map) {
    return ReadPIC(fileName, nullptr, 0, map) == kOk ? kOk : kFailed;
}

int CDYILPICFileDriver::LoadFromMemory(const void* data, std::size_t size, CDYBCPixMap& map) {
    return ReadPIC(nullptr, data, size, map);
}

// Data win over the name, and the size counts only when the data are not null.
int CDYILPICFileDriver::ReadPIC(TextView fileName, const void* data, std::size_t size, CDYBCPixMap& map) {
    CDYILStream stream(data, data ? size : 0);
    if (!data && !stream.Open(fileName)) return kCannotReadFile;
    return Decode(stream, map);
}

CDYILPICFileDriver& DYGetPICFileDriver() {
    // Created on the first call and shared by all callers.
    static CDYILPICFileDriver driver;
    return driver;
}

bool DYPICReadMixedRunLength(CDYILStream& stream, int width, int channelCount, std::uint8_t* const* rows, int stride) {
    // The range is checked first because the count indexes the table. Runs decoded before a
    // failure stay in the rows.
    return channelCount >= 0 && channelCount <= kChannelCount && kRunReaders[channelCount](stream, width, rows, stride);
}

// Works on the bit pattern, not the number: 1.0, which is 0x3F800000, becomes the float with the
// bits 0x0000803F.
float DYSwapFloat(float value) {
    auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof value>>(value);
    std::ranges::reverse(bytes);
    return std::bit_cast<float>(bytes);
}

}  // namespace lanthorn
