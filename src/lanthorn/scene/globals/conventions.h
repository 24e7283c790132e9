// The conventions that a file declares for its angles and axes. The toolkit stores them and converts nothing, so
// their enumerations are plain codes.
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

class CSLAngle : public CSLTemplate {
public:
    enum class EAngleType : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kAngle; }

    EAngleType GetAngleType() const { return m_type; }
    void SetAngleType(EAngleType type) { m_type = type; }

private:
    enum Parameter { kType };

    CSLEnumProxy<EAngleType, 1> m_type{Template(), kType};
};

class CSLCoordinateSystem : public CSLTemplate {
public:
    enum class EHandRotation : int {};
    enum class EUOrientation : int {};
    enum class EVOrientation : int {};
    enum class EAxisOrientation : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kCoordinateSystem; }
    int ConnectProxies(CdotQELTemplate* source) override;

    /// Sets all six to one of the presets 0 to 3, and returns its argument. Any other only resets U and X.
    int SetPreset(int preset);

    EHandRotation GetHandRotation() const { return m_handRotation; }
    void SetHandRotation(EHandRotation rotation) { m_handRotation = rotation; }
    EUOrientation GetUAxis() const { return m_uAxis; }
    void SetUAxis(EUOrientation orientation) { m_uAxis = orientation; }
    EVOrientation GetVAxis() const { return m_vAxis; }
    void SetVAxis(EVOrientation orientation) { m_vAxis = orientation; }
    EAxisOrientation GetXAxis() const { return m_xAxis; }
    void SetXAxis(EAxisOrientation orientation) { m_xAxis = orientation; }
    EAxisOrientation GetYAxis() const { return m_yAxis; }
    void SetYAxis(EAxisOrientation orientation) { m_yAxis = orientation; }
    EAxisOrientation GetZAxis() const { return m_zAxis; }
    void SetZAxis(EAxisOrientation orientation) { m_zAxis = orientation; }

private:
    enum Parameter { kHandRotation, kUAxis, kVAxis, kXAxis, kYAxis, kZAxis };

    CSLEnumProxy<EHandRotation, 1> m_handRotation{Template(), kHandRotation};
    CSLEnumProxy<EUOrientation, 1> m_uAxis{Template(), kUAxis};
    CSLEnumProxy<EVOrientation, 2> m_vAxis{Template(), kVAxis};
    CSLEnumProxy<EAxisOrientation, 5> m_xAxis{Template(), kXAxis};
    CSLEnumProxy<EAxisOrientation, 5> m_yAxis{Template(), kYAxis};
    CSLEnumProxy<EAxisOrientation, 5> m_zAxis{Template(), kZAxis};
};

}  // namespace lanthorn
