#pragma once

#include <utility>

#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {

class CSLQELCustomParamInfo;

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

}  // namespace lanthorn
