/*
 * Reads the "mesh" of one geometry element into a shape, a vertex list and face elements, which
 * the meshes drawing that geometry have in common. The constructor reads them in that order, as
 * each builds on the one before. The vertex list and the face lists of the first mesh may be owed:
 * they are made when first needed, under a lock, with an atomic flag telling other threads when
 * they are ready. `Write` takes the same path back to the document, from vertices and sources to
 * symbols and faces.
 */
#include "lanthorn/collada/geometry/shared_geometry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/short_list_room.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/warnings.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"
#include "lanthorn/scene/appearance/base_material.h"

namespace lanthorn {
namespace {

// A first mesh named "box" gives new vertices the id "box-Vtx", until a write derives the id from
// that of the geometry.
constexpr TextView kVerticesSuffix = "-Vtx";
constexpr TextView kVertexListType = "QEL_VertexList";

/// Of the face elements of most meshes together.
constexpr std::size_t kFewInputs = 8;

/// What each mesh of a geometry draws one face element with.
using Materials = std::vector<const CSLBaseMaterial*>;

// The order in which `Write` leaves the children: sources, vertices, face elements, then "extra".
// Unknown children rank with the face elements.
int MeshRank(const CdotQELTemplate& child) {
    if (child.IsNamed("source")) return 0;
    if (child.IsNamed("vertices")) return 1;
    return child.IsNamed("extra") ? 3 : 2;
}

// Asked only of a geometry without a "mesh": a child besides "asset" and "extra" means that it
// already holds something else.
bool HasOtherShape(const CCOLLADATemplate& geometry) {
    return std::ranges::any_of(geometry.Children(), [](const CCOLLADATemplate* child) {
        return !child->IsNamed("asset") && !child->IsNamed("extra");
    });
}

const CSLBaseMaterial* FirstOf(const Materials& materials) {
    const auto first = std::ranges::find_if(materials, [](const CSLBaseMaterial* material) { return material; });
    return first == materials.end() ? nullptr : *first;
}

/// A symbol stays for as long as it stands for a material, since the nodes may bind more to it than that.
std::string WantedSymbol(const FaceElement& faces, const CSLBaseMaterial* material) {
    // Without a material, an element that had no symbol stays without one, while any other symbol
    // gives way to the one for no material.
    if (!material) return faces.Symbol().empty() ? "" : std::string(CSLCOLLADAMesh::kNoMaterial);
    return faces.SymbolHasMaterial() ? std::string(faces.Symbol()) : material->GetQualifiedName();
}

}  // namespace

SharedGeometry::SharedGeometry(const CSLCOLLADAMesh& first, CCOLLADATemplate& geometry)
    : m_scene(*first.Scene()), m_geometry(&geometry), m_mesh(geometry.Child("mesh")) {
    if (!m_mesh) {
        CCOLLADATemplate* standIn = nullptr;
        if (HasOtherShape(geometry)) {
            standIn = (Rare().standIn = CCOLLADATemplate::Create("geometry")).get();
            standIn->AddAttribute("id", geometry.Attribute("id"));
        }
        m_isNew = !standIn;
        m_verticesNeedID = true;
        m_mesh = (standIn ? *standIn : geometry).AddChild("mesh");
        m_mesh->AddChild("vertices")->AddAttribute("id", Join(first.GetName(), kVerticesSuffix));
    }
    m_vertices = m_mesh->Child("vertices");
    ReadShape(first.ParentModel(), *m_mesh->ParentElement());
    ReadVertices(first.ParentModel());
    ReadFaces();
    WarnOfOtherFaces();
}

SharedGeometry::~SharedGeometry() {
    // The meshes point back here without owning, so those still alive must forget this object.
    // Links to destroyed meshes are empty and are skipped.
    if (m_firstMesh) m_firstMesh->m_geometry = nullptr;
    if (!m_rare) return;
    for (const Link<CSLCOLLADAMesh>& mesh : m_rare->otherMeshes) {
        if (mesh) mesh->m_geometry = nullptr;
    }
}

void SharedGeometry::ReadShape(CSLModel* model, CCOLLADATemplate& geometry) {
    // Those of the triangles go first.
    ShortListRoom<CCOLLADATemplate*, kFewInputs> room;
    // The room is declared before the vector that takes its memory from it, and so outlives it.
    std::pmr::vector<CCOLLADATemplate*> inputs(&room);
    inputs.reserve(kFewInputs);
    // Two passes over the same children: with a "polylist" ahead of a "triangles" element, the
    // inputs of the triangles still come first.
    for (const bool isTriangles : {true, false}) {
        for (const CdotQELTemplate* child : m_mesh->GetChildren()) {
            const CCOLLADATemplate* faces = AsElement(child);
            if (!faces || !FaceElement::IsFaceElement(*faces) || faces->IsNamed("triangles") != isTriangles) continue;
            for (CdotQELTemplate* part : faces->GetChildren()) {
                if (CCOLLADATemplate* input = AsInput(part)) inputs.push_back(input);
            }
        }
    }
    m_ownShape = std::make_unique<CSLCOLLADAShape>(&m_scene, model, &geometry, m_vertices.Get(), inputs);
}

std::unique_ptr<CSLCOLLADAShape> SharedGeometry::ReleaseShape() {
    // Noted before the move empties `m_ownShape`, so that the shape can still be reached after its
    // ownership has passed to the caller. A second call returns null and leaves the note as it is.
    if (m_ownShape) Rare().releasedShape = m_ownShape.get();
    return std::move(m_ownShape);
}

/// Only a new geometry records its vertex list in the document.
void SharedGeometry::ReadVertices(CSLModel* model) {
    // Takes only what the document says of the vertices. Unless the geometry is new, the list
    // itself is made when `Vertices` first asks for it.
    m_shownVertices = CSLCOLLADAVertexList::Read(m_vertices.Get(), Shape());
    m_vertexModel = model;
    if (m_isNew) m_geometry->GetChildren().Add(MakeVertexList());
}

CSLCOLLADAVertexList& SharedGeometry::Vertices() {
    // Pairs with the release in `MakeVertexList`: a thread that sees the flag set also sees the
    // finished list, and needs no lock.
    if (!m_hasVertexList.load(std::memory_order_acquire)) MakeOwedVertexList();
    return *m_vertexList->list;
}

void SharedGeometry::MakeOwedVertexList() {
    // Readers of a scene may share it between threads.
    static std::mutex making;
    const std::lock_guard lock(making);
    // Another thread may have made the list while this one waited. A second list would replace the
    // one whose reference was already handed out.
    if (m_hasVertexList.load(std::memory_order_relaxed)) return;
    std::unique_ptr<CdotQELTemplate> storage = MakeVertexList();
    // `MakeVertexList` replaces `m_vertexList`, so the storage can be attached only afterwards. It
    // stays with the list here, whereas a new geometry takes it into its children.
    m_vertexList->storage = std::move(storage);
}

std::unique_ptr<CdotQELTemplate> SharedGeometry::MakeVertexList() {
    auto storage = NewNamedTemplate(kVertexListType);
    // Room once for a column for each input.
    storage->Params().Reserve(2 + static_cast<int>(m_shownVertices.semantics.size()));
    AddNamedParameters(storage->Params(), {{"Attributes", TinyVariant(EVariantType::kStringArray)},
                                           {"nbAttributes", TinyVariant::Int(0)}});
    auto made = std::make_unique<OwnVertexList>();
    // The list works on the storage by its address, which stays the same when the owning pointer
    // is moved to the caller.
    made->list = std::make_unique<CSLCOLLADAVertexList>(&m_scene, m_vertexModel.Get(), storage.get(), m_shownVertices);
    m_vertexList = std::move(made);
    // Comes last, since from here on other threads may use the list without the lock.
    m_hasVertexList.store(true, std::memory_order_release);
    return storage;
}

void SharedGeometry::ReadFaces() {
    const CSLQELShape::AttributeList* positions = Shape().GetVertexPositionList();
    int vertexCount = m_shownVertices.count;
    // The positions limit the count: with 8 of them, a count of 0 or 12 becomes 8, while 5 stays
    // 5.
    if (positions && (vertexCount == 0 || vertexCount > positions->GetCount())) vertexCount = positions->GetCount();

    // Each element is written with the id of the vertices, whether it had it or not.
    const TextView verticesID = AttributeOf(m_vertices.Get(), "id");
    // What each face element will add to the document is the text of this id. When the vertices
    // have none, the id of the geometry stands in for it, as the new one is derived from that.
    const std::int64_t cost = std::ssize(verticesID.empty() ? m_geometry->Attribute("id") : verticesID);
    for (CdotQELTemplate* child : m_mesh->GetChildren()) {
        CCOLLADATemplate* element = AsElement(child);
        // The allowance is asked last, so other children cost nothing. Once it is exhausted, the
        // remaining face elements are passed over.
        if (!element || !FaceElement::IsFaceElement(*element) || !Table().Afford(cost)) continue;
        auto faces = std::make_unique<FaceElement>(m_scene, *element, &Shape(), vertexCount);
        // An element that is not shown gets no entry here, but stays in the document.
        if (faces->IsShown()) m_faces.insert(m_faces.end(), std::move(faces));
    }
}

void SharedGeometry::WarnOfOtherFaces() const {
    // One pass over the children, since most meshes have none of these.
    bool hasStrips = false;
    bool hasFans = false;
    bool hasHoles = false;
    for (CdotQELTemplate* child : m_mesh->GetChildren()) {
        const CCOLLADATemplate* element = AsElement(child);
        if (!element) continue;
        hasStrips |= element->IsNamed("tristrips");
        hasFans |= element->IsNamed("trifans");
        hasHoles |= element->IsNamed("polygons") && element->Child("ph");
    }
    // Called only when there is something to warn of, so the text is not built for nothing.
    const auto geometry = [&] { return Quoted(m_geometry->Attribute("id")); };
    for (const auto& [name, isThere] : {std::pair{"tristrips", hasStrips}, std::pair{"trifans", hasFans}}) {
        if (isThere) Warn(m_scene, Join("The \"", name, "\" of geometry ", geometry(), " are not in its mesh."));
    }
    if (hasHoles) {
        Warn(m_scene, Join("The \"ph\" polygons of \"polygons\" in geometry ", geometry(), " are not in its mesh."));
    }
}

SharedGeometry::RareMembers& SharedGeometry::Rare() {
    // Made on first use. Code that only reads tests `m_rare` itself, and so does not create it.
    if (!m_rare) m_rare = std::make_unique<RareMembers>();
    return *m_rare;
}

GeometryTable& SharedGeometry::Table() const {
    return CheckedCast<CSLCOLLADAScene>(m_scene).Geometries();
}

void SharedGeometry::AddMesh(CSLCOLLADAMesh& mesh) {
    // The flag stays set after the first mesh is destroyed, so a later mesh never takes its place.
    // What is owed must be shown before a second mesh joins, because the debt is to the first mesh
    // alone.
    if (std::exchange(m_hasMesh, true)) {
        ShowOwedFaces();
        Rare().otherMeshes.emplace_back(&mesh);
    } else {
        m_firstMesh = &mesh;
    }
}

bool SharedGeometry::MayOweFaces(const CSLCOLLADAMesh& mesh) const {
    // A single symbol on any face element rules out owing. A geometry without face elements
    // passes.
    return &mesh == m_firstMesh.Get() &&
           std::ranges::all_of(Faces(), [](const FaceElement* faces) { return faces->Symbol().empty(); });
}

void SharedGeometry::OweFaces(std::size_t afforded) {
    // The debt covers all face elements or none. If only some could be afforded, those are shown
    // at once, counted from the front.
    if (afforded == m_faces.size()) {
        m_owesFaces.store(true, std::memory_order_release);
    } else if (m_firstMesh) {
        m_firstMesh->ShowEach({m_faces.data(), afforded}, m_vertexModel.Get());
    }
}

void SharedGeometry::MakeOwedFaceLists() {
    // Readers of a scene may share it between threads.
    static std::mutex making;
    const std::lock_guard lock(making);
    // Checked again under the lock, or two waiting threads would both show the faces and the mesh
    // would have each list twice.
    if (!m_owesFaces.load(std::memory_order_relaxed)) return;
    if (m_firstMesh) m_firstMesh->ShowEach(Faces(), m_vertexModel.Get());
    // Cleared only after the lists are there, for the threads that read the flag without the lock.
    // If the first mesh is gone, the debt simply lapses.
    m_owesFaces.store(false, std::memory_order_release);
}

std::vector<CSLCOLLADAMesh*> SharedGeometry::Meshes() const {
    std::vector<CSLCOLLADAMesh*> meshes;
    if (m_firstMesh) meshes.push_back(m_firstMesh.Get());
    if (!m_rare) return meshes;
    for (const Link<CSLCOLLADAMesh>& mesh : m_rare->otherMeshes) {
        if (mesh) meshes.push_back(mesh.Get());
    }
    return meshes;
}

bool SharedGeometry::AddFaces(TextView elementName) {
    if (!m_mesh) return false;
    // Has to precede the insertion: showing the owed faces later would include the new element,
    // which the loop below shows as well.
    ShowOwedFaces();
    CCOLLADATemplate* element = m_mesh->AddChild(elementName);
    element->AddAttribute("count", "0");
    element->AddAttribute("material", CSLCOLLADAMesh::kNoMaterial);
    FaceElement& faces = **m_faces.insert(m_faces.end(), std::make_unique<FaceElement>(m_scene, *element));
    for (CSLCOLLADAMesh* mesh : Meshes()) mesh->ShowFaces(faces);
    return true;
}

void SharedGeometry::DropRemovedFaces() {
    ShowOwedFaces();
    // An entry whose element has been destroyed is the sign of removed faces. The meshes are told
    // only after the entries are gone, and not at all when nothing was removed.
    const auto removed = std::remove_if(m_faces.begin(), m_faces.end(),
                                        [](const std::unique_ptr<FaceElement>& faces) { return !faces->Element(); });
    if (removed == m_faces.end()) return;
    m_faces.erase(removed, m_faces.end());
    for (CSLCOLLADAMesh* mesh : Meshes()) mesh->DropRemovedLists();
}

// The order matters: face elements refer to the id of the vertices and to the sources of the
// shape, so both are settled before them. The first failure keeps the remaining face elements from
// being written, but symbols are still set and the children still sorted. A geometry without a
// mesh or a shape has nothing to write, which counts as success.
int SharedGeometry::Write() {
    if (!m_mesh || !ShapeOrNull()) return kOk;
    // Also shows what is owed, so that `WriteSymbols` finds the materials of the first mesh.
    DropRemovedFaces();
    m_isNew = false;
    ReportLostEdits();

    WriteVertices();
    int status = TraceFailure(Shape().Synchronize(), "CSLQELShape::Synchronize");
    if (status == kOk && VertexList()) {
        status = TraceFailure(VertexList()->Synchronize(), "CSLQELVertexList::Synchronize");
    }
    WriteSymbols();
    for (FaceElement* faces : Faces()) {
        if (status != kOk) break;
        status = TraceFailure(
            faces->Write(Shape(), AttributeOf(m_vertices.Get(), "id")),
            faces->HoldsTriangles() ? "CSLQELTriangleList::Synchronize" : "CSLQELPolygonList::Synchronize");
    }
    SortChildren(*m_mesh.Get(), MeshRank);
    return status;
}

// Only tells the user what will be lost. The write goes on regardless.
void SharedGeometry::ReportLostEdits() const {
    if (m_vertices && VertexList() && VertexList()->IsReordered()) {
        Table().Report(*m_vertices.Get(), "the indices of the vertex list cannot be written");
    }
    if (StandIn() && (!m_faces.empty() || Shape().GetAttributeListCount() > 0)) {
        Table().Report(*m_vertices.Get(), "the geometry is no mesh, so what was added to it cannot be written");
    }
}

void SharedGeometry::WriteVertices() {
    if (m_vertices && (m_verticesNeedID || m_vertices->Attribute("id").empty())) {
        // The old id goes first, or `UnusedID` would find it taken by the vertices themselves and
        // turn "box-Vtx" into "box-Vtx1".
        m_vertices->RemoveAttribute("id");
        m_vertices->AddAttribute("id", UnusedID(m_mesh.Get(), Join(AttributeOf(Element(), "id"), kVerticesSuffix)));
        m_verticesNeedID = false;
    }
    // The record of an earlier write is never read, but must not contradict the sources.
    CCOLLADATemplate* record = m_geometry ? m_geometry->FindExtraChild(kVertexListType) : nullptr;
    // Reached only through its count: a record stays while the list has as many vertices as were
    // read.
    if (record && VertexList() && VertexList()->GetCount() != m_shownVertices.count)
        record->GetParent()->GetChildren().Remove(record);
}

/// Elements can share a symbol only when each mesh draws them all with one material.
void SharedGeometry::WriteSymbols() {
    const std::vector<CSLCOLLADAMesh*> meshes = Meshes();
    if (meshes.empty()) return;
    // For each element, the materials stand in the order of the meshes, null where a mesh has
    // none. Two elements are drawn alike when these lists are equal.
    std::unordered_map<const CCOLLADATemplate*, Materials> materialsOf;
    for (const CSLCOLLADAMesh* mesh : meshes) {
        for (const CSLCOLLADAMesh::ShownFaces& shown : mesh->AllFaces()) {
            materialsOf[shown.element].push_back(shown.list->GetMaterial());
        }
    }

    std::map<std::string, const Materials*> taken;
    for (FaceElement* faces : Faces()) {
        // An element that no mesh shows gets an empty list, and so no material. `taken` keeps the
        // addresses of these lists, which do not move as the map grows.
        const Materials& materials = materialsOf[faces->Element()];
        const std::string wanted = WantedSymbol(*faces, FirstOf(materials));
        if (wanted.empty()) continue;
        std::string symbol = wanted;
        // A free symbol is taken at once, and one in use is shared if its materials are the same.
        // Suppose three elements want "red", with materials A B, A C and A B: they get "red",
        // "red_1" and "red".
        for (int number = 1; *taken.try_emplace(symbol, &materials).first->second != materials; ++number) {
            symbol = Join(wanted, "_", FormatInt(number));
        }
        faces->SetSymbol(symbol, FirstOf(materials) != nullptr);
    }
}

}  // namespace lanthorn
