/*
 * Loads images from scene text, edits them through the scene classes and checks what comes back,
 * in the native text and binary encodings as well as in COLLADA elements. The native tests start
 * from kImages or from an empty scene, then search the written form or load it into a second
 * scene, so that reading and writing are checked together. The COLLADA tests instead connect a
 * library straight to an element tree, call Synchronize themselves and look at the attributes and
 * children of the image element afterwards.
 */
#include <gmock/gmock.h>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/animation/time_control.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The numbers of wood run from 1 to 12 in file order, so a getter that reads the wrong place
// returns a wrong number. The pixel block stands after wood2 as its sibling, not inside it, and
// still becomes part of wood2; the library's count of 2 covers the images alone.
constexpr std::string_view kImages = R"(
    QEL_ImageLibrary { 2,
        QEL_Image wood { "wood.pic", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
            QEL_ImageFX { 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 0, 1, 0, 1, }
            QEL_TimeControl { 0, 1, 0, 1, } }
        QEL_Image wood2 { "ignored.pic", 64, 1, 1, 8, 0, 1, 0, 1, 0, 0, 0, 0, }
        QEL_ImageData { 3, 0, 7, 8, 9, } })";

TEST(Image, LoadsWithItsPartsAndSurvivesBothEncodings) {
    TestScene loaded(3, 60, kImages);
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene scene(loaded.Written(format));
        const CSLImage& wood = *scene.GetImageLibrary()->FindImage("wood");
        EXPECT_EQ(wood.GetSourceFile(), "wood.pic");
        EXPECT_THAT((std::array{wood.GetSizeX(), wood.GetSizeY(), wood.GetNumChannels(), wood.GetBitsPerPixel(),
                                wood.GetFirstFrame(), wood.GetLastFrame()}),
                    ElementsAre(1, 2, 3, 4, 11, 12));
        EXPECT_THAT((std::array{wood.GetCropMinX(), wood.GetCropMaxX(), wood.GetCropMinY(), wood.GetCropMaxY(),
                                wood.GetFrameRate()}),
                    ElementsAre(5, 6, 7, 8, 9));
        EXPECT_EQ(wood.GetImageFX()->GetScaleY(), 9);
        EXPECT_NE(wood.GetTimeControl(), nullptr);
        EXPECT_EQ(wood.GetImageData(), nullptr);

        const CSLImage& embedded = *scene.GetImageLibrary()->FindImage("wood2");
        // The text names a file for wood2, but the pixel block takes its place, so that name must
        // not come through. In the block, 3 is the count and 7, 8 and 9 are the pixels.
        EXPECT_EQ(embedded.GetSourceFile(), "");
        EXPECT_THAT(
            std::vector(embedded.GetImageData()->GetImageData().begin(), embedded.GetImageData()->GetImageData().end()),
            ElementsAre(7, 8, 9));
    }
}

TEST(Image, AnswersToAnimationNamesAndCurveTypes) {
    const TestScene scene(3, 60, kImages);
    CSLImageLibrary& library = *scene.GetImageLibrary();
    const struct {
        const char* name;
        const char* parameter;
        // Zero marks a name without a curve type of its own; the loop then asks with kParameter,
        // so that the name has to decide.
        int curveType = 0;
    } cases[] = {
        {"XRes", "SizeX"},
        {"YRes", "SizeY"},
        {"NumberOfChannels", "NumChannels"},
        {"BitsPerPixel", "BitsPerPixel"},
        {"Xmin", "CropMinX", 58},
        {"Xmax", "CropMaxX", 59},
        {"Ymin", "CropMinY", 60},
        {"Ymax", "CropMaxY", 61},
        {"FrameRate", "FrameRate"},
        {"NumberOfFrames", "NumberOfFrames"},
        {"FrameStart", "FirstFrame"},
        {"FrameEnd", "LastFrame"},
        {"Hue", "Hue", 44},
        {"Gain", "Gain", 45},
        {"Saturation", "Saturation", 46},
        {"Brightness", "Brightness", 47},
        {"Radius", "Radius", 48},
        {"Amount", "Amount", 49},
        {"BlurAlpha", "BlurAlpha", 50},
        {"Type", "Type", 51},
        {"ResX", "ScaleX", 52},
        {"ResY", "ScaleY", 53},
        {"FlipX", "FlipHorizontal", 54},
        {"FlipY", "FlipVertical", 55},
        {"GrayScale", "RGBA2GS", 56},
        {"SixteenBitsPerChannel", "To16Bits", 57},
    };
    for (const auto& [name, parameter, curveType] : cases) {
        const CSLAnimatableType* member = library.ParameterFromName(Join("wood.", name));
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->GetName(), parameter);
        const EFCurveType type = curveType != 0 ? EFCurveType{curveType} : EFCurveType::kParameter;
        // The library takes the name with the image's prefix and the image takes it bare. Both
        // must lead to the same object, not just to equal values.
        EXPECT_EQ(library.FindImage("wood")->GetParameterForFCurve(type, name), member) << name;
    }
    // ScaleX is what the parameter calls itself, but the lookup answers to its animation name,
    // ResX. wood2 has no QEL_ImageFX, so an effect name finds nothing there, while XRes still
    // gives its first number, 64.
    EXPECT_EQ(library.ParameterFromName("wood.ScaleX"), nullptr);
    EXPECT_EQ(library.ParameterFromName("wood2.Hue"), nullptr);
    EXPECT_EQ(library.ParameterFromName("wood2.XRes")->GetFloatValue(), 64);
}

TEST(Image, HasEitherAFileOrEmbeddedPixels) {
    TestScene scene(3, 60);
    CSLImage* image = scene.AddImageLibrary()->AddImage();
    image->SetSourceFile("old.pic");
    CSLImageData* data = image->AddImageData();
    // An image holds one pixel block at most, so the second request is refused. Adding the first
    // one has already cleared the file name.
    EXPECT_EQ(image->AddImageData(), nullptr);
    EXPECT_EQ(image->GetSourceFile(), "");

    data->SetImageData(std::array{5, 6});
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr("QEL_ImageData { 2, 0, 5, 6, }"));
    data->SetImageData({});
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr("QEL_ImageData { 0, 0, }"));
    const TestScene reread(scene.Written());
    // An empty block is still a block: it is written with count 0, and a reload has to create the
    // data object again, or this chain would go through a null pointer.
    EXPECT_EQ(reread.GetImageLibrary()->GetImageList()[0]->GetImageData()->GetImageDataCount(), 0);

    image->SetSourceFile("new.pic");
    // Naming a file has already dropped the pixel block, hence there is nothing left to remove.
    EXPECT_EQ(image->RemoveImageData(), kNotFound);
    EXPECT_EQ(TestScene(scene.Written()).GetImageLibrary()->GetImageList()[0]->GetSourceFile(), "new.pic");
}

TEST(Image, LeavesNoTemplatesBehind) {
    TestScene scene(3, 60, kImages);
    CSLImageLibrary& library = *scene.GetImageLibrary();
    CSLImage& wood = *library.FindImage("wood");

    EXPECT_EQ(wood.AddImageFX(), nullptr);
    EXPECT_EQ(wood.RemoveImageFX(), kOk);
    const CSLTimeControl* control = wood.AddTimeControl();
    // wood was loaded with a time control, yet adding one still returns a control, whereas a
    // second QEL_ImageFX is refused. With the effects removed, a leftover time control block would
    // make this count 2.
    EXPECT_EQ(wood.Template()->GetChildren().GetCount(), 1);
    EXPECT_EQ(wood.Template()->GetChildren().Item(0), control->Template());

    EXPECT_EQ(library.RemoveImageAt(2), kBadArgument);
    EXPECT_EQ(library.RemoveImage(library.FindImage("wood2")), kOk);
    const std::string written = Squeezed(scene.Written());
    // The count falls from 2 to 1, and the pixel block that stood beside wood2 has to go too, or
    // it would directly follow wood in the written file.
    EXPECT_THAT(written, HasSubstr("QEL_ImageLibrary { 1,"));
    EXPECT_THAT(written, Not(HasSubstr("QEL_ImageData")));
}

class COLLADAImage : public testing::Test {
protected:
    // Members are initialized in the order of their declaration, and the later ones lean on the
    // earlier: the library takes the addresses of the scene and the element, and the image child
    // is there to be found only after AddImage has run.
    TestScene m_scene{1, 41, EFileFormat::kCOLLADA};
    CCOLLADATemplate m_libraryElement{"library_images"};
    CSLImageLibrary m_library{&m_scene, nullptr, &m_libraryElement};
    CSLImage& m_image = *m_library.AddImage();
    CCOLLADATemplate& m_element = *m_libraryElement.Child("image");
};

TEST_F(COLLADAImage, FillsItsElementTheSameWayEachTime) {
    EXPECT_EQ(m_element.Child("init_from")->Text(), "filename");
    m_image.SetName("wood");
    m_image.SetSizeX(256);
    m_image.SetSizeY(128);
    m_image.SetBitsPerPixel(16);
    m_image.SetCropMinY(0.25f);
    m_image.SetCropMaxX(0.75f);
    m_image.SetLastFrame(9);
    m_image.AddImageFX();
    m_image.AddImageData();
    // With the attribute gone, the first Synchronize has to put it back, while the second finds it
    // present. Both passes must give the same list in the same order, without duplicates.
    m_element.RemoveAttribute("format");

    for (int write = 0; write < 2; ++write) {
        ASSERT_EQ(m_library.Synchronize(), kOk);
        std::string attributes;
        for (const CdotQELParam* attribute : m_element.Attributes()) {
            attributes += Join(attribute->Name(), "=", attribute->GetValue().Text(), " ");
        }
        // A value of 16 bits per pixel is written as depth 32, whereas the 24 set further down
        // stays 24.
        EXPECT_EQ(attributes, "id=wood_img height=128 width=256 depth=32 format=bitmap ");
    }
    const CdotQELParams& extra = m_element.FindExtraChild("QEL_Image")->Params();
    EXPECT_EQ(extra.Value("CropMaxX").AsFloat(), 0.25f);
    EXPECT_EQ(extra.Value("CropMinY").AsFloat(), 0.75f);
    EXPECT_EQ(extra.Value("LastFrame").AsInt(), 9);
    EXPECT_NE(m_element.FindExtraChild("QEL_ImageFX"), nullptr);
    EXPECT_NE(m_image.GetImageData(), nullptr);

    m_image.SetName("read_img");
    m_image.SetBitsPerPixel(24);
    m_image.Synchronize();
    // The suffix is added even to a name that already ends in it, so the id can be derived from
    // the name without looking at what it ends with.
    EXPECT_EQ(m_element.Attribute("id"), "read_img_img");
    EXPECT_EQ(m_element.Attribute("depth"), "24");
}

TEST_F(COLLADAImage, TurnsItsFileNameIntoAURLOnce) {
    constexpr std::pair<const char*, const char*> kURLs[] = {
        {R"(C:\maps\wood.pic)", "file:///C:/maps/wood.pic"},
        {R"(\\server\share\a.pic)", "file://server/share/a.pic"},
        {"/tmp/a.pic", "file:////tmp/a.pic"},
        {R"(maps\a.pic)", "maps/a.pic"},
        {"https://host/a.pic", "https://host/a.pic"},
        {"", ""},
    };
    for (const auto& [fileName, url] : kURLs) {
        m_image.SetSourceFile(fileName);
        m_image.Synchronize();
        m_image.Synchronize();
        EXPECT_EQ(m_element.Child("init_from")->Text(), url);
    }
}

}  // namespace
}  // namespace lanthorn
