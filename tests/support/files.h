// Files for tests: fixtures in the source tree, and scratch files that vanish again.
#pragma once

#include <string>
#include <string_view>

namespace lanthorn::test {

/// The path of a file of the source tree, given relative to its root.
std::string SourcePath(std::string_view relative);
/// The path of a fixture below tests/data.
std::string DataPath(std::string_view relative);

/// All bytes of the file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

/// A new, empty folder that is deleted with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    std::string Path(std::string_view name) const;
    /// Creates the file, with the folders on its way, and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};

}  // namespace lanthorn::test
