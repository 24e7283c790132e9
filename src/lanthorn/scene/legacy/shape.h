// The vertex data of versions 3.0 to 3.60: the shape of a mesh or a cluster, or one key of a shape animation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lanthorn/base/vector.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/legacy/shape_array.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {

/// Positions, normals and colours. Arrays of a semantic that the shape does not know stay in the file as they are.
///
/// An accessor gives null when the array is absent or the shape has the other storage mode. So does an adder when
/// the array is present. Removing gives 36 when it is absent, and 4 when the template no longer has it.
class CSLBaseShape : public CSLTemplate {
public:
    using EShapeType = lanthorn::EShapeType;
    using VectorArray = ShapeArray<CDYBCVector3D>;
    using ColorArray = ShapeArray<CDYBCVector4D>;

    /// `type` counts only when the template names no storage mode.
    CSLBaseShape(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShapeType type);

    /// A shape of the class that the file's version asks for, with positions, on a new template under the owner's.
    /// Null from version 5.0 on.
    static std::unique_ptr<CSLBaseShape> CreateUnder(CSLTemplate& owner, EShapeType type);

    /// Adds empty positions when there are none.
    int Fix() override;
    int Synchronize() override;

    EShapeType GetShapeType() const { return m_type; }

    int GetVertexPositionCount() const { return m_positions.Count(); }
    VectorArray::OrderedList* GetVertexPositionList() const { return m_positions.Ordered(); }
    VectorArray::IndexedList* GetIndexedVertexPositionList() const { return m_positions.Indexed(); }
    CDYBCVector3D* GetVertexPositionListPtr() const { return m_positions.OrderedPtr(); }
    SLIndexedValue<CDYBCVector3D>* GetIndexedVertexPositionListPtr() const { return m_positions.IndexedPtr(); }

    int GetNormalCount() const { return m_normals.Count(); }
    VectorArray::OrderedList* GetNormalList() const { return m_normals.Ordered(); }
    VectorArray::IndexedList* GetIndexedNormalList() const { return m_normals.Indexed(); }
    CDYBCVector3D* GetNormalListPtr() const { return m_normals.OrderedPtr(); }
    SLIndexedValue<CDYBCVector3D>* GetIndexedNormalListPtr() const { return m_normals.IndexedPtr(); }
    int RemoveNormalList() { return RemoveArray(m_normals, kNormalSemantic); }

    int GetColorCount() const { return m_colors.Count(); }
    ColorArray::OrderedList* GetColorList() const { return m_colors.Ordered(); }
    ColorArray::IndexedList* GetIndexedColorList() const { return m_colors.Indexed(); }
    CDYBCVector4D* GetColorListPtr() const { return m_colors.OrderedPtr(); }
    SLIndexedValue<CDYBCVector4D>* GetIndexedColorListPtr() const { return m_colors.IndexedPtr(); }
    ColorArray::OrderedList* AddColorList();
    ColorArray::IndexedList* AddIndexedColorList();
    int RemoveColorList() { return RemoveArray(m_colors, kColorSemantic); }

protected:
    std::vector<ShapeGroup> Groups() const;
    /// The place behind positions, normals and colours in a shape that has its groups in that order.
    int PlaceAfterColors() const { return PlaceAfterNormals() + (m_colors.IsPresent() ? 1 : 0); }

    /// Makes an empty group in front of the one at that place, or at the end when there are fewer. Nothing when
    /// the template is none of a shape.
    std::optional<ShapeGroup> InsertGroup(int place, TextView semantic, bool hasSetName = false);
    int RemoveGroup(const CdotQELParam* count, TextView semantic);

    /// False when nothing was added.
    template <typename Value>
    bool AddArray(ShapeArray<Value>& array, EShapeType type, int place, TextView semantic);
    template <typename Value>
    int RemoveArray(ShapeArray<Value>& array, TextView semantic) {
        return array.IsPresent() ? RemoveGroup(array.Unbind(), semantic) : kNotFound;
    }

private:
    enum Parameter { kArrayCount, kType };

    int PlaceAfterNormals() const { return m_normals.IsPresent() ? 2 : 1; }

    EShapeType m_type;
    VectorArray m_positions;
    VectorArray m_normals;
    ColorArray m_colors;
};

using UVArray = ShapeArray<CDYBCVector2D>;

/// The shape of version 3.0, with at most one array of texture coordinates.
class CSLShape : public CSLBaseShape {
public:
    CSLShape(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShapeType type);

    ETemplateType Type() const override { return ETemplateType::kShape; }
    int Synchronize() override;

    int GetUVCoordCount() const { return m_coordinates.Count(); }
    UVArray::OrderedList* GetUVCoordList() const { return m_coordinates.Ordered(); }
    UVArray::IndexedList* GetIndexedUVCoordList() const { return m_coordinates.Indexed(); }
    CDYBCVector2D* GetUVCoordListPtr() const { return m_coordinates.OrderedPtr(); }
    SLIndexedValue<CDYBCVector2D>* GetIndexedUVCoordListPtr() const { return m_coordinates.IndexedPtr(); }
    UVArray::OrderedList* AddUVCoordList();
    UVArray::IndexedList* AddIndexedUVCoordList();
    int RemoveUVCoordList() { return RemoveArray(m_coordinates, kTextureSemantic); }

private:
    UVArray m_coordinates;
};

/// One numbered set of texture coordinates of a `CSLShape_35`.
class CSLUVCoordArray {
public:
    /// On the four parameters from `first` on: count, semantic, texture space and values.
    CSLUVCoordArray(CdotQELTemplate* source, int first, EShapeType type);

    int Synchronize();

    int GetUVCoordCount() const { return m_set.Count(); }
    UVArray::OrderedList* GetUVCoordList() const { return m_set.Ordered(); }
    UVArray::IndexedList* GetIndexedUVCoordList() const { return m_set.Indexed(); }
    CDYBCVector2D* GetUVCoordListPtr() const { return m_set.OrderedPtr(); }
    SLIndexedValue<CDYBCVector2D>* GetIndexedUVCoordListPtr() const { return m_set.IndexedPtr(); }

    TextView GetTextureSpace() const { return m_textureSpace; }
    void SetTextureSpace(TextView name) { m_textureSpace = name; }

private:
    friend class CSLShape_35;

    enum Offset { kTextureSpace = 2, kValues };

    UVArray m_set;
    CSLStringProxy m_textureSpace;
};

/// The shape of versions 3.50 and 3.60. Its sets are "TEX_COORD_UV0", "TEX_COORD_UV1" and so on, as far as the file
/// has them in unbroken order.
class CSLShape_35 : public CSLBaseShape {
public:
    CSLShape_35(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EShapeType type);

    ETemplateType Type() const override { return ETemplateType::kShape35; }
    int Synchronize() override;

    PointerRange<CSLUVCoordArray> GetUVCoordArrays() const { return m_sets; }
    int GetUVCoordArrayCount() const { return static_cast<int>(m_sets.size()); }
    CSLUVCoordArray* AddUVCoordArray();
    /// Removes the last set.
    int RemoveUVCoordArray();
    /// Succeeds when there are none.
    int ClearUVCoordArrays();

private:
    std::string NextSemantic() const;
    CSLUVCoordArray* BindSet(const ShapeGroup& group);

    std::vector<std::unique_ptr<CSLUVCoordArray>> m_sets;
};

}  // namespace lanthorn
