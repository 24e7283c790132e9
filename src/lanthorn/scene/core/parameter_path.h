// Animation paths, such as "arm.kine.local.posx", are resolved one step at a time.
#pragma once

#include <optional>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

struct PathStep {
    TextView head;
    TextView rest;
};

/// Cuts the path at its first dot; nothing when it has none.
constexpr std::optional<PathStep> SplitPath(TextView path) {
    const std::size_t dot = path.find('.');
    if (dot == TextView::npos) return std::nullopt;
    return PathStep{path.substr(0, dot), path.substr(dot + 1)};
}

/// What follows the name and one separator, which may be any character. Null when the path does not start with the
/// name or ends with it.
constexpr TextView PathAfter(TextView name, TextView path) {
    return path.size() > name.size() && path.starts_with(name) ? TextView(path.substr(name.size() + 1)) : nullptr;
}

}  // namespace lanthorn
