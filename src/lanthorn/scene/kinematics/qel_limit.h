#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// The range that one parameter of a transform may take, from version 5.0 on.
class CSLQELLimit : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kQELLimit; }
    /// Any path that ends in "minlimit" or "maxlimit" names that bound.
    CSLAnimatableType* ParameterFromName(TextView path) override;
    TextView ParameterNameFromProxy(const CSLAnimatableType* proxy) override { return OwnParameters().NameOf(proxy); }

    /// Null for a limit that was read from a file, until one is connected.
    CSLAnimatableType* GetParameter() const { return m_parameter.Get(); }
    /// Refuses when there is one.
    CSLAnimatableType* ConnectParameter(CSLAnimatableType* parameter);
    /// What the file calls the parameter; connecting one does not set it.
    TextView GetParameterName() const { return StoredText(kParameterName); }
    void SetParameterName(TextView name) { StoreText(kParameterName, name); }

    float GetMinimum() const { return m_minimum; }
    void SetMinimum(float minimum) { m_minimum = minimum; }
    float GetMaximum() const { return m_maximum; }
    void SetMaximum(float maximum) { m_maximum = maximum; }
    bool GetMinimumActive() const { return m_minimumActive; }
    void SetMinimumActive(bool isActive) { m_minimumActive = isActive; }
    bool GetMaximumActive() const { return m_maximumActive; }
    void SetMaximumActive(bool isActive) { m_maximumActive = isActive; }

    /// Brings the parameter within the active bounds; where they cross, the maximum wins. 2 without a parameter.
    int ApplyLimits();

protected:
    ParameterTable OwnParameters() override { return {{"minlimit", m_minimum}, {"maxlimit", m_maximum}}; }

private:
    enum Parameter { kParameterName, kMinimumActive, kMinimum, kMaximumActive, kMaximum };

    Link<CSLAnimatableType> m_parameter;
    CSLBoolProxy m_minimumActive{Template(), kMinimumActive};
    CSLFloatProxy m_minimum{Template(), kMinimum};
    CSLBoolProxy m_maximumActive{Template(), kMaximumActive};
    CSLFloatProxy m_maximum{Template(), kMaximum};
};

}  // namespace lanthorn
