#pragma once

#include "lanthorn/fileio/templates/param.h"
#include "lanthorn/scene/core/fcurve_type.h"

namespace lanthorn {

class CdotQELTemplate;
class CSLTemplate;

enum class EElementType {
    kBool,
    kByte,
    kUByte,
    kDouble,
    kFloat,
    kInt,
    kLong,
    kULong,
    kShort,
    kVariant,
    kEnum,
    kStringEnum,
};

/// Base of the proxies that an f-curve can drive. A proxy is a typed view of one parameter of a template: it holds
/// no value, so an object and its template never disagree. While it is unbound, which it also becomes when its
/// parameter is destroyed, it reads as 0 and ignores writes. Binding to a parameter may run out of memory: it then
/// throws `std::bad_alloc`, with the binding as it was.
class CSLAnimatableType : public Linkable {
public:
    CSLAnimatableType() = default;
    CSLAnimatableType(const CSLAnimatableType&) = delete;
    CSLAnimatableType& operator=(const CSLAnimatableType&) = delete;
    virtual ~CSLAnimatableType() = default;

    virtual EElementType Type() const = 0;
    virtual float GetFloatValue() const = 0;
    virtual void SetFloatValue(float value) = 0;

    /// 4, with the binding unchanged, when the template is null or has no parameter at the index.
    virtual int Connect(CdotQELTemplate* source, int index);

    /// Connects to a value of a COLLADA element and registers it with the owner's scene as an animation target:
    /// the element's "sid", or else the parameter name, followed by "." and the member when there is one.
    /// A null `parameterName` stands for the value's own name; a value without a name takes the given one.
    /// 4 when the element has no value at the index.
    int ConnectSID(CSLTemplate& owner, CdotQELTemplate* element, int index, TextView member, EFCurveType type,
                   TextView parameterName);

    /// Binds to that parameter, in whatever template it is; null unbinds.
    void BindTo(CdotQELParam* parameter) { m_parameter = parameter; }
    /// Null while unbound.
    CdotQELParam* ParameterReference() const { return m_parameter.Get(); }
    /// The name of the bound parameter; null while unbound.
    TextView GetName() const;
    void SetName(TextView name);

protected:
    /// As `Connect`, but a failure leaves the proxy unbound.
    int Rebind(CdotQELTemplate* source, int index);

private:
    Link<CdotQELParam> m_parameter;
};

/// Null when the template is null or has no parameter at the index.
CdotQELParam* ParameterAt(const CdotQELTemplate* source, int index);
/// The same, but when the template ends just before the index, an empty parameter is appended first. A template that
/// was made from its definition lacks the arrays that the reader of its body appends.
CdotQELParam* ParameterOrAppended(CdotQELTemplate* source, int index, TextView name, EVariantType type);
/// The same, but an appended parameter shares the text of the name, which is then stored once for all of them.
CdotQELParam* ParameterOrAppendedSharingName(CdotQELTemplate* source, int index, const CDYBCString& name,
                                             EVariantType type);

/// The "sid" attribute; null when there is none or the template is no COLLADA element.
TextView SIDAttribute(const CdotQELTemplate* element);

}  // namespace lanthorn
