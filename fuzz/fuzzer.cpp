/*
 * Hands each fuzz input to the target's RunInput, and gives targets scratch files, a splice for
 * crossovers and a check that aborts. The scratch files share one folder per process, which the
 * first WriteInput creates and a normal exit removes.
 */
#include "fuzzer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lanthorn/base/trace.h"

namespace lanthorn::fuzz {
namespace {

struct InputFolder {
    // mkdtemp writes the final name over the X's in `path`, which is initialized before this body
    // runs.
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
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::size_t Splice(std::string_view text, std::string_view mark, std::size_t random, std::string_view piece,
                   std::span<char> out) {
    std::string mixed(text);
    // Without a mark behind the random place, find gives npos and min turns it into the end, so
    // the piece is appended. The + 1 keeps the modulus from being 0 for an empty text.
    mixed.insert(std::min(text.find(mark, random % (text.size() + 1)), text.size()), piece);
    return mixed.size() <= out.size() ? mixed.copy(out.data(), out.size()) : 0;
}

void Require(bool holds, const char* claim) {
    if (holds) return;
    std::fprintf(stderr, "It does not hold that %s.\n", claim);
    // abort runs no static destructors, so the scratch folder stays behind after a failed claim.
    std::abort();
}

}  // namespace lanthorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const int silenced = lanthorn::DYTraceSetLogFile("/dev/null");
    lanthorn::fuzz::RunInput({reinterpret_cast<const char*>(data), size});
    return 0;
}
