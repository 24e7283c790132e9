/*
 * Feeds the PIC decoder small files assembled by PicFile, from memory or from disk, and compares
 * status and pixels. PicFile takes the width, the height, the channel packets and the pixel data;
 * a packet is four bytes: whether another follows, the bits per channel, the compression type and
 * a mask of channels. In the mask 0x80, 0x40, 0x20 and 0x10 stand for red, green, blue and alpha.
 * The tests separate two kinds of failure: a bad start leaves the caller's map alone, while bad
 * pixel data leaves a new map without pixels.
 */
#include "lanthorn/image/pic_file_driver.h"

#include <bit>

#include <gmock/gmock.h>

#include "lanthorn/base/status.h"
#include "lanthorn/image/pix_map.h"
#include "lanthorn/image/stream.h"
#include "support/files.h"
#include "support/pic_file.h"

namespace lanthorn {
namespace {

using test::PicFile;
using testing::ElementsAre;

// An empty file still gives a pointer that is not null, so it is refused as a bad file with
// kFailed. A null pointer has another status, kCannotReadFile.
int Decode(std::string_view file, CDYBCPixMap& map) {
    // A block of the exact size lets the address sanitizer see any read past its end.
    const auto block = std::make_unique<char[]>(file.size());
    file.copy(block.get(), file.size());
    return DYGetPICFileDriver().LoadFromMemory(block.get(), file.size(), map);
}

std::string WithByteChanged(std::string file, std::size_t offset) {
    ++file[offset];
    return file;
}

TEST(PICFileDriver, DecodesEachLayoutOfChannels) {
    // Masks of several packets have to be combined by OR. Added up, 0xE0 + 0x10 + 0x10 is 0x100,
    // whose low byte is 0, and 0x90 + 0x10 is 0xA0; both would lose alpha. In the mixed run case,
    // code 1 means two literal pixels, 0x80 0 0 a run of none whose four bytes are still consumed,
    // and 0x80 0 2 a run of two.
    const struct {
        const char* what;
        std::string file;
        EPixelType type;
        std::vector<int> bytes;
    } cases[] = {
        {"the first scanline is the last row",
         PicFile(2, 2, {0, 8, 0, 0xE0}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
         EPixelType::kRGB,
         {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}},
        {"alpha in a packet of its own",
         PicFile(2, 1, {1, 8, 0, 0xE0, 0, 8, 2, 0x10}, {1, 2, 3, 4, 5, 6, 0x81, 9}),
         EPixelType::kRGBA,
         {1, 2, 3, 9, 4, 5, 6, 9}},
        {"literals, an empty run and a long run; only the low bits of the type count",
         PicFile(4, 1, {0, 8, 0x12, 0xF0}, {1, 1, 2, 3, 4, 5, 6, 7, 8, 0x80, 0, 0, 7, 7, 7, 7, 0x80, 0, 2, 9, 8, 7, 6}),
         EPixelType::kRGBA,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 9, 8, 7, 6}},
        {"a missing channel is 0, and an unknown type is uncompressed",
         PicFile(2, 1, {0, 8, 1, 0xA0}, {1, 2, 3, 4}),
         EPixelType::kRGB,
         {1, 0, 2, 3, 0, 4}},
        {"alpha named by two packets after the colours, whose bytes add up to no alpha; the last one counts",
         PicFile(2, 1, {1, 8, 0, 0xE0, 1, 8, 0, 0x10, 0, 8, 0, 0x10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         EPixelType::kRGBA,
         {1, 2, 3, 9, 4, 5, 6, 10}},
        {"alpha named twice with red",
         PicFile(2, 1, {1, 8, 0, 0x90, 0, 8, 0, 0x10}, {1, 2, 3, 4, 5, 6}),
         EPixelType::kRGBA,
         {1, 0, 0, 5, 3, 0, 0, 6}},
        {"no pixels", PicFile(0, 5, {0, 8, 2, 0xE0}), EPixelType::kRGB, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDYBCPixMap map;
        ASSERT_EQ(Decode(c.file, map), kOk);
        EXPECT_EQ(map.GetType(), c.type);
        // The offset of the row after the last is the size of the map in bytes. For the image
        // without pixels it is 0 and the range is empty.
        EXPECT_EQ(std::vector<int>(map.GetMap(), map.GetMap() + map.GetOffset(0, map.GetHeight())), c.bytes);
    }
}

TEST(PICFileDriver, DecodesTheWidestScanlineFromTheFewestBytes) {
    CDYBCPixMap map;
    // The code 0x80 is followed by a 16-bit length, high byte first, so 0xFF 0xFF fills all 65535
    // pixels from six bytes. A check of size against file length must not refuse that.
    ASSERT_EQ(Decode(PicFile(65535, 1, {0, 8, 2, 0xE0}, {0x80, 0xFF, 0xFF, 1, 2, 3}), map), kOk);
    EXPECT_EQ(map.GetWidth(), 65535);
    std::uint8_t last[3];
    map.GetPixelBytes(65534, 0, last);
    EXPECT_THAT(last, ElementsAre(1, 2, 3));
    // The longest run with a one-byte code: 0xFF - 127 = 128 pixels.
    EXPECT_EQ(Decode(PicFile(128, 1, {0, 8, 2, 0xE0}, {0xFF, 1, 2, 3}), map), kOk);
}

TEST(PICFileDriver, RefusesABadStartBeforeTouchingTheMap) {
    const std::string good = PicFile(1, 1, {0, 8, 0, 0xE0}, {1, 2, 3});
    std::string sixteenPackets = good;
    // The packets start at offset 104, after the fixed header. The inserted ones name no channel
    // and announce a successor, so they use up the limit of 16 without needing pixel data.
    for (int i = 0; i < 15; ++i) sixteenPackets.insert(104, {1, 8, 0, 0});
    CDYBCPixMap map;
    ASSERT_EQ(Decode(sixteenPackets, map), kOk);

    // Each file has one fault that shows before any pixel is decoded. Offset 105 is the bit count
    // of the first packet. The two masks 0x88 would add up to 0x110, whose low byte looks like
    // plain alpha. In the case beyond any runs, the data is one valid run of 0x2328 = 9000 pixels,
    // enough for one scanline of 9000.
    const std::pair<const char*, std::string> cases[] = {
        {"magic", WithByteChanged(good, 3)},
        {"identifier", WithByteChanged(good, 91)},
        {"bits", WithByteChanged(good, 105)},
        {"unknown channel", PicFile(1, 1, {0, 8, 0, 0xE8}, {1, 2, 3, 4})},
        {"unknown channel in two packets, whose bytes add up to alpha",
         PicFile(1, 1, {1, 8, 0, 0x88, 0, 8, 0, 0x88}, {1, 2})},
        {"17 packets", std::string(sixteenPackets).insert(104, {1, 8, 0, 0})},
        {"size beyond plain data", PicFile(2, 1, {0, 8, 0, 0xE0}, {1, 2, 3})},
        {"size beyond any runs", PicFile(9000, 9000, {0, 8, 2, 0xE0}, {0x80, 0x23, 0x28, 1, 2, 3})},
        {"size without channels", PicFile(9000, 9000, {0, 8, 0, 0})},
    };
    for (const auto& [what, file] : cases) {
        EXPECT_EQ(Decode(file, map), kFailed) << what;
        // The map still has the width from the successful decoding above.
        EXPECT_EQ(map.GetWidth(), 1) << what;
    }
}

TEST(PICFileDriver, FailsWhenARunPassesTheWidthInAnyPacket) {
    // Three pixels are filled by 0x82, and either code asks for five more, 0x84 as a run and 0x04
    // as literals, in a row of six. Cutting the run short instead of failing would leave 0x85 3, a
    // fitting run of six, for the second packet.
    for (const std::uint8_t code : {0x84, 0x04}) {
        CDYBCPixMap map;
        const std::string file = PicFile(6, 1, {1, 8, 2, 0x80, 0, 8, 2, 0x40}, {0x82, 1, code, 0x85, 0x85, 3, 4, 5, 6});
        EXPECT_EQ(Decode(file, map), kFailed);
        EXPECT_EQ(map.GetMap(), nullptr);
    }
}

TEST(PICFileDriver, FailsOnEveryTruncation) {
    // The second file ends with a long run, so the cuts also fall inside its two-byte length and
    // its pixel.
    for (const std::string& file : {test::ReadFile(test::SourcePath("samples/lantern.pic")),
                                    PicFile(3, 1, {0, 8, 2, 0xC0}, {0, 1, 2, 0x80, 0, 2, 3, 4})}) {
        CDYBCPixMap map;
        // One map serves all the failed attempts and then the whole file, so a failure must not
        // spoil it for later use.
        for (std::size_t size = 0; size < file.size(); ++size) {
            ASSERT_EQ(Decode(file.substr(0, size), map), kFailed) << size;
        }
        EXPECT_EQ(Decode(file, map), kOk);
    }
}

TEST(PICFileDriver, ReadsFilesAndTellsWhenThereIsNone) {
    const test::ScratchFolder folder;
    CDYILPICFileDriver driver;
    CDYBCPixMap map;
    EXPECT_EQ(driver.Load(folder.Write("dir/a.pic", PicFile(1, 2, {0, 8, 0, 0x80}, {1, 2})), map), kOk);
    EXPECT_EQ(map.GetHeight(), 2);
    // The driver itself answers kFailed for a missing file, a directory and an empty file alike.
    EXPECT_EQ(driver.Load(folder.Path("missing.pic"), map), kFailed);
    EXPECT_EQ(driver.Load(folder.Path("dir"), map), kFailed);
    EXPECT_EQ(driver.ReadPIC(folder.Write("empty.pic", ""), nullptr, 0, map), kFailed);
    EXPECT_EQ(driver.LoadFromMemory(nullptr, 200, map), kCannotReadFile);

    for (const char* name : {"a.pic", "A.PIC"}) EXPECT_TRUE(driver.IsSupported(name)) << name;
    // An extension alone is not a file name, and the extension has to match to its end.
    for (const TextView name : {TextView(".pic"), TextView("a.pict"), TextView()})
        EXPECT_FALSE(driver.IsSupported(name)) << name;
}

TEST(PICFileDriver, ReadsAFileFarLargerThanOneReadAhead) {
    // Colour in literals and alpha in one long run a scanline; scanline s holds x + s, 7x + s and s, alpha 255 - s,
    // each modulo 256.
    constexpr int kWidth = 1000, kHeight = 400;
    // Just the header and the two packets; the loop appends the pixel data scanline by scanline.
    std::string file = PicFile(kWidth, kHeight, {1, 8, 0, 0xE0, 0, 8, 2, 0x10});
    for (int s = 0; s < kHeight; ++s) {
        for (int x = 0; x < kWidth; ++x)
            file += {static_cast<char>(x + s), static_cast<char>(7 * x + s), static_cast<char>(s)};
        // A long run over the whole width: 1000 is 0x03E8, written as 0x03 and 0xE8.
        file += {'\x80', static_cast<char>(kWidth >> 8), static_cast<char>(kWidth & 0xFF), static_cast<char>(255 - s)};
    }
    // 400 scanlines of 3 * 1000 + 4 bytes are 1,201,600 bytes, above the 1,048,576 required here.
    ASSERT_GT(file.size(), std::size_t{1} << 20);

    const test::ScratchFolder folder;
    CDYBCPixMap map;
    ASSERT_EQ(DYGetPICFileDriver().Load(folder.Write("large.pic", file), map), kOk);
    for (int s = 0; s < kHeight; ++s) {
        for (int x = 0; x < kWidth; x += 37) {
            int red, green, blue, alpha;
            // Scanline 0 is the bottom row of the map, hence the reversed y.
            map.GetPixel(x, kHeight - 1 - s, red, green, blue, alpha);
            ASSERT_EQ(std::vector({red, green, blue, alpha}),
                      std::vector({(x + s) & 0xFF, (7 * x + s) & 0xFF, s & 0xFF, (255 - s) & 0xFF}))
                << x << ", scanline " << s;
        }
    }
    // Removes the alpha value of the very last run, so the failure shows after all other data has
    // been read.
    file.pop_back();
    EXPECT_EQ(DYGetPICFileDriver().Load(folder.Write("cut.pic", file), map), kFailed);
}

TEST(PICFileDriver, OffersItsPartsToOtherDecoders) {
    // The code 0x81 repeats the pixel (1, 2) twice, and 0 announces one literal pixel, (3, 4).
    // Each byte of a pixel goes to a row of its own. Decoding stops at three pixels and leaves 5,
    // 6 and 7 in the stream.
    const std::uint8_t data[] = {0x81, 1, 2, 0, 3, 4, 5, 6, 7};
    CDYILStream stream(data, sizeof data);
    std::uint8_t first[3], second[3], rest[4] = {};
    std::uint8_t* const rows[] = {first, second};
    ASSERT_TRUE(DYPICReadMixedRunLength(stream, 3, 2, rows));
    EXPECT_THAT(first, ElementsAre(1, 1, 3));
    EXPECT_THAT(second, ElementsAre(2, 2, 4));
    // The result counts whole items of two bytes, so it is 1, although the odd byte 7 is copied as
    // well.
    EXPECT_EQ(stream.Read(rest, 2, 2), 1U);
    EXPECT_THAT(rest, ElementsAre(5, 6, 7, 0));

    // Reversing the bytes of 0x0000C03F gives 0x3FC00000, which is 1.5 as a float.
    EXPECT_EQ(DYSwapFloat(std::bit_cast<float>(0x0000C03F)), 1.5F);
}

}  // namespace
}  // namespace lanthorn
