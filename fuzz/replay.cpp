// Stands in for libFuzzer's main program: runs the target once on each file that is named.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <vector>

#include "fuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    lanthorn::fuzz::Require(argc > 1, "there are cases to replay");
    for (const char* path : std::span(argv + 1, argv + argc)) {
        std::cout << path << std::endl;
        std::ifstream file(path, std::ios::binary);
        lanthorn::fuzz::Require(file.is_open(), "the case can be opened");
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}
