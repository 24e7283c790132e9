#pragma once

#include "lanthorn/scene/geometry/qel_sub_component_list.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLCOLLADAShape;

/// The "vertices" of a mesh, with an attribute for each input that is named after its semantic. COLLADA has no
/// indices here: vertex i is element i of each of those sources, whatever the columns are set to.
class CSLCOLLADAVertexList : public CSLQELVertexList {
public:
    /// `storage` is a "QEL_VertexList". The first "NORMAL" input gives no attribute, nor does one whose source is
    /// too short.
    CSLCOLLADAVertexList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* storage, const CCOLLADATemplate* vertices,
                         const CSLCOLLADAShape& shape);

    /// Whether a column says anything but 0, 1, 2..., which a document cannot. One of zeros alone was never filled.
    bool IsReordered() const;
};

}  // namespace lanthorn
