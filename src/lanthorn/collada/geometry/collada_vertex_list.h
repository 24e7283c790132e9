#pragma once

#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/string.h"
#include "lanthorn/scene/geometry/qel_sub_component_list.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLCOLLADAShape;

/// The "vertices" of a mesh, with an attribute for each input that is named after its semantic. COLLADA has no
/// indices here: vertex i is element i of each of those sources, whatever the columns are set to.
class CSLCOLLADAVertexList : public CSLQELVertexList {
public:
    /// What a "vertices" element shows, as it was read: the number of vertices, and the semantic of each input that
    /// gets an attribute. Those of a load take their room from its arena, and common semantics share their text.
    struct Shown {
        int count = 0;
        std::vector<CDYBCString, ThreadArenaAllocator<CDYBCString>> semantics;
    };

    /// The first "NORMAL" input gives no attribute, nor does one whose source in the shape is too short, which is
    /// reported. Either element may be null.
    static Shown Read(const CCOLLADATemplate* vertices, const CSLCOLLADAShape& shape);

    /// `storage` is a "QEL_VertexList".
    CSLCOLLADAVertexList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* storage, const Shown& shown);

    /// Whether a column says anything but 0, 1, 2..., which a document cannot. One of zeros alone was never filled.
    bool IsReordered() const;
};

}  // namespace lanthorn
