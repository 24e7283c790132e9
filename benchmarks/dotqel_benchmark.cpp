// dotQEL files to and from template trees.
#include <fstream>
#include <memory>
#include <vector>

#include <zlib.h>

#include "dotqel_inputs.h"
#include "harness.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/filters/length_field.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn::bench {
namespace {

std::unique_ptr<CQELParser> Load(const std::string& path) {
    auto parser = std::make_unique<CQELParser>();
    Require(parser->Open(path) == kOk && parser->Read() == kOk && parser->GetError() == kOk, "the file loads");
    return parser;
}

Work Reading(const std::string& path) {
    return [path] { Load(path); };
}

Work WritingText() {
    const std::shared_ptr<CQELParser> parser = Load(BigGridText());
    parser->SetIOMode(EIOMode::kWrite);
    return [parser] {
        Require(parser->Open(ScratchPath("written.qel")) == kOk && parser->Write() == kOk && parser->Close() == kOk,
                "the file is written");
    };
}

/// Zlib's share in reading a binary file.
void InflateBlocks(const std::string& path) {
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
    while (uLongf length = readLength()) {
        raw.resize(length);
        packed.resize(readLength());
        file.read(reinterpret_cast<char*>(packed.data()), std::ssize(packed));
        Require(uncompress(raw.data(), &length, packed.data(), packed.size()) == Z_OK, "a block inflates");
    }
}

/// Two sizes of one input, of which the larger should take ten times as long.
void AddScaling(const std::string& what, const char* before, const char* repeated, int count, const char* after) {
    for (const int size : {count, 10 * count}) {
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
    AddCase("dotQEL/write text", WritingText);
    AddScaling("templates", "DY_Model m { ", "DY_Ambience a { 1, 2, 3, }\n", 20'000, "}");
    AddScaling("long token", "DY_Instance { \"", "0123456789", 500'000, "\" }");
    AddScaling("raw body", "Unknown { ", "a { 1, } \n", 500'000, "}");
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
