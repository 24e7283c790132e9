/*
 * Holds a camera's placement and lens values as proxies on its template, two vectors and four
 * floats. Callers use the typed getters and setters or take a proxy by reference, and both ways
 * lead to the same member. `OwnParameters` offers these proxies by name too, so a value found by
 * path is the one that the getters read.
 */
#pragma once

#include "lanthorn/scene/appearance/self_placed_primitive.h"
#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

/// A camera that looks from its position at a point of interest. See also `CSLQELCamera`.
class CSLCamera : public SelfPlacedPrimitive {
public:
    using SelfPlacedPrimitive::SelfPlacedPrimitive;

    ETemplateType Type() const override { return ETemplateType::kCamera; }
    bool IsValidConstraintType(CSLConstraint::EConstraintType type) const override;

    CDYBCVector3D GetPosition() const { return m_position.Get(); }
    void SetPosition(const CDYBCVector3D& position) { m_position.Set(position); }
    // Refers into the camera, so it must not outlive it.
    CSLVector3DProxy& GetPositionProxy() { return m_position; }
    CDYBCVector3D GetInterestPosition() const { return m_interest.Get(); }
    void SetInterestPosition(const CDYBCVector3D& position) { m_interest.Set(position); }
    CSLVector3DProxy& GetInterestPositionProxy() { return m_interest; }
    float GetFieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    CSLFloatProxy& GetFieldOfViewProxy() { return m_fieldOfView; }
    float GetNearPlane() const { return m_nearPlane; }
    void SetNearPlane(float distance) { m_nearPlane = distance; }
    CSLFloatProxy& GetNearPlaneProxy() { return m_nearPlane; }
    float GetFarPlane() const { return m_farPlane; }
    void SetFarPlane(float distance) { m_farPlane = distance; }
    CSLFloatProxy& GetFarPlaneProxy() { return m_farPlane; }
    // Roll has no method that hands out its proxy, which is found through `OwnParameters` instead.
    // A derived camera can override both accessors.
    virtual float GetRoll() const { return m_roll; }
    virtual void SetRoll(float degrees) { m_roll = degrees; }

protected:
    ParameterTable OwnParameters() override;

private:
    // A vector takes three consecutive indices, so `kInterest` starts at 3 and `kRoll` at 6; the
    // last three follow as 7, 8 and 9.
    enum Parameter { kPosition = 0, kInterest = 3, kRoll = 6, kFieldOfView, kNearPlane, kFarPlane };

    CSLVector3DProxy m_position{Template(), kPosition};
    CSLVector3DProxy m_interest{Template(), kInterest};
    CSLFloatProxy m_roll{Template(), kRoll};
    CSLFloatProxy m_fieldOfView{Template(), kFieldOfView};
    CSLFloatProxy m_nearPlane{Template(), kNearPlane};
    CSLFloatProxy m_farPlane{Template(), kFarPlane};
};

}  // namespace lanthorn
