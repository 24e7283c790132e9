// Generated dotQEL files. Each function returns the file's path.
#pragma once

#include <string>
#include <string_view>

namespace lanthorn::bench {

inline constexpr std::string_view kTextHeader = "qel 0600txt 0032\n\n";

/// The big grid as a 6.0 scene with one mesh. Its arrays take 51.5 MiB once they are read.
std::string BigGridText();
std::string BigGridBinary();
/// The same with 64 bones, and four weights for each vertex.
std::string SkinnedBigGridText();

/// That many empty 6.0 models "m<number>", each placed as `Placement` says.
std::string PlacedModelsText(int count);

/// A 6.0 text file whose body is `before`, `count` times `repeated`, and `after`.
std::string RepeatedText(const std::string& name, const char* before, const char* repeated, int count,
                         const char* after);

}  // namespace lanthorn::bench
