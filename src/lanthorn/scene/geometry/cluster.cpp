/*
 * Keeps a cluster and the record of its component type in step with their templates. Synchronizing
 * first stores the index count and the names of the model and the centre, taken from the live
 * objects, and then passes on to the base, the weight shape, the user data lists and the
 * information.
 */
#include "lanthorn/scene/geometry/cluster.h"

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

// The number in the type is the highest value, not the count: 1 for these two names, 17 for the
// eighteen below. Names stand in the order of the enumerators, so both must change together.
constexpr CEnumDictionary<CSLCluster::EClusterWeightingType, 1> kWeightingNames{{"AVERAGE", "ADDITIVE"}};

/// Stored files have the prefix on some of the names only.
constexpr CEnumDictionary<CSLQELClusterInfo::EClusterType, 17> kClusterTypeNames{
    {"POLYGON", "FACE", "SURFACE_CURVE", "KNOT_CURVE_U", "DY_KNOT_CURVE_V", "BOUNDARY", "VERTEX", "DY_EDGE",
     "DY_POLYGON_NODE", "DY_SAMPLED_POINT", "DY_KNOT", "DY_TRIM_CURVE", "DY_ISO_LINE_U", "DY_ISO_LINE_V",
     "DY_ISO_POINT", "DY_ISO_LINE", "DY_SUB_SURFACE", "DY_SUB_CURVE"}};

}  // namespace

CSLQELClusterInfo::CSLQELClusterInfo(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EClusterType type)
    : CSLTemplate(scene, parent, source), m_type(kClusterTypeNames, source, kType) {
    if (!m_type.IsValid()) m_type = type;
}

int CSLQELClusterInfo::Synchronize() {
    return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
}

CSLCluster::CSLCluster(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLTemplate(scene, parent, source), m_weighting(kWeightingNames, source, kWeighting) {}

int CSLCluster::Fix() {
    // The result is dropped, so the outcome is `kOk` whether or not a record was added.
    m_info.Add(*this, "QEL_ClusterInfo", CSLQELClusterInfo::EClusterType::kVertex);
    return kOk;
}

int CSLCluster::Synchronize() {
    StoreInt(kIndexCount, GetVertexIndexCount());
    // The model is stored by its plain name, the centre by its qualified one.
    StoreText(kModel, ParentModel() ? ParentModel()->GetName() : "");
    StoreText(kCenter, m_center ? m_center->GetQualifiedName() : "");

    int status = SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
                     .Then(m_shape, "CSLBaseShape::Synchronize")
                     .Status();
    status |= m_userDataLists.SynchronizeAll();
    m_info.Synchronize();
    return status;
}

void CSLCluster::SetClusterCenter(CSLModel* model) {
    m_center = model;
}

CSLBaseShape* CSLCluster::AddShape() {
    // Tested before the call, so that no shape is created under this cluster only to be refused.
    return m_shape ? nullptr : ConnectShape(CSLBaseShape::CreateUnder(*this, EShapeType::kOrdered));
}

CSLQELClusterInfo* CSLCluster::ConnectClusterInfo(std::unique_ptr<CSLQELClusterInfo>&& info) {
    // Below 3.60 `info` is not moved from, so the caller still owns it.
    return Scene()->IsVersionAtLeast(3, 60) ? m_info.Replace(std::move(info)) : nullptr;
}

CSLUserDataList* CSLCluster::ConnectUserDataList(std::unique_ptr<CSLUserDataList>&& list) {
    return Scene()->IsVersionAtLeast(3, 60) ? m_userDataLists.Connect(std::move(list)) : nullptr;
}

}  // namespace lanthorn
