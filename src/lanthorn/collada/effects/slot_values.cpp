#include "lanthorn/collada/effects/slot_values.h"

#include <algorithm>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/scene/appearance/image_library.h"

namespace lanthorn {
namespace {

constexpr const char* kValueNames[] = {"value"};
constexpr const char* kChannelNames[] = {"red", "green", "blue", "alpha"};

/// Appends a 0 for each value that the element lacks.
void CompleteValues(CdotQELTemplate* element, std::span<const char* const> names) {
    int index = 0;
    for (const char* name : names) ParameterOrAppended(element, index++, name, EVariantType::kFloat);
}

void AddMissingAttribute(CCOLLADATemplate* element, TextView name, TextView text) {
    if (element && element->Attribute(name).IsNull()) element->AddAttribute(name, text);
}

void NameAfterSlot(CCOLLADATemplate* element) {
    if (element && element->GetParent()) AddMissingAttribute(element, "sid", element->GetParent()->TypeName());
}

CCOLLADATemplate* SamplerSource(const CCOLLADATemplate* parameter) {
    if (!parameter) return nullptr;
    for (const char* kind : {"sampler2D", "sampler1D", "sampler3D"}) {
        if (const CCOLLADATemplate* sampler = parameter->Child(kind)) return sampler->Child("source");
    }
    return nullptr;
}

CCOLLADATemplate* SurfaceSource(const CCOLLADATemplate* parameter) {
    return parameter ? parameter->FindPath({"surface", "init_from"}) : nullptr;
}

}  // namespace

int CSLCOLLADAFXCommonFloat::Fix() {
    NameAfterSlot(ElementOf(this));
    CompleteValues(Template(), kValueNames);
    m_value.ConnectSID(*this, Template(), 0, nullptr, EFCurveType{}, nullptr);
    return kOk;
}

void CSLCOLLADAFXCommonFloat::SetValue(float value) {
    CompleteValues(Template(), kValueNames);
    m_value.Connect(Template(), 0);
    m_value = value;
}

int CSLCOLLADAFXCommonColor::Fix() {
    using enum lanthorn::EFCurveType;
    NameAfterSlot(ElementOf(this));
    CompleteValues(Template(), kChannelNames);
    // Alpha has no type of curve of its own.
    m_color.ConnectSID(*this, Template(), {{{0, kColorR}, {1, kColorG}, {2, kColorB}, {3, kColorR}}});
    return kOk;
}

void CSLCOLLADAFXCommonColor::SetColor(const CDYBCVector4D& color) {
    CompleteValues(Template(), kChannelNames);
    m_color.Connect(Template(), 0, 1, 2, 3);
    m_color.Set(color);
}

int CSLCOLLADAFXCommonParam::Fix() {
    AddMissingAttribute(ElementOf(this), "ref", "");
    return kOk;
}

int CSLCOLLADAFXCommonParam::Synchronize() {
    if (!m_reference || AttributeOf(Template(), "ref").IsNull()) return kRefused;
    ElementOf(this)->SetAttribute("ref", m_reference->GetName());
    return kOk;
}

void CSLCOLLADAFXCommonParam::SetReference(CSLTemplate* object) {
    m_reference = object;
    CSLCOLLADAFXCommonParam::Synchronize();
}

int CSLCOLLADAFXCommonTexture::Fix() {
    AddMissingAttribute(ElementOf(this), "texture", "");
    AddMissingAttribute(ElementOf(this), "texcoord", "");
    if (!m_sampler && ProfileElement()) AddNewParams();
    return kOk;
}

CCOLLADATemplate* CSLCOLLADAFXCommonTexture::ProfileElement() const {
    constexpr int kLevels = 4;  // Slot, shader, technique, profile.
    CCOLLADATemplate* element = ElementOf(this);
    for (int level = 0; element && level < kLevels; ++level) element = element->ParentElement();
    return element;
}

CCOLLADATemplate* CSLCOLLADAFXCommonTexture::FindNewParam(TextView sid) const {
    if (sid.empty() || !ProfileElement()) return nullptr;
    for (CCOLLADATemplate* parameter : ProfileElement()->Children("newparam")) {
        if (parameter->Attribute("sid") == sid) return parameter;
    }
    return nullptr;
}

void CSLCOLLADAFXCommonTexture::AddNewParams() {
    CdotQELTemplates& siblings = ProfileElement()->GetChildren();
    m_surface = siblings.Add(CCOLLADATemplate::Create("newparam"), 0);
    m_surface->AddAttribute("sid", "");
    CCOLLADATemplate* surface = m_surface->AddChild("surface");
    surface->AddAttribute("type", "2D");
    surface->AddChild("init_from")->AddParameter(nullptr, "imagename");

    m_sampler = siblings.Add(CCOLLADATemplate::Create("newparam"), 1);
    m_sampler->AddAttribute("sid", "");
    m_sampler->AddChild("sampler2D")->AddChild("source")->AddParameter(nullptr, "surfacename");
}

bool CSLCOLLADAFXCommonTexture::SharesSampler() const {
    const TextView sid = m_sampler->Attribute("sid");
    const auto isSharer = [&](const CCOLLADATemplate* texture) {
        return texture != Template() && texture->Attribute("texture") == sid;
    };
    return !sid.empty() && std::ranges::any_of(ProfileElement()->Descendants("texture"), isSharer);
}

/// Takes the pair that has these names, or else one that no other texture needs under its present names.
void CSLCOLLADAFXCommonTexture::ChooseNewParams(TextView surfaceSID, TextView samplerSID) {
    CCOLLADATemplate* surface = FindNewParam(surfaceSID);
    CCOLLADATemplate* sampler = FindNewParam(samplerSID);
    if (!surface || !sampler) {
        if (SharesSampler()) AddNewParams();
        return;
    }
    if (!SharesSampler()) {
        if (surface != m_surface.Get()) Scene()->RemoveTemplate(m_surface.Get());
        if (sampler != m_sampler.Get()) Scene()->RemoveTemplate(m_sampler.Get());
    }
    m_surface = surface;
    m_sampler = sampler;
}

void CSLCOLLADAFXCommonTexture::SetImage(CSLImage* image) {
    if (!image || AttributeOf(Template(), "texture").IsNull() || !m_sampler || !m_surface || !ProfileElement()) return;
    m_image = image;
    const std::string surfaceSID = Join(image->GetName(), "_surface");
    const std::string samplerSID = Join(image->GetName(), "_sampler");
    ChooseNewParams(surfaceSID, samplerSID);

    ElementOf(this)->SetAttribute("texture", samplerSID);
    m_sampler->SetAttribute("sid", samplerSID);
    SetElementText(SamplerSource(m_sampler.Get()), surfaceSID);
    m_surface->SetAttribute("sid", surfaceSID);
    SetElementText(SurfaceSource(m_surface.Get()), image->ElementID());
}

CSLImage* CSLCOLLADAFXCommonTexture::GetImage() {
    ResolveImage();
    return m_image.Get();
}

int CSLCOLLADAFXCommonTexture::ResolveImage() {
    const CSLImageLibrary* library = Scene()->GetImageLibrary();
    if (m_image || !library) return kOk;
    for (const TextView name : {GetImageName(), AttributeOf(Template(), "texture")}) {
        if (!m_image && !name.empty()) m_image = library->FindImage(name);
    }
    return kOk;
}

TextView CSLCOLLADAFXCommonTexture::GetSurfaceName() const {
    return TrimmedText(SamplerSource(FindNewParam(AttributeOf(Template(), "texture"))));
}

TextView CSLCOLLADAFXCommonTexture::GetImageName() const {
    return TrimmedText(SurfaceSource(FindNewParam(GetSurfaceName())));
}

TextView CSLCOLLADAFXCommonTexture::GetTexcoord() const {
    return AttributeOf(Template(), "texcoord");
}

void CSLCOLLADAFXCommonTexture::SetTexcoord(TextView semantic) {
    if (!GetTexcoord().IsNull()) ElementOf(this)->SetAttribute("texcoord", semantic);
}

}  // namespace lanthorn
