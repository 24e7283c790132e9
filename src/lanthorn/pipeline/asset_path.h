// The paths by which a scene refers to other files. It may come from any system, so both "/" and "\" separate.
#pragma once

#include <string>
#include <string_view>

namespace LT4XNA {

/// Whether the path starts with "/", with two backslashes, or with a drive such as "C:".
bool IsAbsolutePath(std::string_view path);

/// What follows the last separator.
std::string_view FileNameOf(std::string_view path);

/// Appends the relative path to the file's folder, with the separator that the file's path uses. Each leading ".."
/// takes one folder off instead, but never the root; where a relative folder has no name left to take off, it stays.
std::string ResolveAgainstFile(std::string_view file, std::string_view relative);

}  // namespace LT4XNA
