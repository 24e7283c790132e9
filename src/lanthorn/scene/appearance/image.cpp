/*
 * Keeps an image in step with its template, its optional pixel data, effects and time control, and
 * with the attributes of its element in a COLLADA scene. Pixels come from a source file or from
 * stored data: `SetSourceFile` drops the data, and connecting data clears the file name. Look-ups
 * by path or curve type reach into the effects as well.
 */
#include "lanthorn/scene/appearance/image.h"

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/animation/time_control.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {
namespace {

/// A single letter before the colon is a drive, not a scheme.
bool IsURL(TextView path) {
    const std::size_t colon = path.find_first_of(":/");
    return path.starts_with("file:") || (colon != TextView::npos && colon > 1 && path.substr(colon).starts_with("://"));
}

/// A relative path stays relative. One that starts with a slash gets four, as in stored documents.
std::string FileURL(TextView fileName) {
    std::string path(fileName);
    std::ranges::replace(path, '\\', '/');
    if (IsURL(path)) return path;
    if (TextView(path).Contains("//")) return Join("file:", path);
    return TextView(path).Contains(":") || path.starts_with('/') ? Join("file:///", path) : path;
}

/// An attribute from which the value was read stays as it is, and so does the lack of one for 0.
void UpdateAttribute(CCOLLADATemplate& element, TextView name, int value, int written) {
    const TextView text = element.Attribute(name);
    // Null means that the attribute is missing, empty that it is there without a value. The latter
    // is filled in even for 0.
    const bool isUnfilled = text.empty() && !text.IsNull();
    if (isUnfilled || ParseInt(text) != value) element.SetAttribute(name, FormatInt(written));
}

}  // namespace

CSLImage::CSLImage(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source) : CSLTemplate(scene, parent, source) {}

CSLImage::~CSLImage() = default;

int CSLImage::Synchronize() {
    int status = CSLTemplate::Synchronize();
    status |= m_data.Synchronize();
    status |= m_fx.Synchronize();
    status |= m_timeControl.Synchronize();
    if (Scene()->IsCOLLADA()) SynchronizeElement();
    return status;
}

void CSLImage::SynchronizeElement() {
    SetTemplateName(ElementID());
    if (CCOLLADATemplate* element = AsElement(Template())) {
        if (element->Attribute("format").empty()) element->SetAttribute("format", "bitmap");
        UpdateAttribute(*element, "height", GetSizeY(), GetSizeY());
        UpdateAttribute(*element, "width", GetSizeX(), GetSizeX());
        // An image of 8 bits gets a depth of 32, unless the element already says 8.
        UpdateAttribute(*element, "depth", GetBitsPerPixel(), GetBitsPerPixel() == 24 ? 24 : 32);
    }
    // `FileURL` returns a URL unchanged, so synchronizing again does not alter the name further.
    m_sourceFile = FileURL(GetSourceFile());
}

std::array<CSLAnimatableType*, 12> CSLImage::GetExtraProxies() {
    // Stored documents have "CropMaxX" and "CropMinY" exchanged.
    return {&m_sizeX,    &m_sizeY,    &m_numChannels, &m_bitsPerPixel,   &m_cropMinX,   &m_cropMinY,
            &m_cropMaxX, &m_cropMaxY, &m_frameRate,   &m_numberOfFrames, &m_firstFrame, &m_lastFrame};
}

// Only the four crop edges carry a curve type; the other eight values are listed by path alone.
ParameterTable CSLImage::OwnParameters() {
    return {
        {"XRes", m_sizeX},
        {"YRes", m_sizeY},
        {"NumberOfChannels", m_numChannels},
        {"BitsPerPixel", m_bitsPerPixel},
        {"Xmin", EFCurveType::kCropMinX, m_cropMinX},
        {"Xmax", EFCurveType::kCropMaxX, m_cropMaxX},
        {"Ymin", EFCurveType::kCropMinY, m_cropMinY},
        {"Ymax", EFCurveType::kCropMaxY, m_cropMaxY},
        {"FrameRate", m_frameRate},
        {"NumberOfFrames", m_numberOfFrames},
        {"FrameStart", m_firstFrame},
        {"FrameEnd", m_lastFrame},
    };
}

CSLAnimatableType* CSLImage::ParameterFromName(TextView path) {
    // The image's own names hide equal ones of the effects, and custom parameters come last.
    CSLAnimatableType* member = OwnParameters().Find(path);
    if (!member && m_fx) member = m_fx->ParameterFromName(path);
    return member ? member : CustomParameterFromName(path);
}

CSLAnimatableType* CSLImage::GetParameterForFCurve(EFCurveType type, TextView name) {
    // The reverse of the order for paths: here the effects are asked before the image itself.
    CSLAnimatableType* member = m_fx ? m_fx->GetParameterForFCurve(type, name) : nullptr;
    return member ? member : CSLTemplate::GetParameterForFCurve(type, name);
}

void CSLImage::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLTemplate::ListTemplates(templates);
    if (m_data) m_data->ListTemplates(templates);
    if (m_fx) m_fx->ListTemplates(templates);
}

void CSLImage::SetSourceFile(TextView fileName) {
    m_sourceFile = fileName;
    // Happens even when the name is the same as before, so setting a file again also discards the
    // data.
    RemoveImageData();
}

CSLImageData* CSLImage::ConnectImageData(std::unique_ptr<CSLImageData>&& data) {
    CSLImageData* connected = m_data.Connect(std::move(data));
    // Cleared only on success, so a refused connection leaves the file name as it was.
    if (connected) m_sourceFile = "";
    return connected;
}

CSLImageData* CSLImage::AddImageData() {
    // Tested first, so that nothing is created when the image already has data.
    return m_data ? nullptr : ConnectImageData(CreateChild<CSLImageData>("QEL_ImageData"));
}

CSLImageFX* CSLImage::AddImageFX() {
    if (m_fx) return nullptr;
    return ConnectImageFX(CreateExtraChild<CSLImageFX>("QEL_ImageFX"));
}

CSLTimeControl* CSLImage::ConnectTimeControl(std::unique_ptr<CSLTimeControl>&& control) {
    return m_timeControl.Replace(std::move(control));
}

CSLTimeControl* CSLImage::AddTimeControl() {
    // Data and effects are refused when the image has them, but an earlier time control gives way
    // to the new one. Pointers to the earlier one must not be used afterwards.
    m_timeControl.Remove();
    return m_timeControl.Add(*this, "QEL_TimeControl");
}

}  // namespace lanthorn
