/*
 * Completes a mesh with its shape and vertex list, and synchronizes the parts in a fixed order:
 * shape, vertices, then faces.
 */
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {

int CSLQELMesh::Fix() {
    m_shape.Add(*this, "QEL_Shape", EQELShapeType::kOrdered);
    m_vertexList.Add(*this, "QEL_VertexList");
    return kOk;
}

int CSLQELMesh::Synchronize() {
    SyncSteps steps(CSLQELGeometry::Synchronize(), "CSLQELGeometry::Synchronize");
    NameTemplate();

    steps.Then(m_shape, "CSLQELShape::Synchronize");
    // The shape's own Synchronize names its template after the shape, so the mesh's name has to be
    // put in afterwards.
    if (m_shape && m_shape->Template()) {
        m_shape->Template()->SetInstanceName(Join(kShapeNamePrefix, NameOrModelName()));
    }

    return steps.Then(m_vertexList, "CSLQELVertexList::Synchronize")
        .Then(OwnedFaceLists(m_polygonLists), "CSLQELPolygonList::Synchronize")
        .Then(OwnedFaceLists(m_triangleLists), "CSLQELTriangleList::Synchronize")
        .Then(m_stripLists, "CSLQELTriangleStripList::Synchronize")
        .Status();
}

}  // namespace lanthorn
