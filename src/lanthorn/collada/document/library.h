#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

class CSLCOLLADAScene;

/// One "library_" element of a document. It hands out the ids of what is placed in it.
class CSLCOLLADALibrary : public CCOLLADATemplate {
public:
    static constexpr std::string_view kNamePrefix = "library_";

    /// `kind` is the rest of the element's name, such as "geometries".
    explicit CSLCOLLADALibrary(TextView kind);

    /// "geometries_0", "geometries_1" and so on, without the ids that the document had when the first was asked for.
    std::string NextName();

    /// The first "visual_scene", or a new one that the document's "scene" instances. Null unless this is the library
    /// of visual scenes.
    CCOLLADATemplate* GetVisualScene(CSLCOLLADAScene& scene);

private:
    std::string m_namePrefix;
    int m_nextNumber = 0;
    std::optional<std::unordered_set<int>> m_numbersInUse;
};

}  // namespace lanthorn
