/*
 * Completes a legacy mesh with a shape, synchronizes the shape before the face lists, and collects
 * the lists' materials.
 */
#include "lanthorn/scene/legacy/mesh.h"

#include "lanthorn/scene/appearance/base_material.h"

namespace lanthorn {

int CSLMesh::Fix() {
    if (!m_shape) ConnectShape(CSLBaseShape::CreateUnder(*this, EShapeType::kOrdered));
    return kOk;
}

int CSLMesh::Synchronize() {
    SyncSteps steps(CSLGeometry::Synchronize(), "CSLGeometry::Synchronize");
    NameTemplate();

    steps.Then(m_shape, "CSLBaseShape::Synchronize");
    // Has to follow the shape's own `Synchronize`, which sets the template name anew and would
    // drop the suffix.
    if (m_shape && m_shape->Template()) m_shape->Template()->InstanceName().Concat("-ORG");

    return steps.Then(m_polygonLists, "CSLPolygonList::Synchronize")
        .Then(m_triangleLists, "CSLTriangleList::Synchronize")
        .Then(m_stripLists, "CSLTriangleStripList::Synchronize")
        .Status();
}

// Entries are neither merged nor skipped, and triangle lists come first: after two of them, the
// first polygon list's material is the third one appended.
void CSLMesh::ListMaterials(std::vector<const CSLTemplate*>& materials) const {
    for (const FaceMaterial* list : m_triangleLists) materials.push_back(list->GetMaterial());
    for (const FaceMaterial* list : m_polygonLists) materials.push_back(list->GetMaterial());
    for (const FaceMaterial* list : m_stripLists) materials.push_back(list->GetMaterial());
}

}  // namespace lanthorn
