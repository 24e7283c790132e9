// The geometry of version 5.0 and later.
#pragma once

#include "lanthorn/scene/geometry/mesh_base.h"
#include "lanthorn/scene/geometry/qel_shape_animation.h"
#include "lanthorn/scene/geometry/qel_sub_component_list.h"

namespace lanthorn {

class CSLQELGeometry : public AnimatedGeometry<CSLQELShapeAnimation> {
public:
    using AnimatedGeometry::AnimatedGeometry;

    int Synchronize() override { return SynchronizeWithAnimation("CSLQELShapeAnimation::Synchronize"); }
    CSLQELShapeAnimation* AddShapeAnimation(EFCurveInterpolationType interpolation) override {
        return AddAnimationOfType("QEL_ShapeAnimation", interpolation);
    }
};

/// A polygon mesh: a shape with the values, a vertex list that points into them, and faces over those vertices.
class CSLQELMesh
    : public MeshBase<CSLQELGeometry, CSLQELShape, CSLQELPolygonList, CSLQELTriangleList, CSLQELTriangleStripList> {
public:
    using MeshBase::MeshBase;

    ETemplateType Type() const override { return ETemplateType::kQELMesh; }
    /// Makes the shape and the vertex list where they are missing.
    int Fix() override;
    int Synchronize() override;

    /// A mesh that was read has only the parts that its file has, so either may be null.
    virtual CSLQELShape* QELShape() const { return m_shape.Get(); }
    virtual CSLQELVertexList* QELVertexList() const { return m_vertexList.Get(); }
    /// These refuse when there is one.
    CSLQELShape* ConnectShape(std::unique_ptr<CSLQELShape>&& shape) {
        return QELShape() ? nullptr : MeshBase::ConnectShape(std::move(shape));
    }
    CSLQELVertexList* ConnectVertexList(std::unique_ptr<CSLQELVertexList>&& list) {
        return QELVertexList() ? nullptr : m_vertexList.Connect(std::move(list));
    }

    PointerRange<CSLQELPolygonList> QELPolygonLists() const { return OwnedFaceLists(m_polygonLists).Items(); }
    int GetQELPolygonListCount() const { return OwnedFaceLists(m_polygonLists).Count(); }
    virtual CSLQELPolygonList* AddPolygonList() { return OwnedFaceLists(m_polygonLists).Add(*this, "QEL_PolygonList"); }

    PointerRange<CSLQELTriangleList> QELTriangleLists() const { return OwnedFaceLists(m_triangleLists).Items(); }
    int GetQELTriangleListCount() const { return OwnedFaceLists(m_triangleLists).Count(); }
    virtual CSLQELTriangleList* AddTriangleList() {
        return OwnedFaceLists(m_triangleLists).Add(*this, "QEL_TriangleList");
    }

    PointerRange<CSLQELTriangleStripList> QELTriangleStripLists() const { return m_stripLists.Items(); }
    int GetQELTriangleStripListCount() const { return m_stripLists.Count(); }

private:
    OwnedSlot<CSLQELVertexList> m_vertexList;
};

}  // namespace lanthorn
