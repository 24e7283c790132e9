/*
 * Repairs and writes nurbs surfaces with their projections and trims. Fix makes the control points
 * match the stored numbers in u and v, while Synchronize stores the counts that the arrays really
 * have, before the projections and trims are synchronized.
 */
#include "lanthorn/scene/geometry/nurbs_surface.h"

#include <algorithm>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/padding.h"

namespace lanthorn {

int ProjectedCurves::Fix() {
    m_curves.Add(*this, "QEL_CurveList");
    return kOk;
}

int ProjectedCurves::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    return status | m_curves.Synchronize();
}

int CSLNurbsSurface::Fix() {
    const int status = TraceFailure(CSLTemplate::Fix(), "CSLTemplate::Fix");
    const std::int64_t u = GetNbUControlPoints();
    const std::int64_t v = GetNbVControlPoints();
    // The product is taken in 64 bits, since that of two ints can overflow an int. A surface that
    // already holds more than kMaxPaddedPoints can still be cut.
    if (u < 0 || v < 0 || u * v > std::max(GetControlPointCount(), kMaxPaddedPoints)) return status;

    const int count = static_cast<int>(u * v);
    // For 4 by 3 points, 10 held give 2 missing and 15 held give none; once allowed, both end at
    // 12.
    const int missing = std::max(count - GetControlPointCount(), 0);
    if (AllowPaddedLines(*this, missing * sizeof(CDYBCVector4D), missing)) GetControlPoints().ResizeExact(count);
    return status;
}

int CSLNurbsSurface::Synchronize() {
    StoreInt(kUKnotCount, GetUKnotCount());
    StoreInt(kVKnotCount, GetVKnotCount());
    StoreInt(kPointCount, GetControlPointCount());

    int status = TraceFailure(CSLGeometry::Synchronize(), "CSLGeometry::Synchronize");
    status |= m_projections.SynchronizeAll();
    return status | m_trims.SynchronizeAll();
}

CSLNurbsProjection* CSLNurbsSurface::ConnectNurbsProjection(std::unique_ptr<CSLNurbsProjection>&& projection) {
    // Before 3.60 the pointer is not moved from, so the caller keeps the projection.
    return Scene()->IsVersionAtLeast(3, 60) ? m_projections.Connect(std::move(projection)) : nullptr;
}

CSLNurbsTrim* CSLNurbsSurface::ConnectNurbsTrim(std::unique_ptr<CSLNurbsTrim>&& trim) {
    return Scene()->IsVersionAtLeast(3, 60) ? m_trims.Connect(std::move(trim)) : nullptr;
}

int CSLSurfaceMesh::Synchronize() {
    return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_surfaces, "CSLNurbsSurface::Synchronize")
        .Status();
}

}  // namespace lanthorn
