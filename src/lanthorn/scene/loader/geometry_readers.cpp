/*
 * Reads meshes with their shapes, key shapes and lists of faces. Shapes find their owner by
 * nesting, but vertex and face lists go to the primitive of the current model, so the mesh has to
 * be read before them.
 */
#include "lanthorn/scene/loader/geometry_readers.h"

#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

CSLTemplate* ReadShape(CdotQELTemplate& source, SLLoadContext& context) {
    auto shape = context.Make<CSLQELShape>(source, CSLQELShape::StoredShapeType(source));
    if (auto* animation = context.ParentAs<CSLQELShapeAnimation>()) {
        // Under an animation the shape is a key, placed by the index in its instance name; one
        // that finds no slot gives null.
        CSLQELShape* key = AttachKeyShape(std::move(shape), *animation, context);
        return context.IsUnconnected(key) ? nullptr : key;
    }

    auto* mesh = context.ParentAs<CSLQELMesh>();
    CSLQELShape* read = context.Attach(std::move(shape), mesh, &CSLQELMesh::ConnectShape);
    // Under a cluster no mesh takes the shape, yet it is returned, unconnected. Under other
    // parents that are no mesh the result is null.
    return mesh || (context.parent && context.parent->Type() == ETemplateType::kCluster) ? read : nullptr;
}

constexpr TemplateReaderRow kReaders[] = {
    {"QEL_Mesh", ESince::k50, ReadIntoModel<CSLQELMesh, &CSLModel::ConnectPrimitive>},
    {"QEL_Shape", ESince::k50, ReadShape},
    {"QEL_ShapeAnimation", ESince::k50, ReadShapeAnimation<CSLQELShapeAnimation, CSLQELMesh>},
    {"QEL_SubComponentAttributeList", ESince::k50,
     ReadOnlyUnder<CSLQELSubComponentAttributeList, CSLQELShape, &CSLQELShape::ConnectAttributeList>},
    {"QEL_VertexList", ESince::k50, ReadIntoMesh<CSLQELVertexList, CSLQELMesh, &CSLQELMesh::ConnectVertexList>},
    {"QEL_TriangleList", ESince::k50, ReadFaceList<CSLQELTriangleList, CSLQELMesh, &CSLQELMesh::ConnectTriangleList>,
     EResolve::kAfterLoad},
    {"QEL_PolygonList", ESince::k50, ReadFaceList<CSLQELPolygonList, CSLQELMesh, &CSLQELMesh::ConnectPolygonList>,
     EResolve::kAfterLoad},
    {"QEL_TriangleStripList", ESince::k50,
     ReadFaceList<CSLQELTriangleStripList, CSLQELMesh, &CSLQELMesh::ConnectTriangleStripList>, EResolve::kAfterLoad},
};

}  // namespace

// Needs the list to be a FaceMaterial as well, and does nothing otherwise.
void ResolveFaceMaterial(CSLTemplate& list, SLLoadContext& context) {
    auto* faces = dynamic_cast<FaceMaterial*>(&list);
    if (!faces) return;
    const auto resolve = [faces](SLLoadContext& scope) {
        faces->SetMaterial(scope.FindMaterial(faces->StoredMaterialName()));
    };
    resolve(context);
    // Queues the same lookup under the list's own type name, so that it runs with that row of the
    // table.
    if (!faces->GetMaterial()) context.AddPending(list.Template()->TypeName(), &list, resolve);
}

TemplateReaders GeometryReaders() {
    return kReaders;
}

}  // namespace lanthorn
