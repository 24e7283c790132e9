// The geometry that version 3.0 has already: legacy meshes, clusters and nurbs.
#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/geometry/nurbs_surface.h"
#include "lanthorn/scene/legacy/mesh.h"
#include "lanthorn/scene/loader/geometry_readers.h"

namespace lanthorn {
namespace {

/// Offers the shape to the parent object; null when that is of a class that has no shapes.
CSLTemplate* AttachShape(std::unique_ptr<CSLBaseShape> shape, SLLoadContext& context) {
    // The parent's class decides who takes the shape. With none of the three classes the shape is
    // destroyed on return instead of being kept as unconnected.
    if (auto* animation = context.ParentAs<CSLShapeAnimation>()) {
        return AttachKeyShape(std::move(shape), *animation, context);
    }
    if (auto* mesh = context.ParentAs<CSLMesh>()) return context.Attach(std::move(shape), mesh, &CSLMesh::ConnectShape);
    auto* cluster = context.ParentAs<CSLCluster>();
    return cluster ? context.Attach(std::move(shape), cluster, &CSLCluster::ConnectShape) : nullptr;
}

CSLTemplate* ReadShape30(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* shape = AttachShape(context.Make<CSLShape>(source, EShapeType::kOrdered), context);
    // A shape that its mesh or cluster refuses still comes back from Attach as an object, so it
    // passes without this warning.
    if (!shape) context.Report(EMessageLevel::kWarning, "DY_Shape is not nested properly.");
    return shape;
}

CSLTemplate* ReadShape35(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* shape = AttachShape(context.Make<CSLShape_35>(source, EShapeType::kOrdered), context);
    // Under a shape animation an unconnected shape counts as no object, so the children of its
    // template are read with the animation as their parent. A shape refused by a mesh or cluster
    // is still returned and becomes the parent of its children.
    return context.ParentAs<CSLShapeAnimation>() && context.IsUnconnected(shape) ? nullptr : shape;
}

CSLTemplate* ReadStrip(CdotQELTemplate& source, SLLoadContext& context) {
    // The parent is the nearest template that has an object, not the nearest template. A strip
    // inside a template without an object, itself inside the list, still finds the list here,
    // hence the comparison of templates below.
    auto* list = context.ParentAs<CSLTriangleStripList>();
    // A strip that stands deeper was not read by this list's information, and has other arrays than it names.
    if (!list || source.GetParent() != list->Template()) return nullptr;
    // The list is passed to the constructor as well, so it must be known before the strip is made.
    return list->ConnectTriangleStrip(context.Make<CSLTriangleStrip>(source, list));
}

CSLTemplate* ReadCluster(CdotQELTemplate& source, SLLoadContext& context) {
    CSLCluster* cluster =
        context.Attach(context.Make<CSLCluster>(source), context.model.Get(), &CSLModel::ConnectCluster);
    // The queue's name is the template's own type name, which must match the row in the table that
    // asks for resolving after the load.
    context.AddPending(source.TypeName(), cluster, [cluster](SLLoadContext& loaded) {
        const TextView center = cluster->StoredCenterName();
        // Without a stored name the centre is left untouched. FindModel gives null for an empty
        // name, so dropping the test would set the centre to null.
        if (!center.empty()) cluster->SetClusterCenter(loaded.FindModel(center));
    });
    return cluster;
}

CSLTemplate* ReadClusterInfo(CdotQELTemplate& source, SLLoadContext& context) {
    // Outside a cluster the owner is null, and Attach keeps the information as unconnected.
    return context.Attach(context.Make<CSLQELClusterInfo>(source, CSLQELClusterInfo::EClusterType::kVertex),
                          context.ParentAs<CSLCluster>(), &CSLCluster::ConnectClusterInfo);
}

CSLTemplate* ReadCurveList(CdotQELTemplate& source, SLLoadContext& context) {
    // The parent is tested and not `context.model`, which names the enclosing model at every
    // depth. A list directly under a model becomes its primitive; one deeper down is offered to
    // the parent as projected curves.
    if (context.ParentAs<CSLModel>()) return ReadIntoModel<CSLCurveList, &CSLModel::ConnectPrimitive>(source, context);
    return ReadIntoParent<CSLCurveList, ProjectedCurves, &ProjectedCurves::ConnectCurveList>(source, context);
}

// DY_Shape has a row for 3.0 and one for 3.5, since the two make different classes and treat a
// refused key shape differently. A reader that calls AddPending needs `kAfterLoad` in its row, or
// its references stay unresolved.
constexpr TemplateReaderRow kReaders[] = {
    {"DY_Mesh", ESince::k30, ReadIntoModel<CSLMesh, &CSLModel::ConnectPrimitive>},
    {"DY_Shape", ESince::k30, ReadShape30},
    {"DY_Shape", ESince::k35, ReadShape35},
    {"DY_ShapeAnimation", ESince::k30, ReadShapeAnimation<CSLShapeAnimation, CSLGeometry>},
    {"DY_PolygonList", ESince::k30, ReadFaceList<CSLPolygonList, CSLMesh, &CSLMesh::ConnectPolygonList>,
     EResolve::kAfterLoad},
    {"DY_TriangleList", ESince::k30, ReadFaceList<CSLTriangleList, CSLMesh, &CSLMesh::ConnectTriangleList>,
     EResolve::kAfterLoad},
    {"DY_TriStripList", ESince::k30, ReadFaceList<CSLTriangleStripList, CSLMesh, &CSLMesh::ConnectTriangleStripList>,
     EResolve::kAfterLoad},
    {"DY_TriStrip", ESince::k30, ReadStrip},

    {"DY_Cluster", ESince::k30, ReadCluster, EResolve::kAfterLoad},
    {"QEL_ClusterInfo", ESince::k30, ReadClusterInfo},
    {"QEL_UserDataList", ESince::k36, ReadOnlyUnder<CSLUserDataList, CSLCluster, &CSLCluster::ConnectUserDataList>},

    {"QEL_CurveList", ESince::k30, ReadCurveList},
    {"DY_NurbsCurve", ESince::k30, ReadIntoParent<CSLNurbsCurve, CSLCurveList, &CSLCurveList::ConnectNurbsCurve>},
    {"QEL_SurfaceMesh", ESince::k30, ReadIntoModel<CSLSurfaceMesh, &CSLModel::ConnectPrimitive>},
    {"DY_NurbsSurface", ESince::k30,
     ReadIntoParent<CSLNurbsSurface, CSLSurfaceMesh, &CSLSurfaceMesh::ConnectNurbsSurface>},
    {"QEL_NurbsTrim", ESince::k36, ReadOnlyUnder<CSLNurbsTrim, CSLNurbsSurface, &CSLNurbsSurface::ConnectNurbsTrim>},
    {"QEL_NurbsProjection", ESince::k36,
     ReadOnlyUnder<CSLNurbsProjection, CSLNurbsSurface, &CSLNurbsSurface::ConnectNurbsProjection>},
};

}  // namespace

TemplateReaders LegacyGeometryReaders() {
    return kReaders;
}

}  // namespace lanthorn
