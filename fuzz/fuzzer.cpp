#include "fuzzer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lanthorn/base/trace.h"

namespace lanthorn::fuzz {
namespace {

struct InputFolder {
    InputFolder() { Require(mkdtemp(path.data()), "a scratch folder can be made"); }
    ~InputFolder() { std::filesystem::remove_all(path); }

    std::string path = std::filesystem::temp_directory_path() / "lanthorn-fuzz-XXXXXX";
};

}  // namespace

std::string WriteInput(std::string_view bytes, std::string_view extension) {
    static const InputFolder folder;
    std::string path = Join(folder.path, "/input", extension);
    // Some file systems write a file out to the disk when it is truncated and filled again.
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void Require(bool holds, const char* claim) {
    if (holds) return;
    std::fprintf(stderr, "It does not hold that %s.\n", claim);
    std::abort();
}

}  // namespace lanthorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const int silenced = lanthorn::DYTraceSetLogFile("/dev/null");
    lanthorn::fuzz::RunInput({reinterpret_cast<const char*>(data), size});
    return 0;
}
