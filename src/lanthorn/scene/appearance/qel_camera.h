/*
 * Gives typed access to the fourteen values of a camera, each of which lives at a fixed position
 * of the template. A proxy member binds each value to its position, and the getter, setter and
 * proxy accessor of a value all go through that member. The name table makes the same proxies
 * available to f-curves. Apart from the field of view's type, which `Synchronize` consults to name
 * a COLLADA element, no value influences another here.
 */
#pragma once

#include "lanthorn/scene/model/primitive.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// The camera of version 6.0, which its model's transform places. Its values are stored and not interpreted.
class CSLQELCamera : public CSLPrimitive {
public:
    // Positions in the template, counted from 0: `kFov` is 2, `kProjPlane` 9 and
    // `kProjPlaneOffsetY` 13. The order is therefore the stored layout, and inserting or moving an
    // entry would make every later proxy read its neighbour's value.
    enum Parameter {
        kStd,
        kAspect,
        kFov,
        kFovType,
        kProjection,
        kOrthoHeight,
        kInterestDistance,
        kNearPlane,
        kFarPlane,
        kProjPlane,
        kProjPlaneWidth,
        kProjPlaneHeight,
        kProjPlaneOffsetX,
        kProjPlaneOffsetY
    };
    /// The axis along which the field of view is measured.
    static constexpr int kHorizontalFov = 0;
    // `Synchronize` acts on these two values only; `SetFovType` does not check for them.
    static constexpr int kVerticalFov = 1;

    using CSLPrimitive::CSLPrimitive;

    ETemplateType Type() const override { return ETemplateType::kQELCamera; }
    /// On a COLLADA "camera" element, also names the field of view "xfov" or "yfov" according to its type.
    int Synchronize() override;
    /// Knows the names of the camera's own parameters, and no fixed f-curve type.
    CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView name) override;
    // The inverse of the lookup by name, over the same table.
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override;

    int GetStd() const { return m_std; }
    void SetStd(int standard) { m_std = standard; }
    // Hands out the member itself, so a change made through the reference shows in the getter. The
    // reference must not outlive the camera.
    CSLIntProxy& GetStdProxy() { return m_std; }
    float GetAspect() const { return m_aspect; }
    void SetAspect(float aspect) { m_aspect = aspect; }
    CSLFloatProxy& GetAspectProxy() { return m_aspect; }
    float GetFov() const { return m_fov; }
    void SetFov(float fov) { m_fov = fov; }
    CSLFloatProxy& GetFovProxy() { return m_fov; }
    int GetFovType() const { return m_fovType; }
    // Changes the axis only. The angle in `m_fov` is not converted, so a caller who switches the
    // axis has to set a matching angle too.
    void SetFovType(int type) { m_fovType = type; }
    CSLIntProxy& GetFovTypeProxy() { return m_fovType; }
    int GetProjection() const { return m_projection; }
    void SetProjection(int projection) { m_projection = projection; }
    CSLIntProxy& GetProjectionProxy() { return m_projection; }
    float GetOrthoHeight() const { return m_orthoHeight; }
    void SetOrthoHeight(float height) { m_orthoHeight = height; }
    CSLFloatProxy& GetOrthoHeightProxy() { return m_orthoHeight; }
    float GetInterestDistance() const { return m_interestDistance; }
    void SetInterestDistance(float distance) { m_interestDistance = distance; }
    CSLFloatProxy& GetInterestDistanceProxy() { return m_interestDistance; }
    float GetNearPlane() const { return m_nearPlane; }
    // Near and far are stored independently, and neither setter compares them.
    void SetNearPlane(float distance) { m_nearPlane = distance; }
    CSLFloatProxy& GetNearPlaneProxy() { return m_nearPlane; }
    float GetFarPlane() const { return m_farPlane; }
    void SetFarPlane(float distance) { m_farPlane = distance; }
    CSLFloatProxy& GetFarPlaneProxy() { return m_farPlane; }
    bool GetProjPlane() const { return m_projPlane; }
    // Switching the plane off keeps its size and offsets, which are there again when it is
    // switched on.
    void SetProjPlane(bool enabled) { m_projPlane = enabled; }
    CSLBoolProxy& GetProjPlaneProxy() { return m_projPlane; }
    float GetProjPlaneWidth() const { return m_projPlaneWidth; }
    void SetProjPlaneWidth(float width) { m_projPlaneWidth = width; }
    CSLFloatProxy& GetProjPlaneWidthProxy() { return m_projPlaneWidth; }
    float GetProjPlaneHeight() const { return m_projPlaneHeight; }
    void SetProjPlaneHeight(float height) { m_projPlaneHeight = height; }
    CSLFloatProxy& GetProjPlaneHeightProxy() { return m_projPlaneHeight; }
    float GetProjPlaneOffsetX() const { return m_projPlaneOffsetX; }
    void SetProjPlaneOffsetX(float offset) { m_projPlaneOffsetX = offset; }
    CSLFloatProxy& GetProjPlaneOffsetXProxy() { return m_projPlaneOffsetX; }
    float GetProjPlaneOffsetY() const { return m_projPlaneOffsetY; }
    void SetProjPlaneOffsetY(float offset) { m_projPlaneOffsetY = offset; }
    CSLFloatProxy& GetProjPlaneOffsetYProxy() { return m_projPlaneOffsetY; }

protected:
    // A new value needs a row here as well as an enumerator and a proxy, or it cannot be found by
    // name.
    ParameterTable OwnParameters() override;

private:
    // The base class is constructed before these members, so `Template()` can already be used in
    // their initializers. Each proxy gets the position of its own name, and its type has to suit
    // the value stored there.
    CSLIntProxy m_std{Template(), kStd};
    CSLFloatProxy m_aspect{Template(), kAspect};
    CSLFloatProxy m_fov{Template(), kFov};
    CSLIntProxy m_fovType{Template(), kFovType};
    CSLIntProxy m_projection{Template(), kProjection};
    CSLFloatProxy m_orthoHeight{Template(), kOrthoHeight};
    CSLFloatProxy m_interestDistance{Template(), kInterestDistance};
    CSLFloatProxy m_nearPlane{Template(), kNearPlane};
    CSLFloatProxy m_farPlane{Template(), kFarPlane};
    CSLBoolProxy m_projPlane{Template(), kProjPlane};
    CSLFloatProxy m_projPlaneWidth{Template(), kProjPlaneWidth};
    CSLFloatProxy m_projPlaneHeight{Template(), kProjPlaneHeight};
    CSLFloatProxy m_projPlaneOffsetX{Template(), kProjPlaneOffsetX};
    CSLFloatProxy m_projPlaneOffsetY{Template(), kProjPlaneOffsetY};
};

}  // namespace lanthorn
