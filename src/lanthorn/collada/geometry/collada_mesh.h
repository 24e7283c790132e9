#pragma once

#include <string>
#include <vector>

#include "lanthorn/collada/geometry/collada_face_lists.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {

class SharedGeometry;

/// One instance of a "geometry" element, which is its template. All instances have the same shape, the same vertex
/// list and the same indices, so an edit through one shows in all; only the materials of the face lists are each
/// one's own. Lines, strips and fans are not shown, and stay in the document.
///
/// The element's id never changes, since others refer to it: the mesh's name is its "name" attribute.
class CSLCOLLADAMesh : public CSLQELMesh {
public:
    /// The symbol of faces without a material. It reads back as none unless it is bound or names one.
    static constexpr TextView kNoMaterial = "default";

    /// One list of faces, of either kind, with its element.
    struct ShownFaces {
        QELFaceList* list;
        CCOLLADATemplate* element;
    };

    /// The mesh is empty until `Fix`.
    CSLCOLLADAMesh(CSLScene* scene, CSLModel* parent, CdotQELTemplate* geometry);

    /// Reads the "mesh" of the geometry, or makes one, and turns the key shapes that were read into offsets from it.
    /// Does so only once. 4 when the document asks for memory out of all proportion to its size.
    int Fix() override;
    /// Afterwards, `StoredMaterialName` of each face list is the symbol that the node must bind to its material.
    int Synchronize() override;
    /// Leaves out the geometry, which others may use.
    void ListTemplates(std::vector<CdotQELTemplate*>& /*templates*/) const override {}

    /// Null before `Fix`.
    CSLCOLLADAShape* QELShape() const override;
    CSLQELVertexList* QELVertexList() const override;

    CSLQELTriangleList* AddTriangleList() override;
    CSLQELPolygonList* AddPolygonList() override;
    CSLQELShapeAnimation* AddShapeAnimation(EFCurveInterpolationType interpolation) override;
    /// The shape of a new mesh, for a shape animation to own. The shape in turn owns the mesh.
    static std::unique_ptr<CSLCOLLADAShape> ToKeyShape(std::unique_ptr<CSLCOLLADAMesh> mesh);
    /// The polygon lists, then the triangle lists.
    std::vector<ShownFaces> AllFaces() const;

protected:
    int AfterRemoval(int status) override;
    void MakeOwedFaceLists() const override;

private:
    friend class SharedGeometry;

    int OpenGeometry();
    QELFaceList& ShowFaces(FaceElement& faces);
    /// Shows all of them or, when one cannot be made, none. `model` is that of the lists.
    void ShowEach(PointerRange<FaceElement> faces, CSLModel* model);
    void DropRemovedLists();
    CSLBaseMaterial* MaterialOf(TextView symbol) const;
    void UseMaterial(CSLBaseMaterial& material) const;
    int SynchronizeOwnParts();

    /// Set once the geometry is open; the geometry clears it when it goes first.
    SharedGeometry* m_geometry = nullptr;
    /// As it was last read or written, sharing the text of the name.
    CDYBCString m_storedName;
};

}  // namespace lanthorn
