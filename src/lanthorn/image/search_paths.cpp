/*
 * Finds image files in a list of directories, either by name or by wildcard. A name search stops
 * at the first directory that has a readable file; a pattern search gathers the matches of every
 * directory, in list order. Backslashes become slashes before the file system is asked.
 */
#include "lanthorn/image/search_paths.h"

#include <algorithm>
#include <filesystem>

#include <fnmatch.h>

#include "lanthorn/base/file.h"
#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

std::string WithSlashes(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

bool IsDirectory(const std::string& path) {
    // The overload with an error code gives false for a missing path instead of throwing.
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

/// Patterns follow Windows, where a bracket is an ordinary character and "*.*" needs no dot.
std::string ToShellPattern(std::string_view pattern) {
    if (pattern == "*.*") return "*";
    std::string translated;
    for (const char c : pattern) {
        // The backslash makes `fnmatch` take the bracket literally: "a[1].pic" becomes
        // "a\[1].pic". A closing bracket needs none, as no set was opened.
        if (c == '[') translated += '\\';
        translated += c;
    }
    return translated;
}

std::vector<std::string> ListMatches(const std::string& pathPattern) {
    // Only what follows the last "/" is a pattern; wildcards in the directory part are taken
    // literally.
    const std::string directory = pathPattern.substr(0, pathPattern.rfind('/') + 1);
    const std::string pattern = ToShellPattern(pathPattern.substr(directory.size()));
    std::vector<std::string> paths;
    std::error_code error;
    // A directory that cannot be opened gives the end iterator, and so no matches. An error on the
    // way ends the listing with what was found so far.
    for (std::filesystem::directory_iterator entry(directory, error), end; entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) paths.push_back(directory + name);
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable. It
    // compares bytes, which puts "B" before "a".
    std::ranges::sort(paths);
    return paths;
}

}  // namespace

int CDYILSearchPaths::AddPath(TextView directory) {
    m_directories.emplace_back(directory);
    return kOk;
}

int CDYILSearchPaths::Clear() {
    m_directories.clear();
    return kOk;
}

int CDYILSearchPaths::FindFile(TextView name, CDYBCString& found) const {
    for (const std::string& directory : m_directories) {
        if (FindReadableFile(Join(directory, name), found) == kOk) return kOk;
    }
    return kCannotReadFile;
}

int CDYILSearchPaths::FindFiles(TextView pattern, std::vector<CDYBCString>& found) const {
    for (const std::string& path : FindEntries(pattern)) found.emplace_back(path);
    return kOk;
}

int CDYILSearchPaths::FindDirectories(TextView pattern, std::vector<CDYBCString>& found) const {
    for (const std::string& path : FindEntries(pattern)) {
        if (IsDirectory(path)) found.emplace_back(path);
    }
    return kOk;
}

std::vector<std::string> CDYILSearchPaths::FindEntries(TextView pattern) const {
    std::vector<std::string> paths;
    for (const std::string& directory : m_directories) {
        // Sorted within one directory only, so the order of the list comes first. A directory
        // added twice gives its matches twice.
        std::ranges::move(ListMatches(WithSlashes(Join(directory, "/", pattern))), std::back_inserter(paths));
    }
    return paths;
}

CDYILSearchPaths& DYGetImageSearchPaths() {
    static CDYILSearchPaths paths;
    return paths;
}

int FindReadableFile(TextView path, CDYBCString& found) {
    const std::string candidate = WithSlashes(std::string(path));
    // Directories are ruled out first, because on some systems opening one for reading succeeds.
    if (IsDirectory(candidate) || !DYFile(candidate, EOpenMode::kReadBinary)) return kCannotReadFile;
    return found.SetText(candidate);
}

}  // namespace lanthorn
