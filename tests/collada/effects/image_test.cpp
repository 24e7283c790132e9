/*
 * Checks that images keep their file names, attributes and identity between a document and the
 * scene. Most tests load a small library with one image, change or inspect it through the scene,
 * and query what is written by XPath. One starts from an image built in memory and compares the
 * loaded copy with it. The last ones follow the references that textures, surfaces and effects
 * make to an image.
 */
#include "collada/effects/test_materials.h"

namespace lanthorn::test {
namespace {

// The url goes into the markup unchanged, so the caller has to pass it already escaped. The id is
// fixed to "wood", which the texture references below rely on.
std::string ImageOf(std::string_view url, std::string_view attributes = "") {
    return Join(R"(<library_images><image id="wood" )", attributes, "><init_from>", url,
                "</init_from></image></library_images>");
}

// Needs an image library with at least one image, as neither is checked.
CSLImage& FirstImage(const CSLScene& scene) {
    return *scene.GetImageLibrary()->GetImageList()[0];
}

TEST(LoadedImage, ItsURLBecomesAFileNameAndIsWrittenAsItWasRead) {
    const std::pair<const char*, const char*> kCases[] = {
        {"file:///C:/maps/wood%20grain.png", "C:/maps/wood grain.png"},
        {"file:///tmp/a.png", "/tmp/a.png"},
        {"file:////tmp/a.png", "/tmp/a.png"},
        {"file://server/maps/a.png", R"(\\server/maps/a.png)"},
        {"maps/a%2541.png", "maps/a%41.png"},
        {"", ""},
    };
    for (const auto& [url, fileName] : kCases) {
        TestDocument scene(DocumentOf(ImageOf(url)));
        EXPECT_EQ(FirstImage(scene).GetSourceFile(), fileName);
        EXPECT_EQ(At(scene.Written(), "//init_from"), url);
        // A second read must start from the URL again. Decoding the stored file name instead would
        // turn "maps/a%41.png" into "maps/aA.png".
        ASSERT_EQ(scene.Read(), kOk);
        EXPECT_EQ(FirstImage(scene).GetSourceFile(), fileName) << "read again";
    }
}

TEST(LoadedImage, KeepsItsAttributesUntilItIsEdited) {
    TestDocument scene(DocumentOf(ImageOf("a.png", R"(format="PNG" width="256" height="128" depth="1")")));
    CSLImage& image = FirstImage(scene);
    // The depth attribute arrives as bits per pixel. The crop range isn't in the document and
    // defaults to the whole image, 0 to 1 on both axes.
    EXPECT_EQ(std::tuple(image.GetSizeX(), image.GetSizeY(), image.GetBitsPerPixel()), std::tuple(256, 128, 1));
    EXPECT_EQ(std::tuple(image.GetCropMinX(), image.GetCropMaxX(), image.GetCropMinY(), image.GetCropMaxY()),
              std::tuple(0, 1, 0, 1));
    EXPECT_EQ(scene.FindSID(&image, "SizeY")->proxy->GetFloatValue(), 128);

    constexpr const char* kSummary =
        "concat(//image/@id, //image/@format, //image/@width, //image/@depth, //init_from)";
    // The parts run together: id wood, format PNG, width 256, depth 1, file a.png. After the
    // edits, width 64 and depth 24 read as 6424, and the Windows path is written as a file URL.
    EXPECT_EQ(At(ExpectStableDocument(scene), kSummary), "woodPNG2561a.png");
    image.SetSizeX(64);
    image.SetBitsPerPixel(24);
    image.SetSourceFile(R"(C:\b.png)");
    EXPECT_EQ(At(ExpectStableDocument(scene), kSummary), "woodPNG6424file:///C:/b.png");
}

TEST(LoadedImage, AgreesWithTheImageThatWasBuilt) {
    TestDocument scene;
    CSLImage& built = AddImage(scene, "wood");
    built.SetSourceFile("/tmp/a.pic");
    float value = 0;
    // Each member gets its position in the list as its value, starting at 1, so two members
    // swapped on the way through the document would show. The expected values 4, 6, 7 and 12
    // depend on the order of that list.
    for (CSLAnimatableType* member : built.GetExtraProxies()) member->SetFloatValue(++value);
    built.AddImageFX()->SetHue(0.5f);

    TestDocument loaded(ExpectStableDocument(scene));
    CSLImage& image = FirstImage(loaded);
    EXPECT_EQ(Join(image.GetName(), " ", image.GetSourceFile()), "wood_img /tmp/a.pic");
    EXPECT_EQ(std::tuple(image.GetBitsPerPixel(), image.GetCropMinY(), image.GetCropMaxX(), image.GetLastFrame()),
              std::tuple(4, 6, 7, 12));
    ASSERT_NE(image.GetImageFX(), nullptr);
    EXPECT_EQ(image.GetImageFX()->GetHue(), 0.5f);
}

// The image's file name equals its id. After the rename the id and both kinds of reference read
// "oak", while the file name in the last part must stay "wood".
TEST(LoadedImage, ReferencesFollowItsName) {
    const char* slots = R"(<ambient><texture texture="wood" texcoord="a"/></ambient>
                           <diffuse><texture texture="sampler" texcoord="a"/></diffuse>)";
    const char* parameters = R"(
        <newparam sid="surface"><surface type="2D"><init_from>wood</init_from></surface></newparam>
        <newparam sid="sampler"><sampler2D><source>surface</source></sampler2D></newparam>)";
    TestDocument scene(DocumentOf(ImageOf("wood") + PaintOf(PhongOf(slots, parameters))));
    constexpr const char* kNames = "concat(//image/@id, //ambient/*/@texture, //surface/init_from, //image/init_from)";
    EXPECT_EQ(At(scene.Written(), kNames), "woodwoodwoodwood");
    FirstImage(scene).SetName("oak");
    EXPECT_EQ(At(ExpectStableDocument(scene), kNames), "oakoakoakwood");
}

TEST(LoadedImage, AnImageOfAnEffectJoinsTheImageLibraryThatTheDocumentLacks) {
    const char* image = R"(<image id="bark"><init_from>bark.png</init_from></image>)";
    const char* slots = R"(<diffuse><texture texture="bark" texcoord="a"/></diffuse>)";
    // The image is declared once among the profile's parameters and once ahead of the profile, and
    // both must give the same scene.
    for (const std::string& effect : {PhongOf(slots, image), Join(image, PhongOf(slots))}) {
        SCOPED_TRACE(effect);
        TestDocument scene(DocumentOf(PaintOf(effect)));
        ASSERT_NE(scene.GetImageLibrary(), nullptr);
        ASSERT_EQ(scene.GetImageLibrary()->GetImageCount(), 1);
        EXPECT_EQ(Join(FirstImage(scene).GetName(), " ", FirstImage(scene).GetSourceFile()), "bark bark.png");
        const CSLShaderConnectionPoint& diffuse = *ShaderOf(scene).GetConnectionPointList()[0];
        EXPECT_EQ(diffuse.GetShader()->GetConnectionPointList()[0]->GetImage(), "bark");

        const std::string written = ExpectStableDocument(scene);
        // The image appears in the scene's library, but the document gets no library_images
        // element: the single image is written back under its effect.
        EXPECT_EQ(At(written, "concat(count(//library_images), count(//image), //effect//image/init_from)"),
                  "01bark.png");
    }
}

}  // namespace
}  // namespace lanthorn::test
