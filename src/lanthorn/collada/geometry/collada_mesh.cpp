/*
 * Ties each instance of a mesh to the one geometry that all instances of its element share.
 * Opening that geometry registers the mesh there and makes this instance's own face lists, with a
 * material for each that the symbol of its element leads to. When the geometry may owe lists, only
 * the number that the memory budget affords is noted, and `MakeOwedFaceLists` asks for them later.
 * Faces are added and removed through the shared geometry too. Writing follows the same split:
 * first the mesh's own parts, then the shared geometry by way of the table, then the strips.
 */
#include "lanthorn/collada/geometry/collada_mesh.h"

#include "lanthorn/collada/controllers/collada_shape_animation.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/effects/collada_material.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/shared_geometry.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/appearance/global_material.h"

namespace lanthorn {
namespace {

// Roughly what one more instance of a face element takes, in memory or in work, in bytes.
constexpr std::int64_t kCostOfList = 512;
constexpr std::int64_t kCostOfAttribute = 64;

template <typename List>
CCOLLADATemplate* ElementOfFaces(const List& list) {
    // A list of the plain base kind has no shared element. The cast fails for it, and the answer
    // is null.
    const auto* faces = dynamic_cast<const COLLADAFaceList<List>*>(&list);
    return faces ? faces->Element() : nullptr;
}

// Lists without an element are passed over, so the `element` of an entry is never null.
template <typename List, bool kStorageWhenFilled>
void AppendFaces(const OwnedList<List, kStorageWhenFilled>& lists, std::vector<CSLCOLLADAMesh::ShownFaces>& all) {
    for (List* list : lists) {
        if (CCOLLADATemplate* element = ElementOfFaces(*list)) all.push_back({list, element});
    }
}

template <typename List>
std::unique_ptr<List> NewFaceList(CSLScene* scene, CSLModel* model, const FaceElement& faces) {
    auto list = std::make_unique<List>(scene, model, faces);
    // Before the list has a material, so that the shared template holds none.
    list->StoreCounts();
    return list;
}

template <typename List, bool kStorageWhenFilled>
void DropRemoved(OwnedList<List, kStorageWhenFilled>& lists) {
    // A list counts as removed when it has neither a template nor an element. One that still has
    // either stays.
    lists.RemoveIf([](const List& list) { return !list.Template() && !ElementOfFaces(list); });
}

/// What the node records goes first. Without a record none is written, since the faces tell the material again.
void GiveGlobalMaterial(CSLModel& model, CSLBaseMaterial& material) {
    constexpr TextView kType = "DY_GlobalMaterial";
    CSLCOLLADAScene& scene = COLLADASceneOf(model);
    CCOLLADATemplate* record = ElementOf(&model) ? ElementOf(&model)->FindExtraChild(kType) : nullptr;
    std::unique_ptr<CCOLLADATemplate> detached;
    if (record) {
        ReadProductElement(*record, *scene.Parser());
    } else {
        // This template belongs to no document, so `detached` must keep it alive until the global
        // material adopts it.
        detached = CCOLLADATemplate::CreateFromSchema(kType, scene.Parser());
        record = detached.get();
    }
    CSLGlobalMaterial* global =
        model.ConnectGlobalMaterial(std::make_unique<CSLGlobalMaterial>(&scene, &model, record));
    // For a record of the document `detached` is null here, as the document owns that one.
    // Otherwise the material takes over the template that it was built on, which would else end
    // with this function.
    global->AdoptTemplate(std::move(detached));
    const TextView name = global->StoredMaterialName();
    // A recorded name that matches no material counts as no name: the material of the faces is
    // used.
    CSLBaseMaterial* recorded = name.empty() ? nullptr : scene.Geometries().FindMaterial(name);
    global->SetMaterial(recorded ? recorded : &material);
}

}  // namespace

CSLCOLLADAMesh::CSLCOLLADAMesh(CSLScene* scene, CSLModel* parent, CdotQELTemplate* geometry)
    : CSLQELMesh(scene, parent, geometry) {
    const TextView name = AttributeOf(geometry, "name");
    // The name is charged at two bytes a character, so one of 100 characters costs 200. When the
    // budget does not allow it, the mesh goes without the name from the element.
    if (!name.IsNull() && COLLADASceneOf(*this).Geometries().Afford(2 * std::ssize(name))) SetName(name);
    // Taken whether or not the name was set, so that `SynchronizeOwnParts` sees a change only when
    // someone renames the mesh later, and otherwise leaves the attribute alone.
    m_storedName = Name();
}

int CSLCOLLADAMesh::Fix() {
    const int status = OpenGeometry();
    // Offsets need the base shape, so this comes after the geometry is open. It runs also when the
    // budget gave out, since the shape is there by then.
    if (auto* morph = dynamic_cast<CSLCOLLADAShapeAnimation*>(ShapeAnimation())) morph->MakeKeysRelative();
    return status;
}

int CSLCOLLADAMesh::OpenGeometry() {
    // The methods that add faces call this as well. Once the geometry is open, or when the mesh
    // has no element, there is nothing to do.
    if (m_geometry || !ElementOf(this)) return kOk;
    GeometryTable& geometries = COLLADASceneOf(*this).Geometries();
    SharedGeometry& geometry = geometries.Open(*this, *ElementOf(this));
    geometry.AddMesh(*this);
    m_geometry = &geometry;

    const bool mayOwe = m_geometry->MayOweFaces(*this);
    std::size_t afforded = 0;
    for (FaceElement* faces : m_geometry->Faces()) {
        // Showing the faces and finding their material leave the element's attributes as they are.
        const TextView symbol = faces->Symbol();
        const std::int64_t attributes = kCostOfAttribute * faces->AttributeCount();
        // An element with 3 attributes and the symbol "red" costs 512 + 3 * 64 + 3 = 707 bytes.
        // The first one that is too dear ends the loop, and those after it get no list.
        if (!geometries.Afford(kCostOfList + attributes + std::ssize(symbol))) break;
        ++afforded;
        // The cost is charged now although the list comes later, so the budget holds for owed
        // lists too.
        if (mayOwe) continue;
        QELFaceList& list = ShowFaces(*faces);
        if (CSLBaseMaterial* material = MaterialOf(symbol)) {
            list.SetMaterial(material);
            faces->SetSymbol(symbol, true);
            UseMaterial(*material);
        }
    }
    // The elements were taken in order, so the count stands for the first ones of `Faces()`.
    if (mayOwe) m_geometry->OweFaces(afforded);
    return geometries.IsExhausted() ? kFailed : kOk;
}

QELFaceList& CSLCOLLADAMesh::ShowFaces(FaceElement& faces) {
    if (faces.HoldsTriangles()) {
        return *m_triangleLists.Connect(NewFaceList<CSLCOLLADATriangleList>(Scene(), ParentModel(), faces));
    }
    return *m_polygonLists.Connect(NewFaceList<CSLCOLLADAPolygonList>(Scene(), ParentModel(), faces));
}

void CSLCOLLADAMesh::ShowEach(PointerRange<FaceElement> faces, CSLModel* model) {
    // The lists are made outside the mesh first. If one of them throws, those before it go with
    // these vectors and the mesh is as it was.
    std::vector<std::unique_ptr<CSLCOLLADATriangleList>> triangles;
    std::vector<std::unique_ptr<CSLCOLLADAPolygonList>> polygons;
    for (const FaceElement* each : faces) {
        if (each->HoldsTriangles()) {
            triangles.push_back(NewFaceList<CSLCOLLADATriangleList>(Scene(), model, *each));
        } else {
            polygons.push_back(NewFaceList<CSLCOLLADAPolygonList>(Scene(), model, *each));
        }
    }
    // Room for both before either takes its lists, which then cannot fail.
    m_triangleLists.Reserve(m_triangleLists.Count() + static_cast<int>(triangles.size()));
    m_polygonLists.Reserve(m_polygonLists.Count() + static_cast<int>(polygons.size()));
    for (std::unique_ptr<CSLCOLLADATriangleList>& list : triangles) m_triangleLists.Connect(std::move(list));
    for (std::unique_ptr<CSLCOLLADAPolygonList>& list : polygons) m_polygonLists.Connect(std::move(list));
}

void CSLCOLLADAMesh::MakeOwedFaceLists() const {
    if (m_geometry) m_geometry->ShowOwedFaces();
}

CSLBaseMaterial* CSLCOLLADAMesh::MaterialOf(TextView symbol) const {
    if (symbol.empty()) return nullptr;
    GeometryTable& geometries = COLLADASceneOf(*this).Geometries();
    const auto* model = dynamic_cast<const CSLCOLLADAModel*>(ParentModel());
    // The binding of the node goes first, then a material that the symbol itself names, and last a
    // new one made for the symbol. With "default" the last step is left out, so null is a normal
    // answer.
    CSLBaseMaterial* material = model ? geometries.FindMaterial(model->FindMaterialTarget(symbol)) : nullptr;
    if (!material) material = geometries.FindMaterial(symbol);
    return material || symbol == kNoMaterial ? material : geometries.AddMaterial(symbol);
}

void CSLCOLLADAMesh::UseMaterial(CSLBaseMaterial& material) const {
    CSLModel* model = ParentModel();
    if (!model) return;
    if (auto* listed = dynamic_cast<CSLCOLLADAMaterial*>(&material)) {
        std::vector<Link<CSLModel>>& users = listed->GetModelList();
        // Only the last user is compared, which keeps several face lists of one model from
        // entering it repeatedly. Models that come in the order A, B, A give three entries.
        if (users.empty() || users.back().Get() != model) users.emplace_back(model);
    }
    // The first material that the model uses decides; later ones leave the global material as it
    // is.
    if (!model->GlobalMaterial()) GiveGlobalMaterial(*model, material);
}

CSLCOLLADAShape* CSLCOLLADAMesh::QELShape() const {
    return m_geometry ? &m_geometry->Shape() : nullptr;
}

CSLQELVertexList* CSLCOLLADAMesh::QELVertexList() const {
    return m_geometry ? &m_geometry->Vertices() : nullptr;
}

CSLQELTriangleList* CSLCOLLADAMesh::AddTriangleList() {
    OpenGeometry();
    // The new list is read back from the end of this mesh's own lists, where the geometry has put
    // it.
    return m_geometry && m_geometry->AddFaces("triangles") ? QELTriangleLists()[GetQELTriangleListCount() - 1]
                                                           : nullptr;
}

CSLQELPolygonList* CSLCOLLADAMesh::AddPolygonList() {
    OpenGeometry();
    return m_geometry && m_geometry->AddFaces("polylist") ? QELPolygonLists()[GetQELPolygonListCount() - 1] : nullptr;
}

CSLQELShapeAnimation* CSLCOLLADAMesh::AddShapeAnimation(EFCurveInterpolationType interpolation) {
    // A mesh has one shape animation at most, and a second request changes nothing.
    if (ShapeAnimation()) return nullptr;
    // A controller carries the key shapes, so the animation's own template stays outside the document.
    auto storage = CdotQELTemplate::Create();
    storage->InitFromSchema("QEL_ShapeAnimation", Scene()->Parser());
    auto animation = std::make_unique<CSLCOLLADAShapeAnimation>(Scene(), ParentModel(), storage.get(), interpolation);
    animation->AdoptTemplate(std::move(storage));
    return Fixed(ConnectShapeAnimation(std::move(animation)));
}

std::unique_ptr<CSLCOLLADAShape> CSLCOLLADAMesh::ToKeyShape(std::unique_ptr<CSLCOLLADAMesh> mesh) {
    mesh->Fix();
    // Ownership is turned round here: the geometry gives up the shape, and the shape then takes
    // the mesh. The mesh must have an element, since without one `Fix` leaves `m_geometry` null.
    std::unique_ptr<CSLCOLLADAShape> shape = mesh->m_geometry->ReleaseShape();
    shape->SetMesh(std::move(mesh));
    return shape;
}

std::vector<CSLCOLLADAMesh::ShownFaces> CSLCOLLADAMesh::AllFaces() const {
    std::vector<ShownFaces> all;
    AppendFaces(OwnedFaceLists(m_polygonLists), all);
    AppendFaces(OwnedFaceLists(m_triangleLists), all);
    return all;
}

int CSLCOLLADAMesh::AfterRemoval(int status) {
    // The geometry is told whatever the status says, and the status is passed on unchanged.
    if (m_geometry) m_geometry->DropRemovedFaces();
    return status;
}

void CSLCOLLADAMesh::DropRemovedLists() {
    DropRemoved(m_polygonLists);
    DropRemoved(m_triangleLists);
}

int CSLCOLLADAMesh::Synchronize() {
    int status = TraceFailure(SynchronizeOwnParts(), "CSLQELGeometry::Synchronize");
    // The first failure ends the writing: the geometry is written only after the mesh's own parts,
    // and the strips only after both.
    if (status == kOk && m_geometry) status = COLLADASceneOf(*this).Geometries().Write(*m_geometry);
    return status != kOk ? status : SyncSteps().Then(m_stripLists, "CSLQELTriangleStripList::Synchronize").Status();
}

int CSLCOLLADAMesh::SynchronizeOwnParts() {
    CCOLLADATemplate* geometry = ElementOf(this);
    if (!geometry) return kOk;
    if (GetName() != m_storedName.View()) {
        m_storedName = Name();
        SetNameAttribute(*geometry, m_storedName);
    }
    // The base would make the name the id.
    if (!geometry->Attribute("id").empty()) geometry->SetWriteStyle(EWriteStyle::kNoID);
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the shared geometry writes the shape and the lists.
    const int status = CSLQELGeometry::Synchronize();
    // The style is meant for the call of the base alone, so it is put back even when that fails.
    geometry->SetWriteStyle(EWriteStyle::kOrdinary);
    return status;
}

}  // namespace lanthorn
