// What the shapes of all file versions have in common: how they store their values, and how they are named.
#pragma once

#include "lanthorn/scene/proxies/enum_dictionary.h"

namespace lanthorn {

enum class EShapeType {
    /// Dense: element i is value i.
    kOrdered,
    /// Sparse: each element starts with one more float, the index of the value that it stands for.
    kIndexed,
};

inline constexpr CEnumDictionary<EShapeType, 1> kShapeTypeNames{{"ORDERED", "INDEXED"}};

/// What precedes a shape's name in a dotQEL file.
inline constexpr std::string_view kShapeNamePrefix = "SHP-";

/// "face" for "SHP-face-2" or "SHP-face-ORG". An instance name that lacks the prefix or the suffix stays whole.
constexpr TextView ShapeNameOf(TextView instanceName) {
    if (!instanceName.starts_with(kShapeNamePrefix)) return instanceName;
    const TextView rest = instanceName.WithoutPrefix(kShapeNamePrefix);
    return rest.Contains("-") ? TextView(rest.substr(0, rest.rfind('-'))) : instanceName;
}

}  // namespace lanthorn
