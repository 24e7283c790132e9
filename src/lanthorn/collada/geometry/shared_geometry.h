#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/collada_vertex_list.h"
#include "lanthorn/collada/geometry/face_element.h"
#include "lanthorn/fileio/templates/node_list.h"

namespace lanthorn {

class GeometryTable;

/// The content of one "geometry" element. It is read once and written once, however many meshes show it. The table
/// of the scene owns it, and its meshes point at it until it goes.
class SharedGeometry : public ThreadArenaStorage {
public:
    /// Reads the element, or lays it out when it has no shape yet. `first` is the mesh that asks for it.
    SharedGeometry(const CSLCOLLADAMesh& first, CCOLLADATemplate& geometry);
    SharedGeometry(const SharedGeometry&) = delete;
    SharedGeometry& operator=(const SharedGeometry&) = delete;
    /// Leaves the meshes that show it without a geometry.
    ~SharedGeometry();

    /// Null once the element has been destroyed.
    CCOLLADATemplate* Element() const { return m_geometry.Get(); }
    CSLCOLLADAShape& Shape() const { return *ShapeOrNull(); }
    /// Made when first asked for, from the vertices as they were read.
    CSLCOLLADAVertexList& Vertices();
    PointerRange<FaceElement> Faces() const { return {m_faces.data(), m_faces.size()}; }

    /// The shape stays that of the geometry, which is no longer written once the shape is gone.
    std::unique_ptr<CSLCOLLADAShape> ReleaseShape();

    /// A second mesh first gives the first one the lists that it owes.
    void AddMesh(CSLCOLLADAMesh& mesh);
    /// Whether the mesh may leave the lists of the faces to be made when they are first asked for: the first mesh
    /// can, when no element names a symbol, since it then binds no material.
    bool MayOweFaces(const CSLCOLLADAMesh& mesh) const;
    /// The mesh that `MayOweFaces` could afford to show that many of the faces: all of them later, fewer at once.
    void OweFaces(std::size_t afforded);
    /// Gives the first mesh the lists that it owes, if any.
    void ShowOwedFaces() {
        if (m_owesFaces.load(std::memory_order_acquire)) MakeOwedFaceLists();
    }
    /// Made in code, never written, and shown by no mesh any more.
    bool IsAbandoned() const { return m_isNew && Meshes().empty(); }

    /// Makes a "triangles" or a "polylist", and gives every mesh a list for it. False without a "mesh" element.
    bool AddFaces(TextView elementName);
    /// Takes the lists whose elements are gone from every mesh.
    void DropRemovedFaces();

    int Write();

private:
    GeometryTable& Table() const;
    std::vector<CSLCOLLADAMesh*> Meshes() const;
    void ReadShape(CSLModel* model, CCOLLADATemplate& geometry);
    void ReadVertices(CSLModel* model);
    /// Returns the list's template.
    std::unique_ptr<CdotQELTemplate> MakeVertexList();
    void MakeOwedVertexList();
    void MakeOwedFaceLists();
    void ReadFaces();
    /// Of faces that the document holds and the meshes leave out.
    void WarnOfOtherFaces() const;
    void ReportLostEdits() const;
    void WriteVertices();
    void WriteSymbols();

    /// What few geometries have, made when first needed.
    struct RareMembers {
        /// Holds the empty "mesh" of a geometry that is something else, such as a spline.
        std::unique_ptr<CCOLLADATemplate> standIn;
        /// The meshes after the first, in the order that they asked.
        std::vector<Link<CSLCOLLADAMesh>> otherMeshes;
        /// The shape once it has been released, which is null once it is gone.
        Link<CSLCOLLADAShape> releasedShape;
    };
    RareMembers& Rare();
    CCOLLADATemplate* StandIn() const { return m_rare ? m_rare->standIn.get() : nullptr; }
    /// Null once a shape that was released is gone.
    CSLCOLLADAShape* ShapeOrNull() const {
        if (m_ownShape) return m_ownShape.get();
        return m_rare ? m_rare->releasedShape.Get() : nullptr;
    }

    /// The vertex list, and its template unless the document holds it, which outlives the list.
    struct OwnVertexList {
        std::unique_ptr<CdotQELTemplate> storage;
        std::unique_ptr<CSLCOLLADAVertexList> list;
    };
    /// Null until the list is made.
    CSLCOLLADAVertexList* VertexList() const { return m_vertexList ? m_vertexList->list.get() : nullptr; }

    CSLScene& m_scene;
    Link<CCOLLADATemplate> m_geometry;
    std::unique_ptr<RareMembers> m_rare;
    Link<CCOLLADATemplate> m_mesh;
    Link<CCOLLADATemplate> m_vertices;
    bool m_isNew = false;
    bool m_hasMesh = false;
    bool m_verticesNeedID = false;
    /// Set once the list is made, for readers that share the scene.
    std::atomic<bool> m_hasVertexList{false};
    /// Set while the first mesh owes the lists of all the faces, for readers that share the scene.
    std::atomic<bool> m_owesFaces{false};

    /// Until it is released, which few shapes are.
    std::unique_ptr<CSLCOLLADAShape> m_ownShape;
    /// Only that of a new geometry is made with it, since the document records that one.
    std::unique_ptr<OwnVertexList> m_vertexList;
    CSLCOLLADAVertexList::Shown m_shownVertices;
    /// That of the first mesh as it was read, which its owed lists of faces take too.
    Link<CSLModel> m_vertexModel;
    /// Most geometries have one, which is held in place.
    NodeOwners<FaceElement> m_faces;
    /// Most geometries have one mesh, which is held in place.
    Link<CSLCOLLADAMesh> m_firstMesh;
};

}  // namespace lanthorn
