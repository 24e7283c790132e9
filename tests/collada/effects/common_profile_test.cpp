/*
 * Checks how a material's shader network becomes a common-profile effect and how such an effect
 * becomes a network again. The export tests build a scene in memory, write it, and query the
 * document by XPath or through pycollada. The import tests start from document text and list the
 * parameters and connections that it turned into. One test joins both directions by clearing the
 * effects of a loaded scene, so that the next write has to derive them from the shaders. The
 * remaining tests edit effect objects directly and look at what the profile then holds.
 */
#include "collada/effects/test_materials.h"

namespace lanthorn::test {
namespace {

using Shader = CSLCOLLADAFXCommonShader;
using Material = CSLCOLLADAMaterial;

constexpr const char* kPhong = "Quillmere.material-phong.1";

// The image is connected under "tex". Without coordinates the tspace_id parameter is left out, and
// a texture exported from such a shader has an empty texcoord, as the reflective slot shows in the
// sampler test below.
CSLQELShader& AddImageShader(CSLScene& scene, const CSLImage* image, bool hasCoordinates = true) {
    CSLQELShader& shader = *MaterialOf(scene).AddShader();
    if (hasCoordinates) AddNamedValue(shader, "tspace_id", TinyVariant::String(""));
    shader.ConnectToImage(image, "tex");
    return shader;
}

// Keeps the order of the children, so a comparison also checks the sequence of the elements. A
// child with a sid reads "newparam:wood_surface", one without reads just "emission". Each entry
// ends in a blank, and squeezing the text removes the last one.
std::string ChildNames(const CSLTemplate& object) {
    std::string names;
    for (const CCOLLADATemplate* child : ElementOf(&object)->Children()) {
        names += Join(child->TypeName(), child->Attribute("sid").empty() ? "" : ":", child->Attribute("sid"), " ");
    }
    return Squeezed(names);
}

TEST(CommonProfile, EachModelGetsItsOwnSlots) {
    const std::pair<const char*, const char*> kCases[] = {
        {"X.Constant-phong", "emission"},
        {"Quillmere.material-lambert.1", "emission ambient diffuse"},
        {kPhong, "emission ambient diffuse specular shininess"},
        {"Quillmere.material-BLINN.1", "emission ambient diffuse specular shininess"},
    };
    // The counter is compared with the numeric value of the shader model, so the rows have to stay
    // in the order of the enumerators, starting at zero.
    for (int model = 0; const auto& [progID, slots] : kCases) {
        TestDocument scene;
        // The connection has a name but no shader behind it, and synchronizing still has to
        // succeed.
        AddPaint(scene, progID).ConnectToShader(nullptr, "specular");
        ASSERT_EQ(scene.Synchronize(), kOk);
        Shader& shader = *MaterialOf(scene).GetEffect()->GetProfile()->GetShader();
        shader.Fix();
        EXPECT_EQ(static_cast<int>(shader.GetShaderModel()), model++);
        // The model decides which slots come first; the five from reflective to
        // index_of_refraction follow for all four models.
        EXPECT_EQ(ChildNames(shader),
                  Join(slots, " reflective reflectivity transparent transparency index_of_refraction"));
    }
}

TEST(CommonProfile, ExportConsumesTheShadersAndAnotherToolSeesTheirValues) {
    TestDocument scene;
    CSLQELShader& shader = AddPaint(scene, kPhong);
    Material::AddColorParameters(shader, "Diffuse", {0.75f, 0.25f, 0.5f, 1});
    Material::AddFloatParameter(shader, "shiny", 10);
    // Both shininess parameters are present, and the exported value is 50, so very_shiny takes
    // precedence over shiny.
    Material::AddFloatParameter(shader, "very_shiny", 50);
    // One parameter name can drive several channels. Ambient and specular take 0.125 as their red,
    // with green and blue 0 and alpha 1 filled in, while diffuse keeps the red of 0.75 that its
    // own parameters gave it.
    Material::AddFloatParameter(shader, "specular.red+ambient.red+diffuse.red", 0.125f);

    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(AskPyCollada(document,
                           "e = doc.materials['paint'].effect\n"
                           "print(e.id, e.shadingtype, e.shininess, *e.diffuse, *e.ambient, *e.specular)"),
              "paint_fx phong 50.0 0.75 0.25 0.5 1.0 0.125 0.0 0.0 1.0 0.125 0.0 0.0 1.0\n");
    // Neither count can be negative, so a sum of zero proves that the export left no shader and no
    // connection point on the material.
    EXPECT_EQ(MaterialOf(scene).GetShaderCount() + MaterialOf(scene).GetConnectionPointCount(), 0);

    const Shader& written = *MaterialOf(scene).GetEffect()->GetProfile()->GetShader();
    // The sids have to resolve from the written objects too: "diffuse.G" reaches the green
    // channel, 0.25, and not the whole colour.
    EXPECT_EQ(scene.FindSID(written.GetDiffuse()->GetColor(), "diffuse.G")->proxy->GetFloatValue(), 0.25f);
    EXPECT_EQ(scene.FindSID(written.GetShininess()->GetFloat(), "shininess")->proxy->GetFloatValue(), 50);
}

// With alpha in use the scale is multiplied into the colour and transparency becomes 1: uninverted
// (1 - 0.2) * 0.5 = 0.4, inverted 0.2 * 0.5 = 0.1. Without alpha the scale of 0.5 stays in
// transparency, and it is the inverted case that takes the complement, 1 - 0.2 = 0.8. The two
// modes therefore invert in opposite senses.
TEST(CommonProfile, ExportFoldsTheTransparencyFlagsIntoTheColour) {
    const struct {
        bool usesAlpha, inverts;
        const char* written;
    } kCases[] = {
        {true, false, "A_ONE 0.4 0.4 0.4 0.4 1"},
        {true, true, "A_ONE 0.1 0.1 0.1 0.1 1"},
        {false, true, "RGB_ZERO 0.8 0.8 0.8 0.8 0.5"},
        {false, false, "RGB_ZERO 0.2 0.2 0.2 0.2 0.5"},
    };
    constexpr const char* kSlots = R"(concat(//transparent/@opaque, //transparent, //transparency))";
    for (const auto& [usesAlpha, inverts, written] : kCases) {
        TestDocument scene;
        CSLQELShader& shader = AddPaint(scene, kPhong);
        Material::AddColorParameters(shader, "transparency", {0.2f, 0.2f, 0.2f, 0.2f});
        Material::AddFloatParameter(shader, "scaletrans", 0.5f);
        Material::AddBoolParameter(shader, "usealphatrans", usesAlpha);
        Material::AddBoolParameter(shader, "inverttrans", inverts);
        EXPECT_EQ(At(scene.Written(), kSlots), written);

        TestDocument loaded(scene.Written());
        // With the effects gone, the write has to rebuild them from the imported parameters. The
        // result must equal that of a scene which was loaded and written with its effects in
        // place.
        loaded.GetEffectLibrary()->ClearEffects();
        EXPECT_EQ(loaded.Written(), TestDocument(scene.Written()).Written()) << "imported and exported: " << written;
    }
}

TEST(CommonProfile, ImportReadsBothOpaqueModes) {
    // A null colour or scale leaves the whole element out, which differs from an element with a
    // default value: without a colour no transparency channels are expected at all.
    const auto slots = [](const char* attribute, const char* color, const char* scale) {
        return Join(color ? Join("<transparent ", attribute, "><color>", color, "</color></transparent>") : "",
                    scale ? Join("<transparency><float>", scale, "</float></transparency>") : "");
    };
    const auto color = [](const char* rgb, const char* alpha) {
        return Join("transparency.red=", rgb, " transparency.green=", rgb, " transparency.blue=", rgb,
                    " transparency.alpha=", alpha, " ");
    };
    const char* rgbMode = R"(opaque="RGB_ZERO")";
    const std::pair<std::string, std::string> kCases[] = {
        {slots("", "1 1 1 1", "0.5"), color("0.5", "0.5") + "usealphatrans=yes inverttrans=yes scaletrans=1"},
        {slots("", "1 1 1 0.25", "1"), color("0", "0.75") + "usealphatrans=yes inverttrans=no scaletrans=1"},
        {slots("", "1 1 1", "1"), color("1", "0") + "usealphatrans=yes inverttrans=yes scaletrans=1"},
        {slots(rgbMode, "1 1 1 1", "0"), color("0", "0") + "usealphatrans=no inverttrans=yes scaletrans=0"},
        {slots(rgbMode, "1 1 1 1", "0.5"), color("1", "1") + "usealphatrans=no inverttrans=no scaletrans=0.5"},
        {slots(rgbMode, "1 1 1 1", nullptr), color("1", "1") + "usealphatrans=no inverttrans=no scaletrans=1"},
        {slots("", nullptr, "0.5"), "usealphatrans=yes inverttrans=yes scaletrans=1"},
        {R"(<transparency><param ref="p"/></transparency>)", "usealphatrans=yes inverttrans=yes"},
    };
    for (const auto& [text, values] : kCases) {
        EXPECT_EQ(ValuesOf(ShaderOf(TestDocument(DocumentOf(PaintOf(PhongOf(text)))))), values) << text;
    }
}

TEST(CommonProfile, ImportMakesANetworkWhateverTheOrderOfTheLibraries) {
    // The slots are out of their usual order and emission occurs twice. The later emission
    // supplies the colour, and its texture makes no connection because a colour stands beside it.
    // The texture "lost" names no image and still yields an image shader, with an empty image
    // name.
    const std::string slots = R"(
        <index_of_refraction><float>1.5</float></index_of_refraction>
        <emission><color>9 9 9 9</color></emission>
        <emission><texture texture="bark"/><color>0.5 0.25 0 1</color></emission>
        <ambient><param ref="tint"/></ambient>
        <diffuse><texture texture="sampler" texcoord="UV0"/></diffuse>
        <specular><texture texture="bark"/></specular>
        <reflective><texture texture="lost"/></reflective>
        <shininess><float>20</float></shininess>)";
    // The diffuse texture is reached in three steps, from sampler to surface to the image "wood",
    // whose name has blanks around it that must not count. "bark" is named directly and is
    // declared among the parameters.
    const std::string parameters = R"(
        <newparam sid="surface"><surface type="2D"><init_from> wood </init_from></surface></newparam>
        <newparam sid="sampler"><sampler3D><source>surface</source></sampler3D></newparam>
        <image id="bark"><init_from>bark.png</init_from></image>)";
    // The image library comes after the material that uses it, so "wood" can't be resolved while
    // the elements are read strictly from front to back.
    TestDocument scene(
        DocumentOf(PaintOf(PhongOf(slots, parameters)) + R"(<library_images><image id="wood"/></library_images>)"));

    const CSLQELShader& shader = ShaderOf(scene);
    EXPECT_EQ(Join(shader.GetName(), " ", shader.GetProgID()), "look Quillmere.material-phong.1");
    EXPECT_EQ(static_cast<int>(shader.GetOutputType()), 4);
    EXPECT_EQ(ValuesOf(shader),
              "color.red=0.5 color.green=0.25 color.blue=0 color.alpha=1 shiny=20 index_of_refraction=1.5");
    std::string network;
    for (const CSLConnectionPoint* point : MaterialOf(scene).GetConnectionPointList()) {
        // A question mark in the text would show a connection point of the material that leads to
        // some shader other than the surface shader.
        network += Join(point->GetName(), point->GetShader() == &shader ? " " : "? ");
    }
    for (const CSLShaderConnectionPoint* point : shader.GetConnectionPointList()) {
        const CSLShaderConnectionPoint& image = *point->GetShader()->GetConnectionPointList()[0];
        network += Join(point->GetName(), ">", point->GetShader()->GetName(), ">", image.GetImage(), " ");
    }
    EXPECT_EQ(network, "surface shadow Photon diffuse>Image>wood specular>Image>bark reflectivity>Image> ");
    EXPECT_EQ(MaterialOf(scene).GetTextureBindings().at(0).semantic, "UV0");
    // A param reference has no value to put in the network, yet it must survive the round trip.
    // The trailing 0 says that no QEL_Shader element was written.
    EXPECT_EQ(At(ExpectStableDocument(scene), "concat(//ambient/param/@ref, count(//QEL_Shader))"), "tint0");
}

TEST(CommonProfile, ExportGivesEachSlotOneTextureAndEachImageOneSampler) {
    TestDocument scene;
    CSLQELShader& shader = AddPaint(scene, kPhong);
    const CSLImage& wood = AddImage(scene, "wood");
    const CSLImage& bark = AddImage(scene, "bark");

    CSLQELShader& filter = AddImageShader(scene, &bark, false);
    // The filter has an image but no coordinates, and another image shader feeds its input. The
    // export follows that input, so diffuse ends up with wood and not with the filter's bark.
    filter.ConnectToShader(&AddImageShader(scene, &wood), "input");
    shader.ConnectToShader(&filter, "Diffuse");
    // A second texture for diffuse is not written, because the slot takes one; the count of its
    // children below checks this.
    shader.ConnectToShader(&AddImageShader(scene, &bark), "diffuse2");
    shader.ConnectToShader(&AddImageShader(scene, &wood), "ambient");
    shader.ConnectToShader(&AddImageShader(scene, &bark, false), "reflectivity");
    CSLQELShader& loop = *MaterialOf(scene).AddShader();
    // This shader feeds itself, so a search for an image along the inputs has to stop on a cycle.
    // It finds none, and specular falls back to its colour parameters.
    loop.ConnectToShader(&loop, "input");
    shader.ConnectToShader(&loop, "specular");
    Material::AddColorParameters(shader, "specular", {0.5f, 0.5f, 0.5f, 1});

    const std::string document = ExpectStableDocument(scene);
    // Wood and bark are both used by several shaders, but each has a single surface and sampler
    // pair.
    EXPECT_EQ(ChildNames(*MaterialOf(scene).GetEffect()->GetProfile()),
              "newparam:bark_surface newparam:bark_sampler newparam:wood_surface newparam:wood_sampler "
              "technique:default");
    EXPECT_EQ(At(document, "count(//diffuse/*)"), "1");
    EXPECT_EQ(AskPyCollada(document,
                           "e = doc.effects[0]\n"
                           "for m in e.diffuse, e.ambient, e.reflective:\n"
                           "    print(m.sampler.surface.image.id, m.texcoord)\n"
                           "print(*e.specular)"),
              "wood_img diffuse_TEXCOORD\nwood_img ambient_TEXCOORD\nbark_img \n0.5 0.5 0.5 1.0\n");
}

TEST(CommonProfile, ATextureThatChangesItsImageLeavesTheOthersAlone) {
    TestDocument scene;
    CSLImage& wood = AddImage(scene, "wood");
    CSLCOLLADAFXCommonProfile& profile = *scene.GetEffectLibrary()->AddEffect()->CreateProfile();
    const Shader& shader = *Fixed(profile.CreateShader(Shader::EShaderModel::kLambert));
    CSLCOLLADAFXCommonTexture& ambient = *shader.GetAmbient()->CreateTexture();
    CSLCOLLADAFXCommonTexture& diffuse = *shader.GetDiffuse()->CreateTexture();
    ambient.SetImage(&wood);
    diffuse.SetImage(&wood);
    // Both textures shared the wood surface until here. Ambient must move to a surface of its own,
    // since changing the shared one would switch diffuse to bark as well.
    ambient.SetImage(&AddImage(scene, "bark"));
    EXPECT_EQ(Join(ambient.GetImageName(), " ", diffuse.GetSurfaceName(), " ", diffuse.GetImageName()),
              "bark_img wood_surface wood_img");

    // Once ambient is back on wood nothing uses the bark parameters, and they have to disappear
    // from the profile.
    ambient.SetImage(&wood);
    EXPECT_EQ(ChildNames(profile), "newparam:wood_surface newparam:wood_sampler technique:default");
}

TEST(CommonProfile, EditsOfALoadedEffectReachTheDocument) {
    TestDocument scene(DocumentOf(PaintOf(PhongOf(R"(<ambient><param ref="tint"/></ambient>
        <diffuse><color>1 1 1</color></diffuse><specular><color>1 1 1 1</color></specular>
        <shininess><float/></shininess><reflectivity/>)"))));
    CSLCOLLADAFX& effect = *MaterialOf(scene).GetEffect();
    const Shader& shader = *effect.GetProfile()->GetShader();
    effect.SetName("renamed");
    shader.GetDiffuse()->GetColor()->SetColor({0, 0, 1, 0.5f});
    // The slot already has a colour of 1 1 1 1. Creating one again is allowed and starts afresh,
    // which is why the specular alpha reads 0 after loading.
    shader.GetSpecular()->CreateColor();
    shader.GetShininess()->GetFloat()->SetValue(8);
    EXPECT_EQ(shader.GetAmbient()->GetParam()->Synchronize(), kRefused);
    shader.GetReflectivity()->CreateParam()->SetReference(&effect);

    // A slot holds one kind of content. Ambient and reflectivity have a param, diffuse a colour
    // and shininess a float, so creating another kind returns null and leaves the slot as it is.
    EXPECT_FALSE(shader.GetAmbient()->CreateColor() || shader.GetAmbient()->CreateTexture());
    EXPECT_FALSE(shader.GetDiffuse()->CreateParam() || shader.GetShininess()->CreateParam());
    EXPECT_FALSE(shader.GetReflectivity()->CreateFloat());

    const std::string document = ExpectStableDocument(scene);
    // The effect was renamed before the write, so both the material's instance and the param that
    // refers to the effect must show the new name.
    EXPECT_EQ(At(document, "concat(//instance_effect/@url, //reflectivity/param/@ref)"), "#renamedrenamed");
    const TestDocument loaded(document);
    EXPECT_EQ(ValuesOf(ShaderOf(loaded), ".alpha"), "diffuse.alpha=0.5 specular.alpha=0");
    EXPECT_EQ(ValuesOf(ShaderOf(loaded), "shiny"), "shiny=8");

    // Creating a shader replaces the phong element: the technique is left with one child, named
    // blinn.
    effect.GetProfile()->CreateShader(Shader::EShaderModel::kBlinn);
    EXPECT_EQ(At(scene.Written(), "concat(count(//profile_COMMON/*/*), name(//profile_COMMON/*/*))"), "1blinn");
}

}  // namespace
}  // namespace lanthorn::test
