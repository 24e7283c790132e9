#pragma once

#include "host/content/component.h"
#include "host/content/texture_content.h"

namespace LT4XNA {

/// Imports a PIC image as a two-dimensional texture with one bitmap of RGB or RGBA colours from 0 to 1.
/// The file's first scanline is the bitmap's last row.
class ImageImporter final : public host::ContentImporter<host::TextureContent> {
public:
    /// Throws `host::ContentError` when the file cannot be read.
    std::unique_ptr<host::TextureContent> Import(const std::string& filename, host::BuildContext& context) override;
};

}  // namespace LT4XNA
