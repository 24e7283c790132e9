// The four kinds of light, which share the template "DY_Light".
#pragma once

#include "lanthorn/scene/appearance/light_info.h"
#include "lanthorn/scene/appearance/self_placed_primitive.h"
#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

// Common base of the four lights: it holds colour, position and the optional light information,
// while the spot and directional lights add the members for their aim. Its constructor is
// protected, so a light is made through a derived class that passes its own kind.
class CSLLight : public SelfPlacedPrimitive {
public:
    /// The codes of the parameter "type".
    enum class EKind { kPoint, kInfinite, kSpot, kDirectional };
    /// A light has the parameters that its kind uses and no others.
    enum Parameter { kKind, kColor, kPosition = 4, kAim = 7, kConeAngle = 10, kSpreadAngle };

    int Synchronize() override;
    /// The members of the light information are "soft_light.start" and so on.
    CSLAnimatableType* ParameterFromName(TextView path) override;
    CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView name) override;
    /// Every light takes a position constraint.
    bool IsValidConstraintType(CSLConstraint::EConstraintType type) const override;

    CDYBCVector4D GetColor() const { return m_color.Get(); }
    // Takes no fourth component; GetColor() returns one because its vector type has four.
    void SetColor(float red, float green, float blue) { m_color.Set(red, green, blue); }
    CSLColorProxy& GetColorProxy() { return m_color; }
    CDYBCVector3D GetPosition() const { return m_position.Get(); }
    void SetPosition(const CDYBCVector3D& position) { m_position.Set(position); }
    CSLVector3DProxy& GetPositionProxy() { return m_position; }

    // Null until information has been connected or added.
    CSLLightInfo* GetLightInfo() const { return m_info.Get(); }
    /// Both refuse when the light has one, and before version 3.60.
    CSLLightInfo* ConnectLightInfo(std::unique_ptr<CSLLightInfo>&& info);
    // Also needs a template on the light: without one it returns null.
    CSLLightInfo* AddLightInfo();

protected:
    /// Stores the kind in the template.
    CSLLight(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EKind kind);

    ParameterTable OwnParameters() override;

private:
    // Set once by the constructor; GetParameterForFCurve() reads it to decide whether a bare name
    // is passed on to the light information.
    EKind m_kind;
    // Takes parameters 1 to 3, one for each component, which is why kPosition is 4.
    CSLColorProxy m_color{Template(), kColor};
    // Takes parameters 4 to 6, just before kAim at 7.
    CSLVector3DProxy m_position{Template(), kPosition};
    OwnedSlot<CSLLightInfo> m_info;
};

// Adds no parameters to those of the base and takes only position constraints.
class CSLPointLight : public CSLLight {
public:
    CSLPointLight(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : CSLLight(scene, parent, source, EKind::kPoint) {}

    ETemplateType Type() const override { return ETemplateType::kPointLight; }
};

// Differs from the point light only in its kind and template type; it has a position like every
// light.
class CSLInfiniteLight : public CSLLight {
public:
    CSLInfiniteLight(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : CSLLight(scene, parent, source, EKind::kInfinite) {}

    ETemplateType Type() const override { return ETemplateType::kInfiniteLight; }
};

class CSLSpotLight : public CSLLight {
public:
    CSLSpotLight(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : CSLLight(scene, parent, source, EKind::kSpot) {}

    ETemplateType Type() const override { return ETemplateType::kSpotLight; }
    bool IsValidConstraintType(CSLConstraint::EConstraintType type) const override;

    CDYBCVector3D GetInterestPosition() const { return m_interest.Get(); }
    void SetInterestPosition(const CDYBCVector3D& position) { m_interest.Set(position); }
    CSLVector3DProxy& GetInterestPositionProxy() { return m_interest; }
    float GetConeAngle() const { return m_coneAngle; }
    void SetConeAngle(float degrees) { m_coneAngle = degrees; }
    CSLFloatProxy& GetConeAngleProxy() { return m_coneAngle; }
    float GetSpreadAngle() const { return m_spreadAngle; }
    void SetSpreadAngle(float degrees) { m_spreadAngle = degrees; }
    CSLFloatProxy& GetSpreadAngleProxy() { return m_spreadAngle; }

protected:
    ParameterTable OwnParameters() override;

private:
    // Starts at the same parameter as the direction of a directional light. The kind tells whether
    // 7 to 9 hold a point or a direction.
    CSLVector3DProxy m_interest{Template(), kAim};
    CSLFloatProxy m_coneAngle{Template(), kConeAngle};
    // The enumerator follows kConeAngle, so this is parameter 11.
    CSLFloatProxy m_spreadAngle{Template(), kSpreadAngle};
};

class CSLDirectionalLight : public CSLLight {
public:
    CSLDirectionalLight(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : CSLLight(scene, parent, source, EKind::kDirectional) {}

    ETemplateType Type() const override { return ETemplateType::kDirectionalLight; }
    bool IsValidConstraintType(CSLConstraint::EConstraintType type) const override;

    CDYBCVector3D GetDirection() const { return m_direction.Get(); }
    void SetDirection(const CDYBCVector3D& direction) { m_direction.Set(direction); }
    CSLVector3DProxy& GetDirectionProxy() { return m_direction; }

protected:
    ParameterTable OwnParameters() override;

private:
    // Uses parameters 7 to 9 and leaves 10 and 11, the angles of a spot light, without a proxy.
    CSLVector3DProxy m_direction{Template(), kAim};
};

}  // namespace lanthorn
