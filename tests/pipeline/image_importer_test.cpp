/*
 * Writes small picture files to a scratch folder, imports them through ImageImporter and compares
 * single pixels of the resulting bitmap. ImportBitmap is the common path of the tests, and PixelOf
 * turns a pixel into a vector that can be compared whole.
 */
#include "lanthorn/pipeline/image_importer.h"

#include "support/content.h"
#include "support/files.h"
#include "support/pic_file.h"

namespace LT4XNA {
namespace {

using namespace lanthorn::test;

// The byte E9 in the file name is not valid UTF-8 before a dot, so every import here also has to
// cope with such a path.
std::unique_ptr<host::BitmapContent> ImportBitmap(const std::string& bytes) {
    const ScratchFolder folder;
    host::BuildContext context;
    const auto texture = ImageImporter().Import(folder.Write("caf\xE9.pic", bytes), context);
    // Moved out, so that the bitmap outlives the texture; at throws if there is no face or no
    // image.
    return std::move(texture->Faces.at(0).at(0));
}

std::vector<float> PixelOf(const host::BitmapContent& bitmap, int x, int y) {
    const auto pixel = bitmap.GetPixel(x, y);
    return {pixel.begin(), pixel.end()};
}

TEST(ImageImporter, DividesRGBBytesBy255) {
    const auto bitmap = ImportBitmap(PicFile(3, 2, {0, 8, 2, 0xE0}, {0x81, 0, 0, 51, 0, 255, 128, 0, 0x82, 0, 255, 0}));
    EXPECT_EQ(std::pair(bitmap->Width(), bitmap->Height()), std::pair(3, 2));
    EXPECT_EQ(PixelOf(*bitmap, 2, 0), std::vector<float>({0, 1, 0}));
    // The comparison is exact: 51 / 255 must give the very float 0.2F.
    EXPECT_EQ(PixelOf(*bitmap, 1, 1), std::vector<float>({0, 0, 0.2F}));
    EXPECT_EQ(PixelOf(*bitmap, 2, 1), std::vector<float>({1, 128 / 255.0F, 0}));
}

TEST(ImageImporter, KeepsTheAlphaOfTheSample) {
    const auto bitmap = ImportBitmap(ReadFile(SourcePath("samples/lantern.pic")));
    EXPECT_THAT(PixelOf(*bitmap, 7, 7), HasComponents({1, 1, 224 / 255.0F, 1}));
    // The fourth component; at would throw if the bitmap had only three.
    EXPECT_EQ(PixelOf(*bitmap, 0, 0).at(3), 0);
}

TEST(ImageImporter, RaisesTheHostsErrorForADamagedImage) {
    EXPECT_THAT([] { ImportBitmap(PicFile(2, 1, {0, 8, 2, 0x80}, {0x82, 1})); }, ThrowsContentError("damaged"));
}

}  // namespace
}  // namespace LT4XNA
