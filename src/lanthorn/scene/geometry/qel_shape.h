#pragma once

#include "lanthorn/scene/geometry/qel_attribute_list.h"
#include "lanthorn/scene/geometry/shape_type.h"

namespace lanthorn {

using EQELShapeType = EShapeType;

/// The vertex data of a mesh of version 5.0 or later, or one key of its shape animation, as lists of attributes.
/// Removing gives 2 when there is no such list.
class CSLQELShape : public CSLTemplate {
public:
    using AttributeList = CSLQELSubComponentAttributeList;

    // The semantics.
    static constexpr TextView kPosition = "POSITION";
    static constexpr TextView kNormal = "NORMAL";
    static constexpr TextView kColor = "COLOR";
    static constexpr TextView kTexCoord = "TEXCOORD";
    static constexpr TextView kWeightMap = "WEIGHTMAP";
    static constexpr TextView kTexTangent = "TEXTANGENT";
    static constexpr TextView kTexBinormal = "TEXBINORMAL";

    CSLQELShape(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EQELShapeType type);

    /// Ordered unless the template says "INDEXED".
    static EQELShapeType StoredShapeType(const CdotQELTemplate& source);

    ETemplateType Type() const override { return ETemplateType::kQELShape; }
    int Synchronize() override;

    EQELShapeType GetShapeType() const { return m_type; }

    PointerRange<AttributeList> AttributeLists() const { return m_lists.Items(); }
    int GetAttributeListCount() const { return m_lists.Count(); }
    AttributeList* ConnectAttributeList(std::unique_ptr<AttributeList>&& list) {
        return m_lists.Connect(std::move(list));
    }
    /// The new list has no semantic yet.
    virtual AttributeList* AddAttributeList(EAttributeType type);
    int RemoveAttributeList(int index) { return m_lists.Remove(index, kRefused); }
    int RemoveAttributeList(const AttributeList* list) { return m_lists.Remove(list, kRefused); }
    int RemoveLastAttributeList() { return RemoveAttributeList(GetAttributeListCount() - 1); }
    int ClearAttributeLists() { return m_lists.Clear(); }

    /// Null at the end. All semantics share one cursor, so only one walk can be under way at a time.
    AttributeList* GetFirstAttributeListBySemantic(TextView semantic) const;
    AttributeList* GetNextAttributeListBySemantic(TextView semantic) const;
    int GetAttributeListCountBySemantic(TextView semantic) const;
    int RemoveAttributeListsBySemantic(TextView semantic);

    // The same for each semantic. The lists of an indexed shape are one float wider than shown. Removing takes the
    // first list of positions, and the last one of any other semantic.

    AttributeList* AddVertexPositionList() { return AddList(kPosition, EAttributeType::kFloat3); }
    AttributeList* GetVertexPositionList() const { return GetFirstAttributeListBySemantic(kPosition); }
    int RemoveVertexPositionList() { return RemoveAttributeList(GetVertexPositionList()); }

    AttributeList* AddNormalList() { return AddList(kNormal, EAttributeType::kFloat3); }
    AttributeList* GetFirstNormalList() const { return GetFirstAttributeListBySemantic(kNormal); }
    AttributeList* GetNextNormalList() const { return GetNextAttributeListBySemantic(kNormal); }
    int GetNormalListCount() const { return GetAttributeListCountBySemantic(kNormal); }
    int RemoveNormalList() { return RemoveLastList(kNormal); }
    int ClearNormalLists() { return RemoveAttributeListsBySemantic(kNormal); }

    AttributeList* AddColorList() { return AddList(kColor, EAttributeType::kFloat4); }
    AttributeList* GetFirstColorList() const { return GetFirstAttributeListBySemantic(kColor); }
    AttributeList* GetNextColorList() const { return GetNextAttributeListBySemantic(kColor); }
    int GetColorListCount() const { return GetAttributeListCountBySemantic(kColor); }
    int RemoveColorList() { return RemoveLastList(kColor); }
    int ClearColorLists() { return RemoveAttributeListsBySemantic(kColor); }

    AttributeList* AddTexCoordList() { return AddList(kTexCoord, EAttributeType::kFloat2); }
    AttributeList* GetFirstTexCoordList() const { return GetFirstAttributeListBySemantic(kTexCoord); }
    AttributeList* GetNextTexCoordList() const { return GetNextAttributeListBySemantic(kTexCoord); }
    int GetTexCoordListCount() const { return GetAttributeListCountBySemantic(kTexCoord); }
    int RemoveTexCoordList() { return RemoveLastList(kTexCoord); }
    int ClearTexCoordLists() { return RemoveAttributeListsBySemantic(kTexCoord); }

    AttributeList* AddWeightMapList() { return AddList(kWeightMap, EAttributeType::kFloat); }
    AttributeList* GetFirstWeightMapList() const { return GetFirstAttributeListBySemantic(kWeightMap); }
    AttributeList* GetNextWeightMapList() const { return GetNextAttributeListBySemantic(kWeightMap); }
    int GetWeightMapListCount() const { return GetAttributeListCountBySemantic(kWeightMap); }
    int RemoveWeightMapList() { return RemoveLastList(kWeightMap); }
    int ClearWeightMapLists() { return RemoveAttributeListsBySemantic(kWeightMap); }

    AttributeList* AddTexTangentList() { return AddList(kTexTangent, EAttributeType::kFloat4); }
    AttributeList* GetFirstTexTangentList() const { return GetFirstAttributeListBySemantic(kTexTangent); }
    AttributeList* GetNextTexTangentList() const { return GetNextAttributeListBySemantic(kTexTangent); }
    int GetTexTangentListCount() const { return GetAttributeListCountBySemantic(kTexTangent); }
    int RemoveTexTangentList() { return RemoveLastList(kTexTangent); }
    int ClearTexTangentLists() { return RemoveAttributeListsBySemantic(kTexTangent); }

    AttributeList* AddTexBinormalList() { return AddList(kTexBinormal, EAttributeType::kFloat4); }
    AttributeList* GetFirstTexBinormalList() const { return GetFirstAttributeListBySemantic(kTexBinormal); }
    AttributeList* GetNextTexBinormalList() const { return GetNextAttributeListBySemantic(kTexBinormal); }
    int GetTexBinormalListCount() const { return GetAttributeListCountBySemantic(kTexBinormal); }
    int RemoveTexBinormalList() { return RemoveLastList(kTexBinormal); }
    int ClearTexBinormalLists() { return RemoveAttributeListsBySemantic(kTexBinormal); }

protected:
    /// Lists that exist keep their width.
    void SetShapeType(EQELShapeType type) { m_type = type; }

private:
    enum Parameter { kType };

    AttributeList* AddList(TextView semantic, EAttributeType orderedType);
    int RemoveLastList(TextView semantic);

    OwnedList<AttributeList> m_lists;
    /// The index at which the walk over one semantic goes on.
    mutable int m_cursor = 0;
    EQELShapeType m_type;
};

}  // namespace lanthorn
