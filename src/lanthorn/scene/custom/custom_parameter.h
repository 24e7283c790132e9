// One user-defined value, and the descriptor that it can have from version 3.60 on.
#pragma once

#include <cstdint>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/custom/variant_parameter.h"
#include "lanthorn/scene/custom/variant_proxy.h"
#include "lanthorn/scene/proxies/number_proxy.h"

namespace lanthorn {

/// The range and the capability flags of a custom parameter. Minimum and maximum have that parameter's type; their
/// accessors return the statuses of `CSLVariantProxy`.
class CSLQELCustomParamInfo : public CSLTemplate {
public:
    enum Parameter { kMinimum, kMaximum, kCapabilities };

    CSLQELCustomParamInfo(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                          CSLVariantParameter* described = nullptr)
        : CSLTemplate(scene, parent, source), m_described(described) {}

    ETemplateType Type() const override { return ETemplateType::kQELCustomParamInfo; }
    /// The template is named after the described parameter, whatever this object's name is.
    int Synchronize() override;

    int GetMinValue(TinyVariant* value) const { return m_minimum.GetValue(value); }
    int SetMinValue(const TinyVariant& value) { return m_minimum.SetValue(value); }
    int SetMinValue(const CSLVariantProxy& other) { return m_minimum.SetValue(other); }
    CSLVariantProxy& GetMinValueProxy() { return m_minimum; }

    int GetMaxValue(TinyVariant* value) const { return m_maximum.GetValue(value); }
    int SetMaxValue(const TinyVariant& value) { return m_maximum.SetValue(value); }
    int SetMaxValue(const CSLVariantProxy& other) { return m_maximum.SetValue(other); }
    CSLVariantProxy& GetMaxValueProxy() { return m_maximum; }

    std::uint32_t GetCapabilities() const { return m_capabilities; }
    void SetCapabilities(std::uint32_t flags) { m_capabilities = flags; }

private:
    friend class CSLCustomParameter;

    CSLVariantProxy m_minimum{Template(), kMinimum};
    CSLVariantProxy m_maximum{Template(), kMaximum};
    CSLULongProxy m_capabilities{Template(), kCapabilities};
    Link<CSLVariantParameter> m_described;
};

class CSLCustomParameter : public CSLVariantParameter {
public:
    using CSLVariantParameter::CSLVariantParameter;

    CSLQELCustomParamInfo* GetInfo() const override { return m_info.Get(); }
    /// Refuses when the parameter has a descriptor.
    CSLQELCustomParamInfo* ConnectInfo(std::unique_ptr<CSLQELCustomParamInfo>&& info);

private:
    OwnedSlot<CSLQELCustomParamInfo> m_info;
};

}  // namespace lanthorn
