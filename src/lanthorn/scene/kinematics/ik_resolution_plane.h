/*
 * Keeps the settings of a resolution plane in proxies over its template's parameters. Getters,
 * setters and ParameterFromName all reach the same proxies, so a value set one way is seen the
 * other. Synchronize has nothing to do and reports success.
 */
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/composite_proxy.h"

namespace lanthorn {

/// The plane in which a chain bends at one of its joints, from version 6.0 on.
class CSLIKResolutionPlane : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kIKResolutionPlane; }
    /// Not even the name is written.
    int Synchronize() override { return kOk; }
    // Own members win over custom parameters of the same name. The pointer refers to a member of
    // this object and is valid only as long as the object is.
    CSLAnimatableType* ParameterFromName(TextView path) override;
    bool AcceptsModel(const CSLModel* /*model*/) const { return false; }

    int GetResPlane() const { return m_resPlane; }
    void SetResPlane(int plane) { m_resPlane = plane; }
    float GetRoll() const { return m_roll; }
    void SetRoll(float roll) { m_roll = roll; }
    bool GetPrefRotXAsRoll() const { return m_prefRotXAsRoll; }
    void SetPrefRotXAsRoll(bool isOn) { m_prefRotXAsRoll = isOn; }
    CDYBCVector3D GetUpVector() const { return m_upVector.Get(); }
    void SetUpVector(const CDYBCVector3D& up) { m_upVector.Set(up); }
    bool GetUpVectorRelRoot() const { return m_upVectorRelRoot; }
    void SetUpVectorRelRoot(bool isRelative) { m_upVectorRelRoot = isRelative; }
    CDYBCVector3D GetPreferredAxis() const { return m_preferredAxis.Get(); }
    void SetPreferredAxis(const CDYBCVector3D& axis) { m_preferredAxis.Set(axis); }
    bool GetPrefRelRoot() const { return m_prefRelRoot; }
    void SetPrefRelRoot(bool isRelative) { m_prefRelRoot = isRelative; }

private:
    // Positions in the template, written out because a vector takes three of them. The up vector
    // fills 3, 4 and 5, so the next flag is at 6; the preferred axis fills 7, 8 and 9, so the last
    // flag is at 10. The numbers skipped here are in use.
    enum Parameter {
        kResPlane = 0,
        kRoll = 1,
        kPrefRotXAsRoll = 2,
        kUpVector = 3,
        kUpVectorRelRoot = 6,
        kPreferredAxis = 7,
        kPrefRelRoot = 10,
    };

    // Template() belongs to the base class, which is constructed before these members, so it can
    // be used in their initializers.
    CSLIntProxy m_resPlane{Template(), kResPlane};
    CSLFloatProxy m_roll{Template(), kRoll};
    CSLBoolProxy m_prefRotXAsRoll{Template(), kPrefRotXAsRoll};
    CSLVector3DProxy m_upVector{Template(), kUpVector};
    CSLBoolProxy m_upVectorRelRoot{Template(), kUpVectorRelRoot};
    CSLVector3DProxy m_preferredAxis{Template(), kPreferredAxis};
    CSLBoolProxy m_prefRelRoot{Template(), kPrefRelRoot};
};

}  // namespace lanthorn
