/*
 * Hands out one shared geometry for each geometry element, so that meshes of the same element work
 * on the same object. During a write, `BeginWrite` opens a round in which a geometry is written
 * once, however many meshes ask, and `EndWrite` drops abandoned geometries, writes the rest and
 * closes the round. The table also keeps a running total of the memory asked for, which is held
 * against a limit that grows with the document. Materials are found through an index by name,
 * rebuilt when the library no longer matches it.
 */
#include "lanthorn/collada/geometry/geometry_table.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/effects/collada_libraries.h"
#include "lanthorn/collada/geometry/inputs.h"
#include "lanthorn/collada/geometry/shared_geometry.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/scene/appearance/qel_material.h"

namespace lanthorn {
namespace {

// In bytes.
constexpr std::int64_t kMinimumAllowance = std::int64_t{128} << 20;
constexpr std::int64_t kAllowancePerElement = 2048;
constexpr std::int64_t kAllowancePerValue = 64;

// Adds up the whole tree below `top`. An element with 100 values in its first parameter
// contributes 2048 + 6400 = 8448 bytes, besides what its children add.
std::int64_t AllowanceOf(const CdotQELTemplate& top) {
    std::int64_t bytes = kAllowancePerElement + kAllowancePerValue * top.Params().Value(0).Count();
    for (const CdotQELTemplate* child : top.GetChildren()) bytes += AllowanceOf(*child);
    return bytes;
}

}  // namespace

GeometryTable::GeometryTable(CSLCOLLADAScene& scene) : m_scene(scene), m_sources(scene) {}

// Defined here because the header only declares `SharedGeometry`, and the owning pointers need the
// complete type to destroy it.
GeometryTable::~GeometryTable() = default;

SharedGeometry& GeometryTable::Open(const CSLCOLLADAMesh& mesh, CCOLLADATemplate& geometry) {
    SharedGeometry*& known = m_byElement[&geometry];
    // A destroyed element may have had the same address.
    if (!known || !known->Element()) {
        known = m_geometries.emplace_back(std::make_unique<SharedGeometry>(mesh, geometry)).get();
    }
    return *known;
}

int GeometryTable::Write(SharedGeometry& geometry) {
    // Outside a round there is no set, and each call writes.
    return m_written && !m_written->insert(&geometry).second ? kOk : geometry.Write();
}

void GeometryTable::BeginWrite() {
    m_written.emplace();
}

int GeometryTable::EndWrite() {
    // Must come first, or the loop below would write geometries that are about to go.
    RemoveAbandoned();
    int status = kOk;
    for (const std::unique_ptr<SharedGeometry>& geometry : m_geometries) status |= Write(*geometry);
    m_written.reset();
    return status;
}

void GeometryTable::RemoveAbandoned() {
    std::vector<CdotQELTemplate*> abandoned;
    for (const std::unique_ptr<SharedGeometry>& geometry : m_geometries) {
        if (geometry->Element() && geometry->IsAbandoned()) abandoned.push_back(geometry->Element());
    }
    if (!abandoned.empty()) m_scene.RemoveTemplates(abandoned);
    // An entry whose geometry failed to be made holds none.
    const auto isGone = [](const SharedGeometry* geometry) { return !geometry || !geometry->Element(); };
    // The map goes first, since its test looks into objects that the next line destroys.
    std::erase_if(m_byElement, [&](const auto& entry) { return isGone(entry.second); });
    std::erase_if(m_geometries, [&](const auto& geometry) { return isGone(geometry.get()); });
}

bool GeometryTable::Afford(std::int64_t bytes) {
    if (m_isExhausted) return false;
    // Refused requests are not taken back, and once the limit is passed each later call fails
    // without another report.
    m_spent += bytes;
    if (m_spent <= kMinimumAllowance) return true;

    if (!m_documentAllowance) m_documentAllowance = m_scene.DocumentRoot() ? AllowanceOf(*m_scene.DocumentRoot()) : 0;
    // The minimum is 134217728 bytes. A document that accounts for 2048000 more raises the limit
    // to 136265728.
    m_isExhausted = m_spent > kMinimumAllowance + *m_documentAllowance;
    if (m_isExhausted) ReportError("The scene needs far more memory than a document of this size can account for");
    return !m_isExhausted;
}

void GeometryTable::Report(const CCOLLADATemplate& part, TextView problem) const {
    constexpr std::size_t kLongestID = 200;
    ReportError(
        Join("\"", part.TypeName(), "\" of geometry \"", GeometryIDOf(&part).substr(0, kLongestID), "\": ", problem));
}

void GeometryTable::ReportError(TextView text) const {
    if (m_scene.Parser()) m_scene.Parser()->ReportMessage(text, EParserMessageLevel::kError);
}

CSLBaseMaterial* GeometryTable::FindMaterial(TextView name) {
    const CSLMaterialLibrary* library = m_scene.GetMaterialLibrary();
    if (!library) return nullptr;
    const CSLBaseMaterial* known = m_materials.Find(name);
    // The index is stale when the number of materials has changed, or when the material found has
    // been renamed since.
    if (library->GetMaterialCount() != m_indexedMaterials || (known && known->GetName() != name)) IndexMaterials();
    CSLBaseMaterial* material = m_materials.Find(name);
    return material ? material : m_undefinedMaterials.Find(name);
}

void GeometryTable::IndexMaterials() {
    const CSLMaterialLibrary& library = *m_scene.GetMaterialLibrary();
    m_materials.Clear();
    for (CSLBaseMaterial* material : library.GetMaterialList()) m_materials.Add(material->GetName(), material);
    m_indexedMaterials = library.GetMaterialCount();
}

CSLBaseMaterial* GeometryTable::AddMaterial(TextView name) {
    auto* library = dynamic_cast<CSLCOLLADAMaterialLibrary*>(m_scene.AddMaterialLibrary());
    CSLBaseMaterial* material = library ? library->AddUndefinedMaterial(name) : nullptr;
    if (!material) return nullptr;
    m_materials.Add(material->GetName(), material);
    // The library may have given another name. The symbol asked for is then kept apart, where
    // rebuilding the index does not lose it.
    if (material->GetName() != name) m_undefinedMaterials.Add(name, material);
    // Counts the new material as indexed, so that the next search need not rebuild the index.
    ++m_indexedMaterials;
    return material;
}

}  // namespace lanthorn
