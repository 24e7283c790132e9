// The images that a document brings with it, and the references to images within a document.
#pragma once

#include <string>

#include "lanthorn/scene/appearance/image.h"

namespace lanthorn {

class CCOLLADATemplate;
class CSLImageLibrary;

/// An "image" element that was read. Its name is its "id", with no suffix added, and its URL stays as it was read
/// until it is given another file.
class LoadedImage : public CSLImage {
public:
    LoadedImage(CSLScene* scene, CSLModel* parent, CCOLLADATemplate& element);

    int Synchronize() override;
    std::string ElementID() const override { return std::string(GetName()); }

private:
    void ReadValues(CCOLLADATemplate& element);
    void ReadParts(const CCOLLADATemplate& element);

    /// Holds the file name, which the element has only as a URL.
    CdotQELTemplate m_unwritten;
    std::string m_fileNameInElement;
};

/// The path of a URL without a host, such as "file:///tmp/a.png" or "file:///C:/a.png"; null for any other.
TextView LocalPathOf(TextView url);

/// Has the surfaces and textures of the document follow the images that are about to be written under another id.
void FollowRenamedImages(const CSLImageLibrary& images, const CCOLLADATemplate& document);

}  // namespace lanthorn
