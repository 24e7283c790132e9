/*
 * Reads an element whose parameters are defined by a schema. The element first gets the
 * definition's parameters unless it has them, then each "qel_param" child is moved into the
 * parameter that its "sid" names, and at last the write callbacks are replaced. FindOrAddProduct
 * runs this on an element that it finds and creates one from the schema otherwise.
 */
#include "lanthorn/collada/document/product_elements.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {
namespace {

/// The writer puts quotes around a text, and a blank behind every value but the last.
TextView Unquoted(TextView written) {
    const TextView text = written.Trimmed();
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    const bool isQuoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    return isQuoted ? TextView(text.substr(1, text.size() - 2)) : text;
}

// Compares the names in order. A different count is a mismatch too, as std::equal is given both
// ends.
bool HasParametersOf(const CdotQELTemplate& product, const CdotQELTemplate& definition) {
    const auto sameName = [](const CdotQELParam* a, const CdotQELParam* b) { return a->Name() == b->Name(); };
    const CdotQELParams& own = product.Params();
    return std::equal(own.begin(), own.end(), definition.Params().begin(), definition.Params().end(), sameName);
}

}  // namespace

bool ReadProductValue(CdotQELTemplate& product, const CCOLLADATemplate& valueElement) {
    CdotQELParam* parameter = product.Params().Find(valueElement.Attribute("sid"));
    if (!parameter) return false;

    TinyVariant& value = parameter->GetValue();
    const TextView text = Unquoted(valueElement.Text());
    switch (value.Type()) {
        case EVariantType::kBool: value.SetNumber(text == "1" || text.EqualsIgnoringCase("true")); break;
        case EVariantType::kInt: value.SetNumber(ParseInt(text)); break;
        case EVariantType::kFloat:
        case EVariantType::kDouble: value.SetNumber(ParseDouble(text)); break;
        case EVariantType::kString: value.SetText(text); break;
        default: break;
    }
    return true;
}

void ReadProductElement(CCOLLADATemplate& product, const CQELParser& parser) {
    const CdotQELTemplate* definition = parser.FindDefinition(product.TypeName());
    if (!definition) return;
    // When the names match, the parameters are left alone: clearing them would lose the values of
    // an earlier read, whose children are already deleted.
    if (!HasParametersOf(product, *definition)) {
        product.Params().Clear();
        product.InitFromSchema(definition->TypeName(), &parser);
    }
    ReadProductValues(product);
}

void ReadProductValues(CCOLLADATemplate& product) {
    product.GetChildren().DeleteIf([&](const CdotQELTemplate& child) {
        // The test does the reading as well. A child whose "sid" names no parameter stays in the
        // element.
        return child.IsNamed("qel_param") && AsElement(&child) && ReadProductValue(product, *AsElement(&child));
    });
    product.SetCallbacks({product.GetReadCallback(), WriteTemplateAsCOLLADA, WriteTemplateAsCOLLADAEnd});
}

ProductElement FindOrAddProduct(CCOLLADATemplate& owner, TextView typeName, const CQELParser& parser) {
    CCOLLADATemplate* product = owner.FindExtraChild(typeName);
    if (!product) return {CCOLLADATemplate::CreateFromSchema(*owner.GetExtraTechnique(), typeName, &parser), true};
    ReadProductElement(*product, parser);
    return {product, false};
}

}  // namespace lanthorn
