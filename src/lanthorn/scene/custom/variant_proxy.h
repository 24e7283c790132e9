#pragma once

#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

/// A view of a number or a text whose type only the file knows. Unlike `CSLVariantParameter`, it never changes that
/// type. Every operation gives 16 while the proxy is unbound.
class CSLVariantProxy {
public:
    CSLVariantProxy(CdotQELTemplate* source, int index) { Bind(source, index); }
    CSLVariantProxy(const CSLVariantProxy&) = delete;
    CSLVariantProxy& operator=(const CSLVariantProxy&) = delete;

    /// 16, and unbound, unless the parameter has a type that a typed proxy exists for.
    int Bind(CdotQELTemplate* source, int index);

    int GetValue(TinyVariant* value) const;
    /// 16, with nothing changed, for a value of another type.
    int SetValue(const TinyVariant& value);
    int SetValue(const CSLVariantProxy& other);

private:
    Link<CdotQELParam> m_parameter;
};

}  // namespace lanthorn
