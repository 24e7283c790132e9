// A large RGBA image into its pixel map, beside its own yardstick: a plain copy of the pixels into fresh memory.
#include <fstream>
#include <iterator>
#include <ostream>

#include <benchmark/benchmark.h>

#include "harness.h"
#include "inputs.h"
#include "lanthorn/base/status.h"
#include "lanthorn/image/pic_file_driver.h"
#include "lanthorn/image/pix_map.h"

namespace lanthorn::bench {
namespace {

constexpr int kSide = 4096;
constexpr std::size_t kPixelBytes = std::size_t{4} * kSide * kSide;

/// Colour in one packet and alpha in another. With runs, eight literal pixels and a run of eight take turns.
void WriteImage(std::ostream& out, bool withRuns) {
    const char type = withRuns ? 2 : 0;
    out << "\x53\x80\xF6\x34" << std::string(84, '\0') << "PICT" << std::string{kSide >> 8, 0, kSide >> 8, 0}
        << std::string(8, '\0') << std::string{1, 8, type, '\xE0', 0, 8, type, '\x10'};
    std::string scanline;
    for (const int channels : {3, 1}) {
        for (int x = 0; x < kSide; x += 16) {
            const char shade = static_cast<char>(x / 16);
            scanline += withRuns ? Join("\x07", std::string(8 * channels, shade), "\x87", std::string(channels, shade))
                                 : std::string(16 * channels, shade);
        }
    }
    for (int y = 0; y < kSide; ++y) out << scanline;
}

Work Loading(const std::string& name, bool withRuns) {
    return [path = GeneratedFile(name, [=](std::ostream& out) { WriteImage(out, withRuns); })] {
        CDYBCPixMap map;
        Require(DYGetPICFileDriver().Load(path, map) == kOk && map.GetOffset(0, kSide) == kPixelBytes,
                "the image loads");
    };
}

/// The same without the file: the bytes are in memory already, as the yardstick's pixels are.
Work Decoding(const std::string& name, bool withRuns) {
    std::ifstream file(GeneratedFile(name, [=](std::ostream& out) { WriteImage(out, withRuns); }), std::ios::binary);
    return [bytes = std::string(std::istreambuf_iterator<char>(file), {})] {
        CDYBCPixMap map;
        Require(DYGetPICFileDriver().LoadFromMemory(bytes.data(), bytes.size(), map) == kOk &&
                    map.GetOffset(0, kSide) == kPixelBytes,
                "the image decodes");
    };
}

Work Copying() {
    return [pixels = std::string(kPixelBytes, 'x')] {
        std::string copy = pixels;
        benchmark::DoNotOptimize(copy.data());
    };
}

[[maybe_unused]] const bool kAdded = [] {
    AddCase("PIC/plain copy", Copying);
    AddCase("PIC/load uncompressed", [] { return Loading("plain.pic", false); });
    AddCase("PIC/load run-length", [] { return Loading("runs.pic", true); });
    AddCase("PIC/decode uncompressed", [] { return Decoding("plain.pic", false); });
    AddCase("PIC/decode run-length", [] { return Decoding("runs.pic", true); });
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
