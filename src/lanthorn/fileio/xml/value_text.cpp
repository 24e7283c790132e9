#include "lanthorn/fileio/xml/value_text.h"

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

std::string FormatBool(bool truth) {
    return truth ? "TRUE" : "FALSE";
}

template <typename Element, typename Format>
std::string FormatList(const TinyVariant& array, Format format) {
    std::string text;
    for (const Element element : array.Elements<Element>())
        text.append(text.empty() ? "" : " ").append(format(element));
    return text;
}

}  // namespace

std::string ValueText(const TinyVariant& value) {
    switch (value.Type()) {
        case EVariantType::kBool: return FormatBool(value.AsBool());
        case EVariantType::kInt: return FormatInt(value.AsInt());
        case EVariantType::kFloat: return FormatFloat(value.AsDouble());
        case EVariantType::kBoolArray: return FormatList<std::int16_t>(value, FormatBool);
        case EVariantType::kIntArray: return FormatList<std::int32_t>(value, FormatInt);
        case EVariantType::kFloatArray: return FormatList<float>(value, FormatFloat);
        default: return std::string(value.Text());
    }
}

}  // namespace lanthorn
