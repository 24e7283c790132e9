// Named subsets of the vertices, polygons or other components of a model's geometry.
#pragma once

#include <cstdint>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/legacy/shape.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// Tells which kind of component the indices of a cluster count; from version 3.60 on.
class CSLQELClusterInfo : public CSLTemplate {
public:
    enum class EClusterType {
        kPolygon,
        kFace,
        kSurfaceCurve,
        kKnotCurveU,
        kKnotCurveV,
        kBoundary,
        kVertex,
        kEdge,
        kPolygonNode,
        kSampledPoint,
        kKnot,
        kTrimCurve,
        kIsoLineU,
        kIsoLineV,
        kIsoPoint,
        kIsoLine,
        kSubSurface,
        kSubCurve,
    };

    /// `type` counts only when the template names none.
    CSLQELClusterInfo(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EClusterType type);

    ETemplateType Type() const override { return ETemplateType::kQELClusterInfo; }
    int Synchronize() override;

    EClusterType GetClusterType() const { return m_type; }

private:
    enum Parameter { kType };

    CSLStrEnumProxy<EClusterType, 17> m_type;
};

class CSLCluster : public CSLTemplate {
public:
    enum class EClusterWeightingType { kAverage, kAdditive };
    using IndexArray = CSLArrayProxy<std::int32_t>;

    CSLCluster(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kCluster; }
    /// From version 3.60 on, makes it a cluster of vertices unless it has its information.
    int Fix() override;
    int Synchronize() override;

    /// 2 while the file has a text that is neither name.
    EClusterWeightingType GetWeightingType() const { return m_weighting; }
    void SetWeightingType(EClusterWeightingType type) { m_weighting = type; }

    CSLModel* GetReferencedModel() const { return ParentModel(); }
    /// Null when the file names none, or a model that the scene lacks.
    CSLModel* GetClusterCenter() const { return m_center.Get(); }
    void SetClusterCenter(CSLModel* model);
    /// The name of the centre as it was last read or written.
    TextView StoredCenterName() const { return StoredText(kCenter); }

    IndexArray& GetVertexIndices() { return m_indices; }
    const IndexArray& GetVertexIndices() const { return m_indices; }
    int GetVertexIndexCount() const { return m_indices.GetUsed(); }
    std::int32_t* GetVertexIndicesPtr() const { return m_indices.ArrayPtr(); }

    /// The weight shape, or null.
    CSLBaseShape* Shape() const { return m_shape.Get(); }
    /// Refuses when there is one.
    CSLBaseShape* ConnectShape(std::unique_ptr<CSLBaseShape>&& shape) { return m_shape.Connect(std::move(shape)); }
    /// Null when there is one, and from version 5.0 on.
    CSLBaseShape* AddShape();
    /// 36 when there is none.
    int RemoveShape() { return DiscardPart(m_shape.Release()); }

    // What follows exists from version 3.60 on. Before that, connecting and adding give null.

    CSLQELClusterInfo* ClusterInfo() const { return m_info.Get(); }
    /// Destroys the one that it displaces.
    CSLQELClusterInfo* ConnectClusterInfo(std::unique_ptr<CSLQELClusterInfo>&& info);

    PointerRange<CSLUserDataList> GetUserDataLists() const { return m_userDataLists.Items(); }
    int GetUserDataListCount() const { return m_userDataLists.Count(); }
    CSLUserDataList* FindUserDataList(TextView name) const { return m_userDataLists.Find(name); }
    CSLUserDataList* ConnectUserDataList(std::unique_ptr<CSLUserDataList>&& list);
    CSLUserDataList* AddUserDataList() { return m_userDataLists.Add(*this, "QEL_UserDataList"); }
    /// 16 when there is no such list.
    int RemoveUserDataList(int index) { return m_userDataLists.Remove(index); }
    int RemoveUserDataList(const CSLUserDataList* list) { return m_userDataLists.Remove(list); }
    int ClearUserDataLists() { return m_userDataLists.Clear(); }

private:
    enum Parameter { kModel, kWeighting, kCenter, kIndexCount, kIndices };

    CSLStrEnumProxy<EClusterWeightingType, 1> m_weighting;
    Link<CSLModel> m_center;
    IndexArray m_indices{Template(), kIndices};
    OwnedSlot<CSLBaseShape> m_shape;
    OwnedList<CSLUserDataList> m_userDataLists;
    OwnedSlot<CSLQELClusterInfo> m_info;
};

}  // namespace lanthorn
