// How images, materials and effects make the objects of their child elements.
#pragma once

#include <memory>

#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

/// A `T` of the owner's scene and model on that element; null without an element.
template <typename T, typename... Arguments>
std::unique_ptr<T> MakePart(const CSLTemplate& owner, CdotQELTemplate* element, Arguments... arguments) {
    if (!element) return nullptr;
    return std::make_unique<T>(owner.Scene(), owner.ParentModel(), element, arguments...);
}

/// The same on a new last child of the owner's element; null when the owner has none.
template <typename T>
std::unique_ptr<T> AppendPart(const CSLTemplate& owner, TextView elementName) {
    return MakePart<T>(owner, owner.Template() ? CCOLLADATemplate::Create(*owner.Template(), elementName) : nullptr);
}

/// The same on the product element of that type in the element's extra technique; null when there is none.
template <typename T>
std::unique_ptr<T> ReadProductPart(const CSLTemplate& owner, const CCOLLADATemplate& element, TextView typeName) {
    CCOLLADATemplate* product = element.FindExtraChild(typeName);
    if (product) ReadProductElement(*product, *owner.Scene()->Parser());
    return MakePart<T>(owner, product);
}

/// Fills the slot with a new, fixed part. What it held goes with its element, which a reader would find first.
template <typename T>
T* ReplacePart(const CSLTemplate& owner, OwnedSlot<T>& slot, TextView elementName) {
    slot.Remove();
    return Fixed(slot.Connect(AppendPart<T>(owner, elementName)));
}

}  // namespace lanthorn
