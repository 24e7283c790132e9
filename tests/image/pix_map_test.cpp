/*
 * Checks the pixel map on its own: creation, access by pixel, index and palette, expansion of a
 * palette, and scaling to powers of two. A map is either RGB, with its colours in the pixels, or
 * indexed, with a palette beside them, and operations meant for the other type return a status
 * instead of acting. Expected bytes are read straight from the map's memory, so the layout of rows
 * and channels is part of what is fixed here.
 */
#include "lanthorn/image/pix_map.h"

#include <numeric>

#include <gmock/gmock.h>

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

using testing::ElementsAre;

constexpr CDYBCPixMap::Bits kRGB = {8, 8, 8, 0, 0};
// Four bits of index make a palette of 16 entries, with indexes from 0 to 15.
constexpr CDYBCPixMap::Bits kSixteenColors = {8, 8, 8, 8, 4};

std::vector<int> BytesOf(const CDYBCPixMap& map) {
    return {map.GetMap(), map.GetMap() + map.GetOffset(0, map.GetHeight())};
}

std::array<int, 4> PixelOf(const CDYBCPixMap& map, int x, int y) {
    std::array<int, 4> color{};
    EXPECT_EQ(map.GetPixel(x, y, color[0], color[1], color[2], color[3]), kOk);
    return color;
}

TEST(PixMap, StoresRowsOfRGBPixelsWhichReadAsOpaque) {
    CDYBCPixMap map;
    ASSERT_EQ(map.CreateMap(3, 2, EPixelType::kRGB, kRGB), kOk);
    const std::uint8_t bytes[] = {7, 8, 9};
    map.SetPixelBytes(2, 1, bytes);
    // A colour value keeps its low eight bits, so 259 is stored as 3. The alpha of 4 has no place
    // in this map, and reading gives 255.
    map.SetPixel(0, 1, 1, 2, 259, 4);

    EXPECT_THAT(BytesOf(map), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 7, 8, 9));
    EXPECT_THAT(PixelOf(map, 2, 1), ElementsAre(7, 8, 9, 255));
    // 3 * 2 pixels of three bytes, with no padding between rows.
    EXPECT_EQ(map.GetUsedMemory(), 18U);
}

TEST(PixMap, IsEmptyAfterARefusedCreation) {
    // Several cases fool a check of the product alone: -2 * -2 is a positive 4, and 65536 * 65536
    // is 0 in 32 bits. The last has a negative bit count.
    const struct {
        int width, height;
        EPixelType type;
        CDYBCPixMap::Bits bits;
        int status;
    } cases[] = {
        {2, 2, EPixelType::kIndexed, {8, 8, 8, 0, 9}, kWrongType},
        {2, 2, static_cast<EPixelType>(3), kRGB, kWrongType},
        {-2, -2, EPixelType::kRGB, kRGB, kFailed},
        {65536, 65536, EPixelType::kRGB, kRGB, kFailed},
        {2, 2, EPixelType::kRGB, {8, -16, 0, 0, 0}, kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CDYBCPixMap map;
        // Starts from a valid indexed map, so the checks show that a refusal discards the old
        // content and resets the type.
        map.CreateMap(1, 1, EPixelType::kIndexed, kSixteenColors);
        EXPECT_EQ(map.CreateMap(c.width, c.height, c.type, c.bits), c.status);
        EXPECT_EQ(map.GetMap(), nullptr);
        EXPECT_EQ(map.GetWidth() + map.GetHeight(), 0);
        EXPECT_EQ(map.GetType(), EPixelType::kRGB);
    }
}

TEST(PixMap, LooksIndexedPixelsUpOnceAndExpandsThem) {
    CDYBCPixMap map;
    ASSERT_EQ(map.CreateMap(2, 1, EPixelType::kIndexed, kSixteenColors), kOk);
    const std::uint8_t entry[] = {1, 2, 3, 4};
    map.SetPaletteEntry(15, entry);
    map.SetPaletteColor(3, 10, 20, 30, 40);
    map.SetIndex(0, 0, 3);
    map.SetIndex(1, 0, 15);

    EXPECT_THAT(PixelOf(map, 0, 0), ElementsAre(10, 20, 30, 40));
    std::uint8_t bytes[4] = {};
    map.GetPixelBytes(1, 0, bytes);
    EXPECT_THAT(bytes, ElementsAre(1, 2, 3, 4));
    map.GetPaletteEntry(3, bytes);
    EXPECT_THAT(bytes, ElementsAre(10, 20, 30, 40));

    // Source and target are the same map, so the indexes must not be overwritten before they have
    // been looked up. The alpha of the palette is dropped.
    EXPECT_EQ(map.ExpandPalette(map), kOk);
    EXPECT_EQ(map.GetType(), EPixelType::kRGB);
    EXPECT_THAT(BytesOf(map), ElementsAre(10, 20, 30, 1, 2, 3));
}

TEST(PixMap, RefusesOperationsOfAnotherTypeAndIndexesBeyondThePalette) {
    CDYBCPixMap indexed, rgb;
    indexed.CreateMap(1, 1, EPixelType::kIndexed, kSixteenColors);
    rgb.CreateMap(1, 1, EPixelType::kRGB, kRGB);
    int index = -1;

    EXPECT_EQ(indexed.SetPixel(0, 0, 1, 1, 1, 1), kWrongType);
    EXPECT_EQ(indexed.SetIndex(0, 0, 16), kBadPaletteIndex);
    EXPECT_EQ(indexed.SetPaletteColor(-1, 1, 1, 1, 1), kBadPaletteIndex);
    EXPECT_EQ(rgb.SetIndex(0, 0, 0), kWrongType);
    EXPECT_EQ(rgb.GetIndex(0, 0, index), kWrongType);
    // The argument is the target. An RGB source is refused, and the target is still indexed
    // afterwards.
    EXPECT_EQ(rgb.ExpandPalette(indexed), kFailed);
    EXPECT_EQ(indexed.GetIndex(0, 0, index), kOk);
    EXPECT_EQ(index, 0);

    *indexed.GetMap() = 255;
    // An index beyond the palette, written past the checks of SetIndex, reads as zero in all four
    // channels.
    EXPECT_THAT(PixelOf(indexed, 0, 0), ElementsAre(0, 0, 0, 0));
}

TEST(PixMap, ChoosesThePowersOfTwoByMode) {
    // Mode 0 goes down, 1 goes up and 2 takes the nearest. If both sides are powers already, mode
    // 0 keeps them, as with 256 x 256; otherwise each side goes strictly below, so 256 x 200
    // becomes 128 x 128. In mode 2 a tie goes up: 6 lies between 4 and 8 and becomes 8. Mode 1
    // makes 2 x 2 of a single pixel, and an empty map stays empty.
    const struct {
        int width, height, mode, scaledWidth, scaledHeight;
    } cases[] = {{300, 200, 0, 256, 128}, {300, 200, 2, 256, 256}, {300, 200, 1, 512, 256}, {256, 256, 0, 256, 256},
                 {256, 200, 0, 128, 128}, {6, 5, 2, 8, 4},         {1, 1, 1, 2, 2},         {0, 0, 1, 0, 0}};
    for (const auto& c : cases) {
        CDYBCPixMap map;
        map.CreateMap(c.width, c.height, EPixelType::kRGB, kRGB);
        EXPECT_EQ(map.ScaleToPowerOfTwo(c.mode), kOk);
        EXPECT_EQ(std::pair(map.GetWidth(), map.GetHeight()), std::pair(c.scaledWidth, c.scaledHeight)) << &c - cases;
    }
}

TEST(PixMap, ScalesToTheNeighbourBelow) {
    CDYBCPixMap map;
    map.CreateMap(3, 2, EPixelType::kRGB, {8, 8, 0, 0, 0});
    std::iota(map.GetMap(), map.GetMap() + 12, 0);
    map.ScaleToPowerOfTwo(CDYBCPixMap::kScaleUp);
    // Two bytes a pixel, and the width goes from 3 to 4. Column x takes source column x * 3 / 4
    // rounded down: 0, 0, 1, 2. The first pixel of each row is therefore doubled.
    EXPECT_THAT(BytesOf(map), ElementsAre(0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 6, 7, 8, 9, 10, 11));
}

}  // namespace
}  // namespace lanthorn
