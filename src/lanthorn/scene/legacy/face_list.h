// The topology of a mesh of versions 3.0 to 3.60: polygons, triangles and strips, as indices into its shape.
//
// The indices are those of the file. Whoever follows one checks it against the array that it points into.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/geometry/face_material.h"
#include "lanthorn/scene/proxies/array_proxy.h"

namespace lanthorn {

using SLTriangle = std::array<std::int32_t, 3>;

/// Faces of one material.
class LegacyFaceList : public CSLTemplate, public FaceMaterial {
public:
    using CSLTemplate::CSLTemplate;

    /// Knows "set.parameter", and leaves what follows the first dot of any other path to the material.
    CSLAnimatableType* ParameterFromName(TextView path) override;

    TextView StoredMaterialName() const override { return StoredText(kMaterial); }
    /// Which arrays follow the position indices, as it was last read or written: "NORMAL|TEX_COORD_UV0".
    TextView StoredInformation() const { return StoredText(kInformation); }

protected:
    void StoreHeader(int faceCount, TextView information);

private:
    enum Parameter { kFaceCount, kInformation, kMaterial };
};

/// Adds to `Base` an array of position indices, and optional ones for normals, colours and sets of texture
/// coordinates. A `Record` is one index, or those of a triangle.
///
/// An accessor gives null when the array is absent, and removing then gives 36. New arrays are empty.
template <typename Base, typename Record>
class IndexedFaces : public Base {
public:
    using IndexArray = CSLArrayProxy<Record, std::int32_t, std::is_same_v<Record, SLTriangle> ? 3 : 1>;

    IndexArray& GetVertexIndices() { return m_positions; }
    const IndexArray& GetVertexIndices() const { return m_positions; }

    IndexArray* GetNormalArray() const { return m_normals.get(); }
    Record* GetNormalIndicesPtr() const { return DataOf(GetNormalArray()); }
    /// Null when there is one.
    IndexArray* AddNormalArray();
    int RemoveNormalArray() { return Remove(m_normals); }

    IndexArray* GetColorArray() const { return m_colors.get(); }
    Record* GetColorIndicesPtr() const { return DataOf(GetColorArray()); }
    /// Null when there is one.
    IndexArray* AddColorArray();
    int RemoveColorArray() { return Remove(m_colors); }

    int GetUVArrayCount() const { return static_cast<int>(m_uvs.size()); }
    IndexArray* GetUVArray(int index) const { return PointerRange<IndexArray>(m_uvs)[index]; }
    Record* GetUVIndicesPtr(int index) const { return DataOf(GetUVArray(index)); }
    /// Null for a second one in version 3.0.
    IndexArray* AddUVArray();
    /// Removes the last one.
    int RemoveUVArray();
    int ClearUVArrays();

    /// The text that names the optional arrays that are present.
    std::string Information() const;

protected:
    using Base::Base;

    /// For constructors: binds the parameter at the index, and behind it those that the information names. A
    /// template that was made from its definition gets them first.
    void BindArrays(int positions, TextView information);

private:
    static Record* DataOf(const IndexArray* array) { return array ? array->ArrayPtr() : nullptr; }

    bool HasNumberedSets() const;
    /// A new array behind that many optional ones; null when there are no position indices to follow.
    std::unique_ptr<IndexArray> Insert(int place, TextView name);
    int Remove(std::unique_ptr<IndexArray>& array);

    IndexArray m_positions;
    std::unique_ptr<IndexArray> m_normals;
    std::unique_ptr<IndexArray> m_colors;
    std::vector<std::unique_ptr<IndexArray>> m_uvs;
};

extern template class IndexedFaces<LegacyFaceList, std::int32_t>;
extern template class IndexedFaces<LegacyFaceList, SLTriangle>;
extern template class IndexedFaces<CSLTemplate, std::int32_t>;

/// The index arrays hold the nodes of all polygons, one polygon after the other.
class CSLPolygonList : public IndexedFaces<LegacyFaceList, std::int32_t> {
public:
    CSLPolygonList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kPolygonList; }
    int Synchronize() override;

    int GetPolygonCount() const { return m_nodeCounts.GetUsed(); }
    IndexArray& GetPolygonNodeCounts() { return m_nodeCounts; }
    const IndexArray& GetPolygonNodeCounts() const { return m_nodeCounts; }

private:
    enum Parameter { kNodeTotal = 3, kNodeCounts, kPositions };

    IndexArray m_nodeCounts;
};

class CSLTriangleList : public IndexedFaces<LegacyFaceList, SLTriangle> {
public:
    CSLTriangleList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kTriangleList; }
    int Synchronize() override;

    int GetTriangleCount() const { return GetVertexIndices().GetUsed(); }

private:
    enum Parameter { kPositions = 3 };
};

class CSLTriangleStripList;

class CSLTriangleStrip : public IndexedFaces<CSLTemplate, std::int32_t> {
public:
    /// The strip has the arrays that its list's `StoredInformation` names.
    CSLTriangleStrip(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, const CSLTriangleStripList* list);

    ETemplateType Type() const override { return ETemplateType::kTriangleStrip; }
    int Synchronize() override;

private:
    enum Parameter { kNodeCount, kPositions };
};

/// A file names the optional arrays once for the whole list, so every strip must have those of the first.
class CSLTriangleStripList : public LegacyFaceList {
public:
    using LegacyFaceList::LegacyFaceList;

    ETemplateType Type() const override { return ETemplateType::kTriangleStripList; }
    /// 4 when an array of a later strip would be lost, or be written as another. Arrays that a strip lacks at its end
    /// are written as zeros.
    int Synchronize() override;

    PointerRange<CSLTriangleStrip> GetTriangleStrips() const { return m_strips.Items(); }
    int GetTriangleStripCount() const { return m_strips.Count(); }
    CSLTriangleStrip* ConnectTriangleStrip(std::unique_ptr<CSLTriangleStrip>&& strip) {
        return m_strips.Connect(std::move(strip));
    }
    CSLTriangleStrip* AddTriangleStrip() { return m_strips.Add(*this, "DY_TriStrip", this); }
    /// 16 when there is no such strip.
    int RemoveTriangleStrip(int index) { return m_strips.Remove(index); }
    int RemoveTriangleStrip(const CSLTriangleStrip* strip) { return m_strips.Remove(strip); }
    int ClearTriangleStrips() { return m_strips.Clear(); }

private:
    OwnedList<CSLTriangleStrip> m_strips;
};

}  // namespace lanthorn
