/*
 * Fills a shader slot from its element and replaces its value on request. The constructors try one
 * kind of child after another through `ReadValue` and stop at the first that connects, so a slot
 * that was read holds at most one value. The Create methods go through `ReplacePart`, but return
 * null and change nothing when the slot holds a kind that they give way to.
 */
#include "lanthorn/collada/effects/slots.h"

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/effects/effect_part.h"

namespace lanthorn {
namespace {

/// False when the owner's element has no such child.
template <typename T>
bool ReadValue(const CSLTemplate& owner, OwnedSlot<T>& slot, TextView elementName) {
    const CCOLLADATemplate* element = ElementOf(&owner);
    // An owner without an element ends here, before a child is looked up, and its slot stays
    // empty.
    return element && slot.Connect(MakePart<T>(owner, element->Child(elementName)));
}

}  // namespace

CSLCOLLADAFXCommonFloatParam::CSLCOLLADAFXCommonFloatParam(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLTemplate(scene, parent, source) {
    if (!ReadValue(*this, m_float, "float")) ReadValue(*this, m_param, "param");
}

int CSLCOLLADAFXCommonFloatParam::Synchronize() {
    m_float.Synchronize();
    return kOk;
}

CSLCOLLADAFXCommonFloat* CSLCOLLADAFXCommonFloatParam::CreateFloat() {
    return m_param ? nullptr : ReplacePart(*this, m_float, "float");
}

CSLCOLLADAFXCommonParam* CSLCOLLADAFXCommonFloatParam::CreateParam() {
    return m_float ? nullptr : ReplacePart(*this, m_param, "param");
}

CSLCOLLADAFXCommonColorTexture::CSLCOLLADAFXCommonColorTexture(CSLScene* scene, CSLModel* parent,
                                                               CdotQELTemplate* source)
    : CSLTemplate(scene, parent, source) {
    // The order of the children does not matter: with a texture ahead of a color, the color is
    // read.
    if (!ReadValue(*this, m_color, "color") && !ReadValue(*this, m_param, "param")) {
        ReadValue(*this, m_texture, "texture");
    }
}

int CSLCOLLADAFXCommonColorTexture::Synchronize() {
    // Either slot may be empty here, so `OwnedSlot` has to take the call without a value.
    m_color.Synchronize();
    m_texture.Synchronize();
    return kOk;
}

CSLCOLLADAFXCommonColor* CSLCOLLADAFXCommonColorTexture::CreateColor() {
    return m_param ? nullptr : ReplacePart(*this, m_color, "color");
}

CSLCOLLADAFXCommonParam* CSLCOLLADAFXCommonColorTexture::CreateParam() {
    return m_color ? nullptr : ReplacePart(*this, m_param, "param");
}

CSLCOLLADAFXCommonTexture* CSLCOLLADAFXCommonColorTexture::CreateTexture() {
    return m_param ? nullptr : ReplacePart(*this, m_texture, "texture");
}

void CSLCOLLADAFXCommonColorTexture::SetOpaque(TextView mode) {
    if (CCOLLADATemplate* element = ElementOf(this)) element->SetAttribute("opaque", mode);
}

}  // namespace lanthorn
