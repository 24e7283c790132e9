#pragma once

#include <string>
#include <utility>

#include "lanthorn/scene/core/load_index.h"
#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

class CSLQELCustomParamInfo;
class CSLScene;

/// The proxy of a parameter of any type: a custom value, or a value of a shader or an operator. An f-curve can drive
/// it when it is a number, which then keeps its type.
class CSLVariantParameter : public CSLAnimatableType {
public:
    CSLVariantParameter(CdotQELTemplate* source, int index) { Rebind(source, index); }

    EElementType Type() const override { return EElementType::kVariant; }
    float GetFloatValue() const override { return GetValue().AsFloat(); }
    void SetFloatValue(float value) override {
        if (CdotQELParam* parameter = ParameterReference()) parameter->GetValue().SetNumber(value);
    }

    /// A value without a type while unbound.
    const TinyVariant& GetValue() const {
        static const TinyVariant kNothing(EVariantType::kPointer);
        return ParameterReference() ? ParameterReference()->GetValue() : kNothing;
    }
    /// Takes the type as well.
    void SetValue(TinyVariant value) {
        if (CdotQELParam* parameter = ParameterReference()) parameter->SetValue(std::move(value));
    }

    /// The range and the capabilities, which only a custom parameter can have.
    virtual CSLQELCustomParamInfo* GetInfo() const { return nullptr; }
};

/// Finds the values of one object by name.
class ValueIndex {
public:
    /// The first of exactly that name, or null.
    CSLVariantParameter* Find(PointerRange<CSLVariantParameter> values, TextView name, const CSLScene& scene) const;

private:
    LoadIndex<std::string, CSLVariantParameter> m_byName;
};

}  // namespace lanthorn
