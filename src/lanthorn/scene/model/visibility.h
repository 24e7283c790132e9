#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// Whether a model is shown.
class CSLVisibility : public CSLTemplate {
public:
    enum Parameter { kVisibility };

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kVisibility; }

    bool GetVisibility() const { return m_visibility; }
    void SetVisibility(bool visible) { m_visibility = visible; }
    CSLBoolProxy& GetVisibilityProxy() { return m_visibility; }

    /// Curves reach the switch by their type only, never by a name.
    CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView /*name*/) override {
        return OwnParameters().Find(type);
    }

protected:
    ParameterTable OwnParameters() override {
        return ParameterTable{{"viewvis", EFCurveType::kNodeVisibility, m_visibility}}.AcceptTypeNames();
    }

private:
    CSLBoolProxy m_visibility{Template(), kVisibility};
};

}  // namespace lanthorn
