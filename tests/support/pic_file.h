// Hand-made PIC files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace lanthorn::test {

/// A header and then the given bytes: packets of (chained, bits, type, channels), followed by the scanlines.
inline std::string PicFile(int width, int height, std::initializer_list<std::uint8_t> packets,
                           std::initializer_list<std::uint8_t> scanlines = {}) {
    std::string file = "\x53\x80\xF6\x34";
    file.resize(88);
    file += "PICT";
    for (const int side : {width, height}) file += {static_cast<char>(side >> 8), static_cast<char>(side)};
    file.resize(104);
    file.append(packets.begin(), packets.end());
    return file.append(scanlines.begin(), scanlines.end());
}

}  // namespace lanthorn::test
