#pragma once

#include <optional>
#include <string>

#include "host/content/component.h"

namespace host {

struct BuildRequest {
    std::string Asset;
    /// Where to write the content as JSON.
    std::optional<std::string> JsonFile;
};

/// Imports the asset with the importer that declares its extension, and runs the first declared processor, or the
/// standard one, on a scene. Returns the summary. Throws `ContentError`, and then leaves no JSON file.
std::string BuildAsset(const BuildRequest& request, const ComponentDeclarations& components, BuildContext& context);

}  // namespace host
