// Where image files are looked for. Both "/" and "\" separate; the paths that are found have "/", so that they open.
#pragma once

#include <string>
#include <vector>

#include "lanthorn/base/string.h"

namespace lanthorn {

/// A list of directories, searched in order.
class CDYILSearchPaths {
public:
    int AddPath(TextView directory);
    int Clear();

    /// No separator is put between a directory and the name, so directories must end with one. 148 when not found.
    int FindFile(TextView name, CDYBCString& found) const;
    /// Append the path of each entry that matches, by name within a directory. Here a separator is put in.
    /// The pattern may hold "*" and "?", and matches in any case.
    int FindFiles(TextView pattern, std::vector<CDYBCString>& found) const;
    int FindDirectories(TextView pattern, std::vector<CDYBCString>& found) const;

private:
    std::vector<std::string> FindEntries(TextView pattern) const;

    std::vector<std::string> m_directories;
};

/// The process-wide list that `DYPixMapLoad` uses. It is not guarded against threads.
CDYILSearchPaths& DYGetImageSearchPaths();

/// 148, leaving `found` alone, unless the path names a file that can be opened for reading.
int FindReadableFile(TextView path, CDYBCString& found);

}  // namespace lanthorn
