#pragma once

#include <filesystem>
#include <fstream>

namespace host {

/// A file that appears whole or not at all: it is written under another name, and `Commit` moves it into place.
/// A device, a pipe or a link must not be replaced, and is written directly. Failures throw `ContentError`.
class OutputFile {
public:
    explicit OutputFile(const std::filesystem::path& path);
    ~OutputFile();

    std::ostream& Stream() { return m_stream; }
    void Commit();

private:
    [[noreturn]] void Fail() const;

    std::filesystem::path m_path;
    /// Empty when there is none to move or remove.
    std::filesystem::path m_draft;
    std::ofstream m_stream;
};

}  // namespace host
