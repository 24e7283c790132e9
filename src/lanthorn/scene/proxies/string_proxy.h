#pragma once

#include "lanthorn/base/status.h"
#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

/// A view of a text parameter. Unbound, or on a parameter of another type, it reads as null and ignores writes.
class CSLStringProxy {
public:
    CSLStringProxy() = default;
    CSLStringProxy(CdotQELTemplate* source, int index) { Connect(source, index); }
    CSLStringProxy(const CSLStringProxy&) = delete;

    /// A missing parameter unbinds the proxy, and is no failure.
    int Connect(CdotQELTemplate* source, int index) {
        m_parameter = ParameterAt(source, index);
        return kOk;
    }

    /// Valid until the text changes.
    TextView Get() const { return m_parameter ? m_parameter->GetValue().Text() : nullptr; }
    void Set(TextView text) {
        if (m_parameter) m_parameter->GetValue().SetText(text);
    }

    operator TextView() const { return Get(); }
    CSLStringProxy& operator=(TextView text) {
        Set(text);
        return *this;
    }
    /// Copies the text, not the binding.
    CSLStringProxy& operator=(const CSLStringProxy& other) { return *this = other.Get(); }

    /// False when either side has no text.
    bool operator==(TextView text) const { return !Get().IsNull() && !text.IsNull() && Get() == text; }
    bool operator==(const CSLStringProxy& other) const { return *this == other.Get(); }

private:
    Link<CdotQELParam> m_parameter;
};

}  // namespace lanthorn
