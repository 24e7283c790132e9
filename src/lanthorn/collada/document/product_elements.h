// Product elements hold what COLLADA has no element for. Each is one of the toolkit's own templates, such as
// "DY_Visibility", inside an extra technique, with its parameters written as "qel_param" children.
#pragma once

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

/// Stores the text of a "qel_param" in the product's parameter that its "sid" names. False when there is none such.
bool ReadProductValue(CdotQELTemplate& product, const CCOLLADATemplate& valueElement);

/// Turns a product element as it was parsed into the template that it was written from: it gets the parameters of its
/// definition, the values of its "qel_param" children move into them, and it will be written from them. Doing so again
/// changes nothing.
void ReadProductElement(CCOLLADATemplate& product, const CQELParser& parser);
/// The same for an element that has been given its parameters already.
void ReadProductValues(CCOLLADATemplate& product);

struct ProductElement {
    CCOLLADATemplate* element;
    /// Its parameters are all zero.
    bool isNew;
};

/// The product element of that type in the owner's extra technique: the one that is there, read, or else a new one.
ProductElement FindOrAddProduct(CCOLLADATemplate& owner, TextView typeName, const CQELParser& parser);

}  // namespace lanthorn
