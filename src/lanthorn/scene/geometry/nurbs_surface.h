// Nurbs surfaces, the curves that lie on them, and the primitive in which a model holds them.
#pragma once

#include "lanthorn/scene/geometry/nurbs_curve.h"

namespace lanthorn {

/// Curves that are projected onto a surface; from version 3.60 on.
class ProjectedCurves : public CSLTemplate {
public:
    /// A code, 0 or 1, that the toolkit stores and does not interpret.
    enum class EProjectionType : int {};

    /// Makes the curve list when there is none.
    int Fix() override;
    int Synchronize() override;

    EProjectionType GetProjectionType() const { return m_type; }
    void SetProjectionType(EProjectionType type) { m_type = type; }

    /// Null only before `Fix`.
    CSLCurveList* GetCurveList() const { return m_curves.Get(); }
    /// Refuses when there is one.
    CSLCurveList* ConnectCurveList(std::unique_ptr<CSLCurveList>&& list) { return m_curves.Connect(std::move(list)); }

protected:
    /// `type` is the index of a parameter.
    ProjectedCurves(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, int type)
        : CSLTemplate(scene, parent, source), m_type(source, type) {}

private:
    CSLEnumProxy<EProjectionType, 1> m_type;
    OwnedSlot<CSLCurveList> m_curves;
};

class CSLNurbsProjection : public ProjectedCurves {
public:
    CSLNurbsProjection(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : ProjectedCurves(scene, parent, source, kProjectionType) {}

    ETemplateType Type() const override { return ETemplateType::kNurbsProjection; }

private:
    enum Parameter { kProjectionType };
};

class CSLNurbsTrim : public ProjectedCurves {
public:
    CSLNurbsTrim(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : ProjectedCurves(scene, parent, source, kProjectionType) {}

    ETemplateType Type() const override { return ETemplateType::kNurbsTrim; }

    bool GetBoundary() const { return m_boundary; }
    void SetBoundary(bool boundary) { m_boundary = boundary; }

private:
    enum Parameter { kBoundary, kProjectionType };

    CSLBoolProxy m_boundary{Template(), kBoundary};
};

class CSLNurbsSurface : public NurbsGeometry {
public:
    /// `Fix` pads to no more control points than this, since two numbers in a file can ask for any amount.
    static constexpr int kMaxPaddedPoints = 1 << 20;

    CSLNurbsSurface(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : NurbsGeometry(scene, parent, source, kParametrization, kPoints) {}

    ETemplateType Type() const override { return ETemplateType::kNurbsSurface; }
    /// Cuts or pads the control points to the number in u times that in v, unless either is negative.
    int Fix() override;
    int Synchronize() override;

    int GetUDegree() const { return m_uDegree; }
    void SetUDegree(int degree) { m_uDegree = degree; }
    int GetVDegree() const { return m_vDegree; }
    void SetVDegree(int degree) { m_vDegree = degree; }
    bool GetUClosed() const { return m_uClosed; }
    void SetUClosed(bool closed) { m_uClosed = closed; }
    bool GetVClosed() const { return m_vClosed; }
    void SetVClosed(bool closed) { m_vClosed = closed; }

    /// The control points follow these only in `Fix`.
    int GetNbUControlPoints() const { return m_uPointCount; }
    void SetNbUControlPoints(int count) { m_uPointCount = count; }
    int GetNbVControlPoints() const { return m_vPointCount; }
    void SetNbVControlPoints(int count) { m_vPointCount = count; }

    KnotArray& GetUKnots() { return m_uKnots; }
    const KnotArray& GetUKnots() const { return m_uKnots; }
    int GetUKnotCount() const { return m_uKnots.GetUsed(); }
    float* GetUKnotsPtr() const { return m_uKnots.ArrayPtr(); }
    KnotArray& GetVKnots() { return m_vKnots; }
    const KnotArray& GetVKnots() const { return m_vKnots; }
    int GetVKnotCount() const { return m_vKnots.GetUsed(); }
    float* GetVKnotsPtr() const { return m_vKnots.ArrayPtr(); }

    // Before version 3.60, connecting and adding give null. Removing gives 16 when there is no such object.

    PointerRange<CSLNurbsProjection> GetNurbsProjectionList() const { return m_projections.Items(); }
    int GetNurbsProjectionCount() const { return m_projections.Count(); }
    CSLNurbsProjection* FindNurbsProjection(TextView name) const { return m_projections.Find(name); }
    CSLNurbsProjection* ConnectNurbsProjection(std::unique_ptr<CSLNurbsProjection>&& projection);
    CSLNurbsProjection* AddNurbsProjection() { return Fixed(m_projections.Add(*this, "QEL_NurbsProjection")); }
    int RemoveNurbsProjection(int index) { return m_projections.Remove(index); }
    int RemoveNurbsProjection(const CSLNurbsProjection* projection) { return m_projections.Remove(projection); }
    int ClearNurbsProjections() { return m_projections.Clear(); }

    PointerRange<CSLNurbsTrim> GetNurbsTrimList() const { return m_trims.Items(); }
    int GetNurbsTrimCount() const { return m_trims.Count(); }
    CSLNurbsTrim* FindNurbsTrim(TextView name) const { return m_trims.Find(name); }
    CSLNurbsTrim* ConnectNurbsTrim(std::unique_ptr<CSLNurbsTrim>&& trim);
    CSLNurbsTrim* AddNurbsTrim() { return Fixed(m_trims.Add(*this, "QEL_NurbsTrim")); }
    int RemoveNurbsTrim(int index) { return m_trims.Remove(index); }
    int RemoveNurbsTrim(const CSLNurbsTrim* trim) { return m_trims.Remove(trim); }
    int ClearNurbsTrims() { return m_trims.Clear(); }

private:
    enum Parameter {
        kUDegree,
        kVDegree,
        kUClosed,
        kVClosed,
        kParametrization,
        kUKnotCount,
        kVKnotCount,
        kUKnots,
        kVKnots,
        kPointCount,
        kUPointCount,
        kVPointCount,
        kPoints,
    };

    CSLIntProxy m_uDegree{Template(), kUDegree};
    CSLIntProxy m_vDegree{Template(), kVDegree};
    CSLBoolProxy m_uClosed{Template(), kUClosed};
    CSLBoolProxy m_vClosed{Template(), kVClosed};
    CSLIntProxy m_uPointCount{Template(), kUPointCount};
    CSLIntProxy m_vPointCount{Template(), kVPointCount};
    KnotArray m_uKnots = KnotsAt(kUKnots);
    KnotArray m_vKnots = KnotsAt(kVKnots);
    OwnedList<CSLNurbsProjection> m_projections;
    OwnedList<CSLNurbsTrim> m_trims;
};

class CSLSurfaceMesh : public CSLPrimitive {
public:
    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kSurfaceMesh; }
    int Synchronize() override;

    PointerRange<CSLNurbsSurface> GetNurbsSurfaceList() const { return m_surfaces.Items(); }
    int GetNurbsSurfaceCount() const { return m_surfaces.Count(); }
    CSLNurbsSurface* ConnectNurbsSurface(std::unique_ptr<CSLNurbsSurface>&& surface) {
        return m_surfaces.Connect(std::move(surface));
    }
    CSLNurbsSurface* AddNurbsSurface() { return m_surfaces.Add(*this, "DY_NurbsSurface"); }
    /// 16 when there is no such surface.
    int RemoveNurbsSurface(int index) { return m_surfaces.Remove(index); }
    int RemoveNurbsSurface(const CSLNurbsSurface* surface) { return m_surfaces.Remove(surface); }
    int ClearNurbsSurfaces() { return m_surfaces.Clear(); }

private:
    OwnedList<CSLNurbsSurface> m_surfaces;
};

}  // namespace lanthorn
