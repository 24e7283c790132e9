/*
 * Reads a text file in blocks and converts the numbers of its complete lines into one array. The
 * returned closure does both the reading and the converting each time it runs.
 */
#include "bare_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

namespace lanthorn::bench {
namespace {

constexpr std::size_t kBlockSize = 128 * 1024;

void ScanLines(const char* at, const char* end, std::vector<float>& numbers) {
    while (at != end) {
        if ((*at >= '0' && *at <= '9') || *at == '-') {
            float number = 0;
            // A lone minus converts nothing, so the step of at least one character keeps the loop
            // moving.
            at = std::max(at + 1, fast_float::from_chars(at, end, number).ptr);
            numbers.push_back(number);
        } else {
            ++at;
        }
    }
}

void BareScan(const std::string& path) {
    std::vector<float> numbers;
    numbers.reserve(std::filesystem::file_size(path) / 2);
    std::vector<char> block(kBlockSize);
    std::ifstream file(path, std::ios::binary);

    // An unfinished line moves to the front of the block.
    std::size_t kept = 0;
    while (file.read(block.data() + kept, static_cast<std::streamsize>(kBlockSize - kept)).gcount() > 0) {
        const std::string_view text(block.data(), kept + file.gcount());
        // Without a newline, npos + 1 wraps to 0 and all of the text is kept. For "1 2\n3 " the
        // scan covers 4 characters and 2 are kept.
        const std::size_t whole = text.rfind('\n') + 1;
        ScanLines(text.data(), text.data() + whole, numbers);
        kept = text.size() - whole;
        std::copy(text.begin() + whole, text.end(), block.begin());
    }
    benchmark::DoNotOptimize(numbers.data());
}

}  // namespace

Work PrepareBareScan(const std::string& path) {
    return [path] { BareScan(path); };
}

}  // namespace lanthorn::bench
