// Textures and the bitmaps that they are made of.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "host/content/content_item.h"

namespace host {

/// A rectangle of float colours, whatever the type of its pixels.
class BitmapContent : public ContentItem {
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    virtual int ComponentCount() const = 0;
    /// Red, green, blue and, with four components, alpha.
    virtual std::span<const float> GetPixel(int x, int y) const = 0;

protected:
    BitmapContent(int width, int height) : m_width(width), m_height(height) {}

    std::size_t IndexOf(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

private:
    int m_width;
    int m_height;
};

/// `Color` is `Vector3` or `Vector4`. Coordinates are not checked.
template <typename Color>
class PixelBitmapContent final : public BitmapContent {
public:
    PixelBitmapContent(int width, int height) : BitmapContent(width, height), m_pixels(IndexOf(0, height)) {}

    int ComponentCount() const override { return std::tuple_size_v<Color>; }
    std::span<const float> GetPixel(int x, int y) const override { return m_pixels[IndexOf(x, y)]; }
    void SetPixel(int x, int y, const Color& value) { m_pixels[IndexOf(x, y)] = value; }

private:
    std::vector<Color> m_pixels;
};

/// The largest bitmap comes first.
using MipmapChain = std::vector<std::unique_ptr<BitmapContent>>;

struct TextureContent : ContentItem {
    std::vector<MipmapChain> Faces;
};

struct Texture2DContent : TextureContent {
    Texture2DContent() { Faces.resize(1); }
};

}  // namespace host
