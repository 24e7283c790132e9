/*
 * Imports a PIC file as a 2D texture with floating-point colours. The file is first read into a
 * pixel map, where any failure becomes a `ContentError`, and the map's bytes are then converted
 * one by one into a bitmap.
 */
#include "lanthorn/pipeline/image_importer.h"

#include "lanthorn/base/status.h"
#include "lanthorn/image/pic_file_driver.h"
#include "lanthorn/image/pix_map.h"
#include "lanthorn/pipeline/host_text.h"

namespace LT4XNA {
namespace {

using namespace lanthorn;

// Computed at compile time, so each component costs one lookup: 0 gives 0, 51 gives 0.2 and 255
// gives exactly 1.
constexpr std::array<float, 256> kFractionOfByte = [] {
    std::array<float, 256> fractions{};
    for (int byte = 0; byte < 256; ++byte) fractions[byte] = static_cast<float>(byte / 255.0);
    return fractions;
}();

/// The map has a byte for each component of the colour.
template <typename Color>
std::unique_ptr<host::BitmapContent> ConvertBitmap(const CDYBCPixMap& map) {
    auto bitmap = std::make_unique<host::PixelBitmapContent<Color>>(map.GetWidth(), map.GetHeight());
    // One pointer runs through the whole map, as its rows have no padding. `Color` must have as
    // many components as a pixel has bytes, or the pointer falls out of step.
    const std::uint8_t* next = map.GetMap();
    for (int y = 0; y < map.GetHeight(); ++y) {
        for (int x = 0; x < map.GetWidth(); ++x) {
            Color color;
            for (float& component : color) component = kFractionOfByte[*next++];
            bitmap->SetPixel(x, y, color);
        }
    }
    return bitmap;
}

void LoadImage(const std::string& filename, CDYBCPixMap& map) {
    CDYBCString path;
    String2CDYBCString(filename, path);
    // `Load` has one status for both failures.
    const int status = CDYILPICFileDriver().ReadPIC(path, nullptr, 0, map);
    if (status == kCannotReadFile) throw host::ContentError("the file does not exist or cannot be read");
    if (status != kOk) {
        throw host::ContentError("the file is damaged, too large, or not a PIC image of 8 bits a channel");
    }
}

}  // namespace

std::unique_ptr<host::TextureContent> ImageImporter::Import(const std::string& filename, host::BuildContext&) {
    CDYBCPixMap map;
    LoadImage(filename, map);
    auto texture = std::make_unique<host::Texture2DContent>();
    // `ConvertBitmap` returns the base type so that both branches have the same one. RGBA maps get
    // four components, other maps three.
    texture->Faces.front().push_back(map.GetType() == EPixelType::kRGBA ? ConvertBitmap<host::Vector4>(map)
                                                                        : ConvertBitmap<host::Vector3>(map));
    return texture;
}

}  // namespace LT4XNA
