// dotQEL files to and from template trees.
#include <fstream>
#include <vector>

#include <zlib.h>

#include "dotqel_inputs.h"
#include "harness.h"
#include "lanthorn/base/text_view.h"
#include "lanthorn/fileio/filters/length_field.h"
#include "parser_work.h"

namespace lanthorn::bench {
namespace {

/// Zlib's share in reading a binary file.
void InflateBlocks(const std::string& path) {
    // The length of the header that WriteCompressed puts first: 16 characters and two newlines.
    constexpr int kHeaderLength = 18;
    std::ifstream file(path, std::ios::binary);
    file.ignore(kHeaderLength);
    const auto readLength = [&] {
        LengthField field{};
        file.read(reinterpret_cast<char*>(field.data()), field.size());
        return DecodeLength(field);
    };
    std::vector<Bytef> raw;
    std::vector<Bytef> packed;
    // A block has its inflated length, its packed length and then the packed bytes, so the order
    // of the two length reads matters. An inflated length of 0 ends the loop.
    while (uLongf length = readLength()) {
        raw.resize(length);
        packed.resize(readLength());
        file.read(reinterpret_cast<char*>(packed.data()), std::ssize(packed));
        // On entry the length tells uncompress how much room there is, and on return how many
        // bytes it produced.
        Require(uncompress(raw.data(), &length, packed.data(), packed.size()) == Z_OK, "a block inflates");
    }
}

/// Two sizes of one input, of which the larger should take ten times as long.
void AddScaling(const std::string& what, const char* before, const char* repeated, int count, const char* after) {
    for (const int size : {count, 10 * count}) {
        // The lambda copies the text pointers and runs later, so callers must pass strings that
        // live on, as literals do.
        AddCase(Join("dotQEL/read ", what, "/", std::to_string(size)),
                [=] { return Reading(RepeatedText(what, before, repeated, size, after)); });
    }
}

[[maybe_unused]] const bool kAdded = [] {
    AddCase(
        "dotQEL/read text", [] { return Reading(BigGridText()); }, EPeakMemory::kMeasure);
    AddCase(
        "dotQEL/read binary", [] { return Reading(BigGridBinary()); }, EPeakMemory::kMeasure);
    AddCase("dotQEL/inflate alone", [] { return [path = BigGridBinary()] { InflateBlocks(path); }; });
    AddCase("dotQEL/write text", [] { return Writing(BigGridText(), "written.qel"); });
    AddScaling("templates", "DY_Model m { ", "DY_Ambience a { 1, 2, 3, }\n", 20'000, "}");
    // 500'000 times ten digits make one token of 5'000'000 characters, and the larger case makes
    // one of 50'000'000.
    AddScaling("long token", "DY_Instance { \"", "0123456789", 500'000, "\" }");
    AddScaling("raw body", "Unknown { ", "a { 1, } \n", 500'000, "}");
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
