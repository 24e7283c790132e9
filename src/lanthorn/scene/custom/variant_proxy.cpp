/*
 * Reads and writes a parameter in place without changing its type, through a link that `Bind` sets
 * and the other operations test first.
 */
#include "lanthorn/scene/custom/variant_proxy.h"

#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

bool HasTypedProxy(const TinyVariant& value) {
    if (value.Type() == EVariantType::kUShort || value.Type() == EVariantType::kUInt) return false;
    return value.IsNumber() || value.IsString();
}

}  // namespace

int CSLVariantProxy::Bind(CdotQELTemplate* source, int index) {
    CdotQELParam* parameter = ParameterAt(source, index);
    // A failed bind also drops the earlier binding, so the proxy never stays on the old parameter.
    m_parameter = parameter && HasTypedProxy(parameter->GetValue()) ? parameter : nullptr;
    return m_parameter ? kOk : kBadArgument;
}

int CSLVariantProxy::GetValue(TinyVariant* value) const {
    if (!m_parameter || !value) return kBadArgument;
    *value = m_parameter->GetValue();
    return kOk;
}

int CSLVariantProxy::SetValue(const TinyVariant& value) {
    // The types must be compared beforehand, because the parameter's own `SetValue` takes over the
    // type of the new value.
    if (!m_parameter || m_parameter->GetValue().Type() != value.Type()) return kBadArgument;
    m_parameter->SetValue(value);
    return kOk;
}

int CSLVariantProxy::SetValue(const CSLVariantProxy& other) {
    return other.m_parameter ? SetValue(other.m_parameter->GetValue()) : kBadArgument;
}

}  // namespace lanthorn
