#pragma once

#include <array>

#include "lanthorn/scene/appearance/image_data.h"
#include "lanthorn/scene/appearance/image_fx.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {

class CSLTimeControl;

/// One picture of the image library: its file or its embedded pixels, its size, crop window and frame range.
class CSLImage : public CSLTemplate {
public:
    CSLImage(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);
    ~CSLImage() override;

    ETemplateType Type() const override { return ETemplateType::kImage; }
    /// In a COLLADA scene it also fills the element's attributes and turns the file name into a URL.
    int Synchronize() override;
    /// Both also know the members of the image FX.
    CSLAnimatableType* ParameterFromName(TextView path) override;
    CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView name) override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    TextView GetSourceFile() const { return m_sourceFile; }
    /// Removes any embedded pixels.
    void SetSourceFile(TextView fileName);
    int GetSizeX() const { return m_sizeX; }
    void SetSizeX(int pixels) { m_sizeX = pixels; }
    int GetSizeY() const { return m_sizeY; }
    void SetSizeY(int pixels) { m_sizeY = pixels; }
    int GetNumChannels() const { return m_numChannels; }
    void SetNumChannels(int count) { m_numChannels = count; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    void SetBitsPerPixel(int bits) { m_bitsPerPixel = bits; }
    float GetCropMinX() const { return m_cropMinX; }
    void SetCropMinX(float edge) { m_cropMinX = edge; }
    float GetCropMaxX() const { return m_cropMaxX; }
    void SetCropMaxX(float edge) { m_cropMaxX = edge; }
    float GetCropMinY() const { return m_cropMinY; }
    void SetCropMinY(float edge) { m_cropMinY = edge; }
    float GetCropMaxY() const { return m_cropMaxY; }
    void SetCropMaxY(float edge) { m_cropMaxY = edge; }
    float GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    int GetFirstFrame() const { return m_firstFrame; }
    void SetFirstFrame(int frame) { m_firstFrame = frame; }
    int GetLastFrame() const { return m_lastFrame; }
    void SetLastFrame(int frame) { m_lastFrame = frame; }

    CSLImageData* GetImageData() const { return m_data.Get(); }
    /// Both empty the file name. They give null when the image has data, and so does adding before version 3.60.
    CSLImageData* ConnectImageData(std::unique_ptr<CSLImageData>&& data);
    CSLImageData* AddImageData();
    /// 36 when there is none.
    int RemoveImageData() { return m_data.Remove(); }

    CSLImageFX* GetImageFX() const { return m_fx.Get(); }
    /// Both give null when the image has one.
    CSLImageFX* ConnectImageFX(std::unique_ptr<CSLImageFX>&& fx) { return m_fx.Connect(std::move(fx)); }
    CSLImageFX* AddImageFX();
    /// 36 when there is none.
    int RemoveImageFX() { return m_fx.Remove(); }

    CSLTimeControl* GetTimeControl() const { return m_timeControl.Get(); }
    /// Both replace any that there is.
    CSLTimeControl* ConnectTimeControl(std::unique_ptr<CSLTimeControl>&& control);
    CSLTimeControl* AddTimeControl();

    // A COLLADA "image" element holds none of the values itself, so the members are bound to elements below it.

    /// For the text of "init_from".
    CSLStringProxy& GetSourceFileProxy() { return m_sourceFile; }
    /// For the parameters 1 to 12 of the "QEL_Image" in the extra technique, in that order.
    std::array<CSLAnimatableType*, 12> GetExtraProxies();
    /// The "id" under which the image is written, and by which effects refer to it.
    virtual std::string ElementID() const { return Join(GetName(), kIDSuffix); }
    static constexpr const char* kIDSuffix = "_img";

protected:
    ParameterTable OwnParameters() override;

private:
    enum Parameter {
        kFileName,
        kSizeX,
        kSizeY,
        kNumChannels,
        kBitsPerPixel,
        kCropMinX,
        kCropMaxX,
        kCropMinY,
        kCropMaxY,
        kFrameRate,
        kNumberOfFrames,
        kFirstFrame,
        kLastFrame,
    };

    void SynchronizeElement();

    CSLStringProxy m_sourceFile{Template(), kFileName};
    CSLIntProxy m_sizeX{Template(), kSizeX};
    CSLIntProxy m_sizeY{Template(), kSizeY};
    CSLIntProxy m_numChannels{Template(), kNumChannels};
    CSLIntProxy m_bitsPerPixel{Template(), kBitsPerPixel};
    CSLFloatProxy m_cropMinX{Template(), kCropMinX};
    CSLFloatProxy m_cropMaxX{Template(), kCropMaxX};
    CSLFloatProxy m_cropMinY{Template(), kCropMinY};
    CSLFloatProxy m_cropMaxY{Template(), kCropMaxY};
    CSLFloatProxy m_frameRate{Template(), kFrameRate};
    CSLIntProxy m_numberOfFrames{Template(), kNumberOfFrames};
    CSLIntProxy m_firstFrame{Template(), kFirstFrame};
    CSLIntProxy m_lastFrame{Template(), kLastFrame};
    OwnedSlot<CSLImageData> m_data;
    OwnedSlot<CSLImageFX> m_fx;
    OwnedSlot<CSLTimeControl> m_timeControl;
};

}  // namespace lanthorn
