// Materials, which the batches of any number of meshes share.
#pragma once

#include <string>

#include "host/content/content_item.h"

namespace host {

/// Names a file that is built as an asset of its own.
struct ExternalReference {
    std::string Filename;
    std::string Name;
};

struct MaterialContent : ContentItem {
    Dictionary<ExternalReference> Textures{"texture"};
};

struct BasicMaterialContent : MaterialContent {
    Vector3 DiffuseColor{};
    Vector3 EmissiveColor{};
    Vector3 SpecularColor{};
    float SpecularPower = 0;
};

/// The effect's parameters are the opaque data.
struct EffectMaterialContent : MaterialContent {
    ExternalReference Effect;
};

}  // namespace host
