#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lanthorn/fileio/parser/parser.h"
#include "support/files.h"

namespace lanthorn::test {

/// A parser with a scratch folder for its files, which keeps its messages as "<level>: <text>".
class RecordingParser : public CQELParser {
public:
    RecordingParser();

    /// Opens a 6.0 text file with that body for reading, and forgets the messages so far.
    void OpenBody(std::string_view body);
    /// The status of reading such a file.
    int ReadBody(std::string_view body);
    /// Opens the file, writes the tree and closes. Returns the first failure.
    int Save(const std::string& path);
    /// What the function puts into a text file.
    std::string OutputOf(const std::function<void()>& write);
    /// The tree as a text file has it, without the header.
    std::string WrittenBody();

    /// The file name as messages show it.
    std::string PaddedName() const;

    ScratchFolder folder;
    std::vector<std::string> messages;
};

}  // namespace lanthorn::test
