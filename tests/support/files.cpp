/*
 * Builds paths into the source tree, reads whole files, and manages a temporary folder that
 * ScratchFolder creates, fills through Write and removes again.
 */
#include "support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "lanthorn/base/text_view.h"

namespace lanthorn::test {

namespace fs = std::filesystem;

std::string SourcePath(std::string_view relative) {
    return Join(LANTHORN_SOURCE_DIR, "/", relative);
}

std::string DataPath(std::string_view relative) {
    return SourcePath(Join("tests/data/", relative));
}

std::string ReadFile(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

ScratchFolder::ScratchFolder() : m_path(fs::temp_directory_path() / "lanthorn-XXXXXX") {
    // mkdtemp replaces the six X in place, so m_path holds the real name afterwards.
    if (!mkdtemp(m_path.data())) throw std::runtime_error("cannot create " + m_path);
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::Path(std::string_view name) const {
    return Join(m_path, "/", name);
}

std::string ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
    std::string path = Path(name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace lanthorn::test
