#pragma once

#include "lanthorn/scene/geometry/mesh_base.h"
#include "lanthorn/scene/legacy/face_list.h"
#include "lanthorn/scene/legacy/geometry.h"

namespace lanthorn {

/// The polygon mesh of versions 3.0 to 3.60: a shape with the values, and lists of faces that point into them.
class CSLMesh : public MeshBase<CSLGeometry, CSLBaseShape, CSLPolygonList, CSLTriangleList, CSLTriangleStripList> {
public:
    using MeshBase::MeshBase;

    ETemplateType Type() const override { return ETemplateType::kMesh; }
    /// Makes the shape when there is none.
    int Fix() override;
    int Synchronize() override;

    /// A `CSLShape` in version 3.0, else a `CSLShape_35`. Null only before `Fix`.
    CSLBaseShape* Shape() const { return m_shape.Get(); }

    PointerRange<CSLPolygonList> PolygonLists() const { return m_polygonLists.Items(); }
    int GetPolygonListCount() const { return m_polygonLists.Count(); }
    CSLPolygonList* AddPolygonList() { return m_polygonLists.Add(*this, "DY_PolygonList"); }

    PointerRange<CSLTriangleList> TriangleLists() const { return m_triangleLists.Items(); }
    int GetTriangleListCount() const { return m_triangleLists.Count(); }
    CSLTriangleList* AddTriangleList() { return m_triangleLists.Add(*this, "DY_TriangleList"); }

    PointerRange<CSLTriangleStripList> TriangleStripLists() const { return m_stripLists.Items(); }
    int GetTriangleStripListCount() const { return m_stripLists.Count(); }
    CSLTriangleStripList* AddTriangleStripList() { return m_stripLists.Add(*this, "DY_TriStripList"); }

    /// Appends the material of each list; null for one that has none.
    void ListMaterials(std::vector<const CSLTemplate*>& materials) const;
};

}  // namespace lanthorn
