#include "lanthorn/collada/effects/loaded_image.h"

#include "lanthorn/base/uri.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/effects/effect_part.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/animation/time_control.h"
#include "lanthorn/scene/appearance/image_library.h"

namespace lanthorn {
namespace {

/// A URL with a host becomes a network path, which starts with two backslashes.
std::string FileNameOf(TextView escapedURL) {
    CDYBCString unescaped = Join(escapedURL).c_str();
    DYUnescapeURI(&unescaped);
    const TextView url = unescaped;
    if (const TextView path = LocalPathOf(url); !path.IsNull()) return std::string(path);
    return url.Contains("//") ? Join("\\\\", url.substr(url.find("//") + 2)) : std::string(url);
}

void FollowInSurfaces(const CCOLLADATemplate& document, const NameMap<CSLImage>& byOldID) {
    for (CCOLLADATemplate* source : document.Descendants("init_from")) {
        const CSLImage* image = source->GetParent()->IsNamed("surface") ? byOldID.Find(TrimmedText(source)) : nullptr;
        if (image) SetElementText(source, image->ElementID());
    }
}

/// For a texture that names the image itself, since its profile has no sampler of that name.
void FollowInTextures(const CCOLLADATemplate& profile, const NameMap<CSLImage>& byOldID) {
    NameMap<CCOLLADATemplate> samplers;
    for (CCOLLADATemplate* parameter : profile.Children("newparam"))
        samplers.Add(parameter->Attribute("sid"), parameter);
    for (CCOLLADATemplate* texture : profile.Descendants("texture")) {
        const TextView name = texture->Attribute("texture");
        const CSLImage* image = samplers.Find(name) ? nullptr : byOldID.Find(name);
        if (image) texture->SetAttribute("texture", image->ElementID());
    }
}

}  // namespace

LoadedImage::LoadedImage(CSLScene* scene, CSLModel* parent, CCOLLADATemplate& element)
    : CSLImage(scene, parent, &element), m_fileNameInElement(FileNameOf(TrimmedText(element.Child("init_from")))) {
    SetName(Join(element.Attribute("id")));
    m_unwritten.Params().Add("FileName", TinyVariant::String(m_fileNameInElement));
    GetSourceFileProxy().Connect(&m_unwritten, 0);
    ReadValues(element);
    ReadParts(element);
}

/// The values of the "QEL_Image" go before those of the attributes, which cannot say as much.
void LoadedImage::ReadValues(CCOLLADATemplate& element) {
    CCOLLADATemplate* product = element.FindExtraChild("QEL_Image");
    if (!product) product = element.AddExtraChild("QEL_Image");
    const bool hasValues = product->GetWriteCallback() == WriteTemplateAsCOLLADA;
    if (!hasValues) {
        product->Params().Clear();
        product->InitFromSchema("QEL_Image", Scene()->Parser());
    }
    int index = 0;
    for (CSLAnimatableType* member : GetExtraProxies()) {
        member->ConnectSID(*this, product, ++index, nullptr, EFCurveType{}, nullptr);
    }
    if (hasValues) return;

    SetCropMaxX(1);
    SetCropMaxY(1);
    SetSizeX(ParseInt(element.Attribute("width")));
    SetSizeY(ParseInt(element.Attribute("height")));
    SetBitsPerPixel(ParseInt(element.Attribute("depth")));
    ReadProductElement(*product, *Scene()->Parser());
}

void LoadedImage::ReadParts(const CCOLLADATemplate& element) {
    ConnectImageFX(ReadProductPart<CSLImageFX>(*this, element, "QEL_ImageFX"));
    ConnectTimeControl(ReadProductPart<CSLTimeControl>(*this, element, "QEL_TimeControl"));
}

int LoadedImage::Synchronize() {
    const std::string fileName(GetSourceFile());
    const int status = CSLImage::Synchronize();
    if (CCOLLADATemplate* element = ElementOf(this); element && fileName != m_fileNameInElement) {
        RemoveChildren(*element, "data");
        SetElementText(element->FindOrAddChild("init_from"), GetSourceFile());
        m_fileNameInElement = fileName;
    }
    GetSourceFileProxy() = fileName;
    return status;
}

TextView LocalPathOf(TextView url) {
    const std::size_t slashes = url.find("///");
    if (slashes == TextView::npos) return nullptr;
    // The third slash is the root of the path, unless the rest has a root of its own.
    const TextView rest = url.substr(slashes + 3);
    const bool hasRoot = rest.starts_with('/') || rest.find(':') == 1;
    return hasRoot ? rest : TextView(url.substr(slashes + 2));
}

void FollowRenamedImages(const CSLImageLibrary& images, const CCOLLADATemplate& document) {
    NameMap<CSLImage> byOldID;
    bool isAnyRenamed = false;
    for (CSLImage* image : images.GetImageList()) {
        const TextView oldID = AttributeOf(image->Template(), "id");
        if (oldID.empty() || image->ElementID().empty() || oldID == image->ElementID()) continue;
        byOldID.Add(oldID, image);
        isAnyRenamed = true;
    }
    if (!isAnyRenamed) return;

    FollowInSurfaces(document, byOldID);
    for (const CCOLLADATemplate* library : document.Children("library_effects")) {
        for (const CCOLLADATemplate* effect : library->Children("effect")) {
            for (const CCOLLADATemplate* profile : effect->Children("profile_COMMON"))
                FollowInTextures(*profile, byOldID);
        }
    }
}

}  // namespace lanthorn
