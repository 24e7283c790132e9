#include "lanthorn/fileio/templates/param.h"

namespace lanthorn {

CdotQELParam::CdotQELParam(TextView name, EVariantType type, int secondType)
    : CdotQELParam(name, TinyVariant(type, secondType)) {}

CdotQELParam::CdotQELParam(TextView name, TinyVariant value) : m_value(std::move(value)) {
    Name().SetText(name);
}

void CdotQELParam::CopyValue(const TinyVariant& value) {
    TinyVariant copy = value.Type() == m_value.Type() ? value : TinyVariant::Number(m_value.Type(), value.AsDouble());
    copy.SetSecondType(m_value.SecondType());
    m_value = std::move(copy);
}

void CdotQELParam::FreeValue() {
    if (!m_value.IsNumber()) ResetValue();
}

std::unique_ptr<CdotQELParam> CdotQELParam::Clone() const {
    auto clone = std::make_unique<CdotQELParam>(Name(), m_value);
    clone->SetFlags(GetFlags());
    return clone;
}

CdotQELParam* CdotQELParams::Add(std::unique_ptr<CdotQELParam> param, int index) {
    return Insert(std::move(param), index);
}

CdotQELParam* CdotQELParams::Add(TextView name, TinyVariant value, int index) {
    return Insert(std::make_unique<CdotQELParam>(name, std::move(value)), index);
}

CdotQELParam* CdotQELParams::AddNamedAs(const CdotQELParam& named, TinyVariant value) {
    CdotQELParam* param = Add(nullptr, std::move(value));
    param->Name() = named.Name();
    return param;
}

const TinyVariant& CdotQELParams::Value(int index) const {
    static const TinyVariant kAbsent(EVariantType::kPointer);
    const CdotQELParam* param = Item(index);
    return param ? param->GetValue() : kAbsent;
}

}  // namespace lanthorn
