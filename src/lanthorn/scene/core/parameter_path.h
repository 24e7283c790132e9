// Animation paths, such as "arm.kine.local.posx", are resolved one step at a time.
#pragma once

#include <optional>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CSLAnimatableType;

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

/// Offers the rest of the path to each object whose name starts it, so that "Blur" does not hide "Blur2.radius".
template <typename Objects>
CSLAnimatableType* ParameterOfNamed(const Objects& objects, TextView path) {
    for (auto* object : objects) {
        const TextView rest = PathAfter(object->GetName(), path);
        if (CSLAnimatableType* parameter = rest.IsNull() ? nullptr : object->ParameterFromName(rest)) return parameter;
    }
    return nullptr;
}

}  // namespace lanthorn
