/*
 * Resolves file references purely as text, without asking the file system whether anything exists.
 * `ResolveAgainstFile` cuts a path down to its folder, lets `GoUp` take off a step for each
 * leading "..", and appends the rest. In between, the folder stays empty or ends with a separator,
 * which `GoUp` depends on.
 */
#include "lanthorn/pipeline/asset_path.h"

#include <algorithm>

namespace LT4XNA {
namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr std::string_view kNetworkPrefix = "\\\\";
constexpr std::string_view kUp = "..";

bool IsSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

bool HasDrive(std::string_view path) {
    return path.size() > 1 && path[1] == ':';
}

/// Where the step that starts at `start` ends, with its separator.
std::size_t EndOfStep(std::string_view path, std::size_t start) {
    const std::size_t separator = path.find_first_of(kSeparators, start);
    return separator == std::string_view::npos ? path.size() : separator + 1;
}

/// The length of "/", "C:\" or "\\server\share\"; 0 for a relative folder.
std::size_t RootLength(std::string_view folder) {
    // In "\\server\share\art\" the inner call starts at 2 and gives 9, and the outer one gives 15,
    // just past the share.
    if (folder.starts_with(kNetworkPrefix)) return EndOfStep(folder, EndOfStep(folder, kNetworkPrefix.size()));
    return HasDrive(folder) || folder.find_first_of(kSeparators) == 0 ? EndOfStep(folder, 0) : 0;
}

/// The folder is empty or ends with a separator, before and after.
void GoUp(std::string& folder, char separator) {
    const std::size_t rootLength = RootLength(folder);
    while (folder.size() > rootLength) {
        const std::string_view step = FileNameOf(std::string_view(folder).substr(0, folder.size() - 1));
        // An ".." already there cannot be cancelled, so another must follow it: "../" becomes
        // "../../".
        if (step == kUp) break;
        const bool isName = !step.empty() && step != ".";
        // Empty and "." steps are removed without counting as a folder: "a/./" shrinks to "a/" and
        // then to "".
        folder.resize(folder.size() - 1 - step.size());
        if (isName) return;
    }
    // At the root itself the step up is dropped, so "/" stays "/", while an empty relative folder
    // becomes "../".
    if (rootLength == 0 || folder.size() > rootLength) folder.append(kUp) += separator;
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
    return path.starts_with('/') || path.starts_with(kNetworkPrefix) || HasDrive(path);
}

std::string_view FileNameOf(std::string_view path) {
    return path.substr(path.find_last_of(kSeparators) + 1);
}

std::string ResolveAgainstFile(std::string_view file, std::string_view relative) {
    std::string path(file.substr(0, file.size() - FileNameOf(file).size()));
    // Taken before going up, which may empty the path. With "scenes\room.dae" and "../img/a.pic"
    // the result is "img\a.pic".
    const char separator = path.empty() ? '/' : path.back();
    while (relative.substr(0, relative.find_first_of(kSeparators)) == kUp) {
        GoUp(path, separator);
        relative.remove_prefix(EndOfStep(relative, 0));
    }
    // Any ".." after the first named step is copied as it is.
    std::ranges::replace_copy_if(relative, std::back_inserter(path), IsSeparator, separator);
    return path;
}

}  // namespace LT4XNA
