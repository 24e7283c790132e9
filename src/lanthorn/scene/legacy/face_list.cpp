/*
 * Keeps the index arrays of polygon, triangle and strip lists in step with the parameters of their
 * templates. A constructor binds the position indices at a fixed index, then the optional arrays
 * that the information text names: normals, colours, texture sets. Adders and removers keep that
 * order when they change the template, because the text tells which arrays exist but not where
 * they are. Synchronizing rebuilds the text from the arrays that are present and stores it with
 * the counts. Strips hold no such text and take it from their list.
 */
#include "lanthorn/scene/legacy/face_list.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/bodies/legacy_geometry.h"
#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/core/sync_steps.h"

namespace lanthorn {

// The list's own parameters win; the material is asked only when the base finds nothing, and gets
// "b.c" for "a.b.c".
CSLAnimatableType* LegacyFaceList::ParameterFromName(TextView path) {
    const std::optional<PathStep> step = SplitPath(path);
    if (!step) return nullptr;
    if (CSLAnimatableType* custom = CSLTemplate::ParameterFromName(path)) return custom;
    return GetMaterial() ? GetMaterial()->ParameterFromName(step->rest) : nullptr;
}

void LegacyFaceList::StoreHeader(int faceCount, TextView information) {
    StoreInt(kFaceCount, faceCount);
    StoreText(kInformation, information);
    StoreText(kMaterial, MaterialName());
}

// Each call of `next` moves on by one parameter, so the calls must keep the file's order. In
// version 3.50, positions at 3 with "NORMAL|TEX_COORD_UV0" put the normals at 4 and the texture
// set at 5.
template <typename Base, typename Record>
void IndexedFaces<Base, Record>::BindArrays(int positions, TextView information) {
    int index = positions;
    const auto next = [&](TextView name) {
        return ParameterOrAppended(this->Template(), index++, name, EVariantType::kIntArray);
    };
    const OptionalIndices optional = OptionalIndicesOf(information, HasNumberedSets());
    m_positions = IndexArray(next(kPositionIndices));
    if (optional.hasNormals) m_normals = std::make_unique<IndexArray>(next(kNormalIndices));
    if (optional.hasColors) m_colors = std::make_unique<IndexArray>(next(kColorIndices));
    while (m_uvs.size() < optional.textureSets) m_uvs.push_back(std::make_unique<IndexArray>(next(kTextureIndices)));
}

template <typename Base, typename Record>
auto IndexedFaces<Base, Record>::AddNormalArray() -> IndexArray* {
    if (m_normals) return nullptr;
    m_normals = Insert(0, kNormalIndices);
    return GetNormalArray();
}

template <typename Base, typename Record>
auto IndexedFaces<Base, Record>::AddColorArray() -> IndexArray* {
    if (m_colors) return nullptr;
    m_colors = Insert(m_normals ? 1 : 0, kColorIndices);
    return GetColorArray();
}

// The new set goes behind all arrays that are present. With normals, no colours and two sets the
// place is 3, so position indices at parameter 3 put the new set at 7.
template <typename Base, typename Record>
auto IndexedFaces<Base, Record>::AddUVArray() -> IndexArray* {
    if (!m_uvs.empty() && !HasNumberedSets()) return nullptr;
    std::unique_ptr<IndexArray> array =
        Insert((m_normals ? 1 : 0) + (m_colors ? 1 : 0) + GetUVArrayCount(), kTextureIndices);
    return array ? m_uvs.emplace_back(std::move(array)).get() : nullptr;
}

// `Remove` only empties the pointer, so the slot has to be popped as well, or it would still count
// as a set.
template <typename Base, typename Record>
int IndexedFaces<Base, Record>::RemoveUVArray() {
    if (m_uvs.empty()) return kNotFound;
    Remove(m_uvs.back());
    m_uvs.pop_back();
    return kOk;
}

template <typename Base, typename Record>
int IndexedFaces<Base, Record>::ClearUVArrays() {
    if (m_uvs.empty()) return kNotFound;
    while (!m_uvs.empty()) RemoveUVArray();
    return kOk;
}

// Must list the arrays in the order in which `BindArrays` reads them. Normals and two sets give
// "NORMAL|TEX_COORD_UV0|TEX_COORD_UV1"; before version 3.50 the texture entry has no number.
template <typename Base, typename Record>
std::string IndexedFaces<Base, Record>::Information() const {
    std::string text;
    const auto append = [&](TextView entry) { text += Join(text.empty() ? "" : "|", entry); };
    if (m_normals) append(kNormalSemantic);
    if (m_colors) append(kColorSemantic);
    for (int set = 0; set < GetUVArrayCount(); ++set) {
        append(Join(kTextureSemantic, HasNumberedSets() ? FormatInt(set) : ""));
    }
    return text;
}

template <typename Base, typename Record>
bool IndexedFaces<Base, Record>::HasNumberedSets() const {
    return this->Scene()->IsVersionAtLeast(3, 50);
}

// Counts from where the position parameter is now, not from a fixed index, as the classes keep it
// at different places.
template <typename Base, typename Record>
auto IndexedFaces<Base, Record>::Insert(int place, TextView name) -> std::unique_ptr<IndexArray> {
    if (!m_positions.ParameterReference()) return nullptr;
    CdotQELParams& params = this->Template()->Params();
    const int index = params.IndexOf(m_positions.ParameterReference()) + 1 + place;
    return std::make_unique<IndexArray>(params.Add(name, TinyVariant(EVariantType::kIntArray), index));
}

template <typename Base, typename Record>
int IndexedFaces<Base, Record>::Remove(std::unique_ptr<IndexArray>& array) {
    if (!array) return kNotFound;
    // The proxy still has to be bound here, since its parameter reference is what finds the index
    // to remove.
    if (CdotQELTemplate* source = this->Template()) {
        source->Params().Remove(source->Params().IndexOf(array->ParameterReference()));
    }
    array.reset();
    return kOk;
}

// The member templates are defined in this file and the header declares these instances extern, so
// a new combination of base and record needs a line in both.
template class IndexedFaces<LegacyFaceList, std::int32_t>;
template class IndexedFaces<LegacyFaceList, SLTriangle>;
template class IndexedFaces<CSLTemplate, std::int32_t>;

// The node counts are bound in the initializer list, before the body binds the positions: they
// come first in the template, at 4 and 5.
CSLPolygonList::CSLPolygonList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : IndexedFaces(scene, parent, source),
      m_nodeCounts(ParameterOrAppended(source, kNodeCounts, "polygonData", EVariantType::kIntArray)) {
    BindArrays(kPositions, StoredInformation());
}

int CSLPolygonList::Synchronize() {
    StoreHeader(GetPolygonCount(), Information());
    StoreInt(kNodeTotal, GetVertexIndices().GetUsed());
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    if (status != kOk) return status;
    // Checked last, so the template has already been updated when this gives `kFailed`.
    return NodeCountsFit(m_nodeCounts.Records(), GetVertexIndices().GetUsed()) ? kOk : kFailed;
}

CSLTriangleList::CSLTriangleList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : IndexedFaces(scene, parent, source) {
    BindArrays(kPositions, StoredInformation());
}

int CSLTriangleList::Synchronize() {
    StoreHeader(GetTriangleCount(), Information());
    return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
}

CSLTriangleStrip::CSLTriangleStrip(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                                   const CSLTriangleStripList* list)
    : IndexedFaces(scene, parent, source) {
    BindArrays(kPositions, list ? list->StoredInformation() : nullptr);
}

int CSLTriangleStrip::Synchronize() {
    StoreInt(kNodeCount, GetVertexIndices().GetUsed());
    return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
}

int CSLTriangleStripList::Synchronize() {
    const CSLTriangleStrip* first = GetTriangleStrips()[0];
    // The first strip speaks for the whole list. Without strips the stored text is kept, so the
    // named arrays are not forgotten.
    StoreHeader(GetTriangleStripCount(), first ? first->Information() : std::string(StoredInformation()));
    const int status = SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
                           .Then(m_strips, "CSLTriangleStrip::Synchronize")
                           .Status();
    if (status != kOk) return status;

    // A strip may lack arrays only at the end. If the list stores "NORMAL|TEX_COORD_UV0", a strip
    // with "NORMAL" fits, but one with only "TEX_COORD_UV0" fails, as its set would stand where
    // normals are expected.
    const auto fits = [&](const CSLTriangleStrip* strip) {
        return StoredInformation().starts_with(strip->Information());
    };
    return std::all_of(m_strips.begin(), m_strips.end(), fits) ? kOk : kFailed;
}

}  // namespace lanthorn
