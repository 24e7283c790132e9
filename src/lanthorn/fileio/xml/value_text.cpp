/*
 * Turns a variant into document text by picking a formatter from the type that the variant holds.
 * Arrays reuse the formatter of their single values, element by element.
 */
#include "lanthorn/fileio/xml/value_text.h"

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

// The separator depends on the text so far, so none leads or trails: 1, 2, 3 gives "1 2 3", and an
// empty array gives the empty text.
template <typename Element, typename Format>
std::string FormatList(const TinyVariant& array, Format format) {
    std::string text;
    for (const Element element : array.Elements<Element>())
        text.append(text.empty() ? "" : " ").append(format(element));
    return text;
}

}  // namespace

std::string ValueText(const TinyVariant& value, ETruthSpelling truth) {
    const bool isUpperCase = truth == ETruthSpelling::kUpperCase;
    const auto formatBool = [isUpperCase](bool isTrue) -> std::string {
        if (isUpperCase) return isTrue ? "TRUE" : "FALSE";
        return isTrue ? "true" : "false";
    };
    switch (value.Type()) {
        case EVariantType::kBool: return formatBool(value.AsBool());
        case EVariantType::kInt: return FormatInt(value.AsInt());
        case EVariantType::kFloat: return FormatSchemaFloat(value.AsFloat());
        // The elements are 16-bit integers that become bool on the way into the formatter, so any
        // nonzero one counts as true.
        case EVariantType::kBoolArray: return FormatList<std::int16_t>(value, formatBool);
        case EVariantType::kIntArray: return FormatList<std::int32_t>(value, FormatInt);
        case EVariantType::kFloatArray: return FormatList<float>(value, FormatSchemaFloat);
        default: return std::string(value.Text());
    }
}

}  // namespace lanthorn
