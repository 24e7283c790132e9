#pragma once

#include "lanthorn/scene/appearance/image.h"
#include "lanthorn/scene/core/name_map.h"

namespace lanthorn {

/// Owns all images of a scene, from version 3.60 on. Shaders refer to them by name.
class CSLImageLibrary : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kImageLibrary; }
    int Synchronize() override;
    /// Knows "image.parameter".
    CSLAnimatableType* ParameterFromName(TextView path) override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    PointerRange<CSLImage> GetImageList() const { return m_images.Items(); }
    int GetImageCount() const { return m_images.Count(); }
    /// The first of exactly that name, or null.
    CSLImage* FindImage(TextView name) const;
    CSLImage* ConnectImage(std::unique_ptr<CSLImage>&& image);
    CSLImage* AddImage();
    /// 16 when there is no such image.
    int RemoveImageAt(int index) { return m_images.Remove(index); }
    int RemoveImage(const CSLImage* image) { return m_images.Remove(image); }

    /// For code that finds many images in a row. While the result is held, `FindImage` takes constant time, and knows
    /// each image by the name that it had then, or when it was connected.
    using Index = std::shared_ptr<const NameMap<CSLImage>>;
    [[nodiscard]] Index IndexByName();

private:
    enum Parameter { kImageCount };

    std::unique_ptr<CSLImage> CreateCOLLADAImage();

    OwnedList<CSLImage> m_images;
    std::weak_ptr<NameMap<CSLImage>> m_index;
};

}  // namespace lanthorn
