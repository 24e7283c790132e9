/*
 * Builds material, shader and image libraries as text, hangs the material "m" on a single triangle
 * and examines what the importer attaches to that triangle's batch. Depending on the shader, the
 * result is either a basic material or an effect material with a file, opaque values and textures.
 * The text helpers nest: parameters and image names go into an effect, which goes into a scene
 * together with an image library. The last test follows the paths through real folders and loads
 * the image that the texture points to.
 */
#include "lanthorn/pipeline/image_importer.h"
#include "pipeline/imported_scene.h"
#include "support/files.h"
#include "support/pic_file.h"

namespace lanthorn::test {
namespace {

using host::OpaqueValue;
using host::Vector3;
using host::Vector4;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using Material = std::shared_ptr<const host::MaterialContent>;

/// A scene whose one triangle has the material "m".
std::string SceneWith(TextView materials, TextView imageLibrary = "") {
    // The empty list of columns means that the triangle's three numbers are vertex indices only.
    return Join(imageLibrary, " DY_MaterialLibrary { 1 ", materials, " } ",
                Model("top", Mesh("top", "", R"(QEL_TriangleList { 0 "m" 1  0 1 2 })")));
}

// The mesh model is the root itself, so no child has to be looked up. The shared pointer keeps the
// material alive after a temporary root is gone.
Material MaterialOf(const std::unique_ptr<host::NodeContent>& root) {
    return AsMesh(*root).Geometry.at(0).Material;
}

// The reference points into the material, so the caller must keep that alive while using the
// string. A basic material makes the cast throw, which fails the test.
const std::string& EffectFileOf(const Material& material) {
    return dynamic_cast<const host::EffectMaterialContent&>(*material).Effect.Filename;
}

/// The effect is behind the second of two connections of the right name. `images` has one for each of the shader's.
std::string Effect(TextView file, const std::vector<std::string>& parameters,
                   const std::vector<std::string>& images = {}) {
    // The first connection leads to a "GL" shader, so an importer that stops at the first
    // "RealTime" finds no effect.
    std::string text = Join(R"(QEL_Material m { 2 "RealTime" "other" "RealTime" "fx" QEL_Shader other { "GL" 0 0 0 })",
                            R"( QEL_Shader fx { "Quillmere.DXFx2.1" 0 1 )", std::to_string(images.size()),
                            R"( "filename" "STRING" ")", file, "\"");
    // An empty name is written as a connection without a source or a type, which still counts as
    // one of the shader's connections.
    for (const std::string& image : images)
        text += Join(R"( "in" ")", image, image.empty() ? R"(" "")" : R"(" "IMAGE")");
    // The count must match the parameters that follow, because the reader takes it from the text.
    text += R"( QEL_CustomPSet DirectXFX_Parameters { "NODE" "" )" + std::to_string(parameters.size());
    for (const std::string& parameter : parameters) text += " " + parameter;
    return text + " } } }";
}

std::string Float(TextView name, int value) {
    return Join("\"", name, R"(" "Floating Point Number" )", std::to_string(value));
}

std::string Sampler(TextView name) {
    return Join("\"", name, R"(" "Text" "[SAMPLER2D]")");
}

std::string Images(TextView fileOfA) {
    return Join(R"(QEL_ImageLibrary { 2 QEL_Image a { ")", fileOfA, R"(" 1 1 3 24 0 1 0 1 30 1 1 1 })",
                R"( QEL_Image b { "/b.pic" 1 1 3 24 0 1 0 1 30 1 1 1 } })");
}

TEST(ImportedMaterial, IsBasicWithFixedColoursWithoutAUsableEffect) {
    // In the first case two materials share the name "m" and the earlier one counts, which shows
    // in the power 0 instead of 50. The others each break one link to the effect: a shader that
    // does not exist, no parameter, a file name of the wrong type, and a connection whose name
    // differs in case.
    const std::pair<const char*, float> cases[] = {
        {"DY_Material m { 1 0 0 1 9 1 0 0 1 0 0 1 1 0 0 } QEL_Material m { 0 }", 0},
        {R"(QEL_Material m { 1 "RealTime" "lost" })", 50},
        {R"(QEL_Material m { 1 "RealTime" "s" QEL_Shader s { "Quillmere.DXFx2.1" 0 0 0 } })", 50},
        {R"(QEL_Material m { 1 "RealTime" "s" QEL_Shader s { "Quillmere.DXFx2.1" 0 1 0 "filename" "FLOAT" 1 } })", 50},
        {R"(QEL_Material m { 1 "realtime" "s" QEL_Shader s { "Quillmere.DXFx2.1" 0 1 0 "filename" "STRING" "a" } })",
         50},
    };
    for (const auto& [text, power] : cases) {
        SCOPED_TRACE(text);
        const Material material = MaterialOf(ImportScene(SceneWith(text)));
        const auto& basic = dynamic_cast<const host::BasicMaterialContent&>(*material);
        EXPECT_EQ(basic.Name, "m");
        EXPECT_EQ(basic.SpecularPower, power);
        EXPECT_THAT((std::array{basic.EmissiveColor, basic.DiffuseColor, basic.SpecularColor}),
                    ElementsAre(Vector3{0.3F, 0.3F, 0.3F}, Vector3{0.7F, 0.7F, 0.7F}, Vector3{1, 1, 1}));
    }
}

TEST(ImportedMaterial, KeepsTheFirstValueOfEachNameAndGathersVectors) {
    const Material material = MaterialOf(ImportScene(SceneWith(
        Effect("a.fx", {R"("On" "Boolean" 1)", R"("Small" "Small Integer Number" 200)", R"("N_X" "Integer" -7)",
                        R"("Note" "Text" "[sample")", Float("On", 5), Float("A_X", 1), Float("A_Y", 2), Float("A_Z", 3),
                        Float("Line_Width", 9), Float("B_X", 1), Float("B_Z", 3), Float("B_W", 4), Float("A_X", 8),
                        Float("A_Y", 8), Float("Max_Xtra", 6), Sampler("Map"), Float("C_X", 7)}))));

    const auto is = [](const char* name, const OpaqueValue& value) { return Pair(name, value); };
    // As a signed byte, 200 wraps to 200 - 256 = -56. The sampler "Map" is absent because it is no
    // opaque value.
    EXPECT_THAT(std::vector(material->OpaqueData.begin(), material->OpaqueData.end()),
                ElementsAre(is("On", true), is("Small", std::int8_t{-56}), is("N_X", -7), is("Note", "[sample"),
                            is("A", Vector3{1, 2, 3}), is("Line_Width", 9.0F), is("B", Vector4{1, 0, 3, 4}),
                            is("Max_Xtra", 6.0F), is("C", Vector3{7, 0, 0})));
}

TEST(ImportedMaterial, NamesTexturesAfterTheSamplersInOrder) {
    const auto import = [](const std::vector<std::string>& samplers, const std::vector<std::string>& images,
                           const std::string& library = Images("/a.pic")) {
        return MaterialOf(ImportScene(SceneWith(Effect("a.fx", samplers, images), library)));
    };
    // The empty and the unknown image use up no sampler, so "b", the third connection, gets the
    // first name. The fourth connection is one more than there are samplers, and "a" brings no
    // texture although two names are still free.
    const Material material = import({Sampler("Diffuse"), Sampler("Bump"), Sampler("Glow")}, {"", "lost", "b", "a"});
    EXPECT_THAT(KeysOf(material->Textures), ElementsAre("Diffuse"));
    EXPECT_EQ(Named(material->Textures, "Diffuse").Filename, "/b.pic");

    EXPECT_THAT(KeysOf(import({Sampler("Diffuse")}, {"a"}, "")->Textures), IsEmpty());
    // Unlike a repeated parameter, a sampler name used for two textures is an error.
    EXPECT_THAT([&] { import({Sampler("Map"), Sampler("Map")}, {"a", "b"}); }, ThrowsContentError("\"Map\""));
    EXPECT_THAT([&] { import({Sampler("Map")}, {"a"}, Images(std::string(4097, 'x'))); },
                ThrowsContentError("image \"a\": the path of its file is too long"));
}

TEST(ImportedMaterial, LeavesAbsolutePathsAsTheyAre) {
    // The raw strings hold what stands in the file, where a backslash is written twice. In the
    // last case the single backslash survives, since an absolute path is not converted.
    const std::pair<const char*, const char*> cases[] = {{R"(C:\\fx\\a.fx)", R"(C:\fx\a.fx)"},
                                                         {R"(\\\\server\\a.fx)", R"(\\server\a.fx)"},
                                                         {R"(/fx\\a.fx)", R"(/fx\a.fx)"}};
    for (const auto& [written, path] : cases) {
        EXPECT_EQ(EffectFileOf(MaterialOf(ImportScene(SceneWith(Effect(written, {}))))), path);
    }
}

TEST(ImportedMaterial, LeadsFromAWindowsPathToTheRealImage) {
    const ScratchFolder folder;
    const std::string effect =
        Effect(R"(fx\\shiny.fx)", {Float("Tint_X", 1), Float("Tint_Y", 2), Sampler("Map")}, {"a"});
    // The effect and the image resolve against the folder "scenes", and the image is not written
    // until later, so the import of the scene does not need it to exist.
    const Material material = MaterialOf(
        ImportFile(folder.Write("scenes/a.qel", Join(kSceneHeader, SceneWith(effect, Images(R"(..\\tex\\x.pic)"))))));
    EXPECT_EQ(EffectFileOf(material), folder.Path("scenes/fx/shiny.fx"));
    EXPECT_EQ(Named(material->OpaqueData, "Tint"), OpaqueValue(Vector3{1, 2, 0}));
    const host::ExternalReference& texture = Named(material->Textures, "Map");
    EXPECT_EQ(texture.Name, "x.pic");

    // Both files hold the same pixels, first plain and then packed. In the packed data 0x81
    // repeats the next pixel 0x81 - 127 = 2 times, and 1 announces two pixels that follow as they
    // are.
    for (const std::string& image : {PicFile(2, 2, {0, 8, 0, 0xE0}, {255, 0, 51, 255, 0, 51, 0, 255, 0, 102, 0, 0}),
                                     PicFile(2, 2, {0, 8, 2, 0xE0}, {0x81, 255, 0, 51, 1, 0, 255, 0, 102, 0, 0})}) {
        folder.Write("tex/x.pic", image);
        host::BuildContext context;
        const auto imported = LT4XNA::ImageImporter().Import(texture.Filename, context);
        std::vector<float> components;
        for (int pixel = 0; pixel < 4; ++pixel) {
            std::ranges::copy(imported->Faces[0][0]->GetPixel(pixel % 2, pixel / 2), std::back_inserter(components));
        }
        // The rows come out in reverse order: the file's second row is read at y = 0. Bytes are
        // divided by 255, so 102 gives 0.4 and 51 gives 0.2.
        EXPECT_THAT(components, ElementsAre(0, 1, 0, 0.4F, 0, 0, 1, 0, 0.2F, 1, 0, 0.2F));
    }
}

}  // namespace
}  // namespace lanthorn::test
