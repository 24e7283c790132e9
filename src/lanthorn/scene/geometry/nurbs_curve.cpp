/*
 * Keeps the values and stored counts of nurbs curves in step: knots stored as doubles become
 * floats when a curve is constructed, and Synchronize rewrites the counts from the arrays.
 */
#include "lanthorn/scene/geometry/nurbs_curve.h"

namespace lanthorn {

NurbsGeometry::KnotArray NurbsGeometry::KnotsAt(int index) const {
    CdotQELParam* knots = ParameterAt(Template(), index);
    // The converted array replaces the parameter's own value, so a second call finds floats and
    // converts nothing.
    if (knots && knots->GetValue().IsArrayOf<double>()) {
        const std::span<const double> values = knots->GetValue().Elements<double>();
        knots->SetValue(TinyVariant::FloatArray(std::vector<float>(values.begin(), values.end())));
    }
    return KnotArray(knots);
}

int CSLNurbsCurve::Synchronize() {
    StoreInt(kKnotCount, GetKnotCount());
    StoreInt(kPointCount, GetControlPointCount());
    return TraceFailure(CSLGeometry::Synchronize(), "CSLGeometry::Synchronize");
}

int CSLCurveList::Synchronize() {
    return SyncSteps(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize")
        .Then(m_curves, "CSLNurbsCurve::Synchronize")
        .Status();
}

}  // namespace lanthorn
