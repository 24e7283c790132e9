// Nurbs curves, and the list in which a model, a trim or a projection holds them.
#pragma once

#include "lanthorn/scene/legacy/geometry.h"

namespace lanthorn {

/// What nurbs curves and surfaces have in common.
class NurbsGeometry : public CSLGeometry {
public:
    /// A code from 0 to 3 that the toolkit stores and does not interpret.
    enum class EParametrizationType : int {};
    using ParametrizationProxy = CSLEnumProxy<EParametrizationType, 3>;
    using KnotArray = CSLArrayProxy<float>;
    using PointArray = CSLArrayProxy<CDYBCVector4D, float, 4>;

    EParametrizationType GetParametrization() const { return m_parametrization; }
    void SetParametrization(EParametrizationType type) { m_parametrization = type; }
    ParametrizationProxy& GetParametrizationProxy() { return m_parametrization; }

    PointArray& GetControlPoints() { return m_points; }
    const PointArray& GetControlPoints() const { return m_points; }
    int GetControlPointCount() const { return m_points.GetUsed(); }
    CDYBCVector4D* GetControlPointsPtr() const { return m_points.ArrayPtr(); }

protected:
    /// The last two are indexes of parameters.
    NurbsGeometry(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, int parametrization, int points)
        : CSLGeometry(scene, parent, source), m_parametrization(source, parametrization), m_points(source, points) {}

    /// Knots are read as floats, but defined as doubles: those of a new template are converted first.
    KnotArray KnotsAt(int index) const;

private:
    ParametrizationProxy m_parametrization;
    PointArray m_points;
};

class CSLNurbsCurve : public NurbsGeometry {
public:
    CSLNurbsCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : NurbsGeometry(scene, parent, source, kParametrization, kPoints) {}

    ETemplateType Type() const override { return ETemplateType::kNurbsCurve; }
    int Synchronize() override;

    int GetDegree() const { return m_degree; }
    void SetDegree(int degree) { m_degree = degree; }
    bool GetClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }

    KnotArray& GetKnots() { return m_knots; }
    const KnotArray& GetKnots() const { return m_knots; }
    int GetKnotCount() const { return m_knots.GetUsed(); }
    float* GetKnotsPtr() const { return m_knots.ArrayPtr(); }

private:
    enum Parameter { kDegree, kClosed, kParametrization, kKnotCount, kKnots, kPointCount, kPoints };

    CSLIntProxy m_degree{Template(), kDegree};
    CSLBoolProxy m_closed{Template(), kClosed};
    KnotArray m_knots = KnotsAt(kKnots);
};

class CSLCurveList : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kCurveList; }
    int Synchronize() override;

    PointerRange<CSLNurbsCurve> GetNurbsCurveList() const { return m_curves.Items(); }
    int GetNurbsCurveCount() const { return m_curves.Count(); }
    CSLNurbsCurve* ConnectNurbsCurve(std::unique_ptr<CSLNurbsCurve>&& curve) {
        return m_curves.Connect(std::move(curve));
    }
    CSLNurbsCurve* AddNurbsCurve() { return m_curves.Add(*this, "DY_NurbsCurve"); }
    /// 16 when there is no such curve.
    int RemoveNurbsCurve(int index) { return m_curves.Remove(index); }
    int RemoveNurbsCurve(const CSLNurbsCurve* curve) { return m_curves.Remove(curve); }
    int ClearNurbsCurves() { return m_curves.Clear(); }

private:
    OwnedList<CSLNurbsCurve> m_curves;
};

}  // namespace lanthorn
