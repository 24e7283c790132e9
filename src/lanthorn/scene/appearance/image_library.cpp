/*
 * Keeps the images of a scene, finds them by name and creates new ones. A lookup uses a shared
 * name index while some caller holds one, and otherwise searches the list. In a COLLADA scene a
 * new image is first built as an element with its proxies bound to child elements, and then
 * connected.
 */
#include "lanthorn/scene/appearance/image_library.h"

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

int CSLImageLibrary::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    StoreInt(kImageCount, GetImageCount());
    // The bitwise or evaluates both sides, so the images are synchronized even when the template
    // itself reported a failure.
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

CSLImage* CSLImageLibrary::FindImage(TextView name) const {
    const Index index = m_index.lock();
    return index ? index->Find(name) : m_images.Find(name);
}

CSLImage* CSLImageLibrary::ConnectImage(std::unique_ptr<CSLImage>&& image) {
    // The name and pointer are read here because the move below may leave the image pointer empty.
    if (const auto index = m_index.lock(); index && image) index->Add(image->GetName(), image.get());
    return m_images.Connect(std::move(image));
}

CSLImageLibrary::Index CSLImageLibrary::IndexByName() {
    if (!m_index.expired()) return m_index.lock();
    const auto index = std::make_shared<NameMap<CSLImage>>();
    for (CSLImage* image : m_images) index->Add(image->GetName(), image);
    // Only a weak pointer is kept, so the index goes away with its last holder.
    m_index = index;
    return index;
}

CSLImage* CSLImageLibrary::AddImage() {
    return Scene()->IsCOLLADA() && Template() ? ConnectImage(CreateCOLLADAImage()) : m_images.Add(*this, "QEL_Image");
}

std::unique_ptr<CSLImage> CSLImageLibrary::CreateCOLLADAImage() {
    CCOLLADATemplate* element = CCOLLADATemplate::Create(*Template(), "image");
    for (const char* attribute : {"id", "format", "height", "width", "depth"}) {
        element->AddAttribute(attribute, nullptr);
    }
    auto image = std::make_unique<CSLImage>(Scene(), ParentModel(), element);

    CCOLLADATemplate* file = element->AddChild("init_from");
    file->AddParameter("initfrom", "filename");
    image->GetSourceFileProxy().Connect(file, 0);

    CCOLLADATemplate* extra =
        element->AddToExtraTechnique(CCOLLADATemplate::CreateFromSchema("QEL_Image", Scene()->Parser()));
    int index = 0;
    // The index is raised before use, so the twelve members take parameters 1 to 12; the file
    // name, 0 in the enum of the image, is bound to "init_from" above.
    for (CSLAnimatableType* member : image->GetExtraProxies()) member->Connect(extra, ++index);
    return image;
}

}  // namespace lanthorn
