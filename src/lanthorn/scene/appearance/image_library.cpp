#include "lanthorn/scene/appearance/image_library.h"

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

int CSLImageLibrary::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    StoreInt(kImageCount, GetImageCount());
    return status | m_images.SynchronizeAll();
}

CSLAnimatableType* CSLImageLibrary::ParameterFromName(TextView path) {
    CSLAnimatableType* parameter = ParameterOfNamed(m_images, path);
    return parameter ? parameter : CSLTemplate::ParameterFromName(path);
}

void CSLImageLibrary::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLTemplate::ListTemplates(templates);
    for (const CSLTemplate* image : m_images) image->ListTemplates(templates);
}

CSLImage* CSLImageLibrary::AddImage() {
    return Scene()->IsCOLLADA() && Template() ? ConnectImage(CreateCOLLADAImage()) : m_images.Add(*this, "QEL_Image");
}

std::unique_ptr<CSLImage> CSLImageLibrary::CreateCOLLADAImage() {
    CCOLLADATemplate* element = CCOLLADATemplate::Create(*Template(), "image");
    for (const char* attribute : {"id", "format", "height", "width", "depth"})
        element->AddAttribute(attribute, nullptr);
    auto image = std::make_unique<CSLImage>(Scene(), ParentModel(), element);

    CCOLLADATemplate* file = element->AddChild("init_from");
    file->AddParameter("initfrom", "filename");
    image->GetSourceFileProxy().Connect(file, 0);

    CCOLLADATemplate* extra =
        element->AddToExtraTechnique(CCOLLADATemplate::CreateFromSchema("QEL_Image", Scene()->Parser()));
    int index = 0;
    for (CSLAnimatableType* member : image->GetExtraProxies()) member->Connect(extra, ++index);
    return image;
}

}  // namespace lanthorn
