/*
 * Finds a template's parameters by index, appending one where asked to, and binds proxies to them.
 * `Connect` checks the index before it calls `Rebind`, so its failure keeps the old binding,
 * whereas a failed `Rebind` clears it. `ConnectSID` settles the name, registers the proxy with the
 * scene and then connects it.
 */
#include "lanthorn/scene/proxies/animatable_type.h"

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

CdotQELParam* ParameterAt(const CdotQELTemplate* source, int index) {
    return source ? source->Params().Item(index) : nullptr;
}

CdotQELParam* ParameterOrAppended(CdotQELTemplate* source, int index, TextView name, EVariantType type) {
    // Only the very next index is filled: with 3 parameters, index 3 appends one, while index 5
    // appends nothing and gives null.
    if (source && source->Params().GetCount() == index) source->Params().Add(name, TinyVariant(type));
    return ParameterAt(source, index);
}

CdotQELParam* ParameterOrAppendedSharingName(CdotQELTemplate* source, int index, const CDYBCString& name,
                                             EVariantType type) {
    if (source && source->Params().GetCount() == index) {
        source->Params().Add(TextView(), TinyVariant(type))->Name() = name;
    }
    return ParameterAt(source, index);
}

TextView SIDAttribute(const CdotQELTemplate* element) {
    // The cast gives null for a null element too, so callers need no test.
    const auto* collada = dynamic_cast<const CCOLLADATemplate*>(element);
    return collada ? collada->Attribute("sid") : nullptr;
}

int CSLAnimatableType::Connect(CdotQELTemplate* source, int index) {
    return ParameterAt(source, index) ? Rebind(source, index) : kFailed;
}

int CSLAnimatableType::Rebind(CdotQELTemplate* source, int index) {
    m_parameter = ParameterAt(source, index);
    return m_parameter ? kOk : kFailed;
}

int CSLAnimatableType::ConnectSID(CSLTemplate& owner, CdotQELTemplate* element, int index, TextView member,
                                  EFCurveType type, TextView parameterName) {
    CdotQELParam* parameter = ParameterAt(element, index);
    // Leaves before anything is named or registered.
    if (!parameter) return kFailed;

    if (parameterName.IsNull()) {
        parameterName = parameter->Name();
    } else if (parameter->Name().GetLength() == 0) {
        parameter->Name().SetText(parameterName);
    }
    const TextView sid = SIDAttribute(element);
    owner.Scene()->AddSID(&owner, sid.IsNull() ? parameterName : sid, member, this, type, parameterName);
    // `Connect` is virtual, so a derived proxy's own version does the binding.
    return Connect(element, index);
}

TextView CSLAnimatableType::GetName() const {
    return m_parameter ? m_parameter->Name().View() : nullptr;
}

void CSLAnimatableType::SetName(TextView name) {
    if (m_parameter) m_parameter->Name().SetText(name);
}

}  // namespace lanthorn
