/*
 * Checks how CgFX effects become shaders and how such shaders are written back as effects. On
 * import, inline code or a reference to an outside file fills the shader's own values, while
 * setparam elements fill its "CGFX_Parameters" set and image connections. Export goes the other
 * way, gathering float members into vectors and pairing each sampler with a surface. CgValuesOf
 * sums up the set and the connections as one line of text, so that the state before and after a
 * round trip can be compared directly.
 */
#include "collada/effects/test_materials.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

constexpr const char* kInlineCode = R"(<profile_CG><code sid="c">a &lt; b;</code><technique sid="main"/></profile_CG>)";

// The url goes into the attribute as it is, so it must hold no characters that XML would need
// escaped.
std::string ReferenceTo(std::string_view url) {
    return Join(R"(<extra type="import"><technique profile="NV_import"><import profile="cgfx" url=")", url,
                R"("/></technique></extra>)");
}

// The set is used without a check, so the shader must have one named "CGFX_Parameters".
// Connections follow the values, as in "map=[sampler2D] Texture_0>wood".
std::string CgValuesOf(const CSLScene& scene) {
    std::string values = ValuesOf(*ShaderOf(scene).FindCustomPSet("CGFX_Parameters"));
    for (const CSLShaderConnectionPoint* point : ShaderOf(scene).GetConnectionPointList()) {
        values += Join(" ", point->GetName(), ">", point->GetImage());
    }
    return values;
}

TEST(CgFX, AReferenceIsLookedForBesideTheScene) {
    const ScratchFolder folder;
    const std::string nested = folder.Write("fx/glow.fx", "");
    const std::string beside = folder.Write("rim.fx", "");
    // The url is tried as a path, on its own or from the scene's folder; if that fails, its bare
    // file name is looked for beside the scene, which turns C:/shaders/rim.fx into the local
    // rim.fx. If nothing is found, as for lost.fx, just the file name is kept.
    const std::pair<std::string, std::string> kCases[] = {
        {"file:///" + nested, nested}, {"file://" + nested, nested},          {"fx/glow.fx", nested},
        {"file://fx/glow.fx", nested}, {"file:///C:/shaders/rim.fx", beside}, {R"(D:\shaders\lost.fx)", "lost.fx"},
    };
    for (const auto& [url, path] : kCases) {
        CSLCOLLADAScene scene;
        RequireOk(scene.Open(folder.Write("scene.dae", DocumentOf(PaintOf(kInlineCode + ReferenceTo(url))))), "Open");
        RequireOk(scene.Read(), "Read");
        EXPECT_EQ(ValuesOf(ShaderOf(scene)), Join("filename=", path, " external_ref=yes")) << url;
    }
    // An import without a url gives no shader at all, even though the effect has inline code.
    const char* withoutURL = R"(<extra type="import"><technique profile="NV_import"><import/></technique></extra>)";
    EXPECT_EQ(MaterialOf(TestDocument(DocumentOf(PaintOf(Join(kInlineCode, withoutURL))))).GetShaderCount(), 0);
}

TEST(CgFX, InlineCodeAndValuesSurviveImportAndExport) {
    TestDocument scene(DocumentOf(R"(<library_images><image id="wood"/></library_images>)" + PaintOf(kInlineCode, R"(
        <technique_hint platform="CG" ref="first"/><technique_hint platform="CG" ref="main"/>
        <technique_hint platform="GL" ref="other"/>
        <setparam ref="gain"><float>0.5</float></setparam>
        <setparam ref="tint"><float3>1 2 3</float3></setparam>
        <setparam ref="tiles"><int2>4 5</int2></setparam>
        <setparam ref="flip"><bool2>true false</bool2></setparam>
        <setparam ref="note"><string>hi</string></setparam>
        <setparam ref="warp"><float3x3>1 0 0 0 1 0 0 0 1</float3x3></setparam>
        <setparam ref="nothing"/>
        <setparam ref="map"><sampler2D><source>map_surface</source></sampler2D></setparam>
        <setparam ref="map_surface"><surface type="2D"><init_from>wood</init_from></surface></setparam>)")));
    // Vectors are split into members with _X, _Y and _Z, while the matrix and the empty setparam
    // are dropped. The surface gives no value of its own: the sampler, which stands before it,
    // leads through it to the image "wood".
    const std::string values =
        "Technique=main gain=0.5 tint_X=1 tint_Y=2 tint_Z=3 tiles_X=4 tiles_Y=5 flip_X=yes "
        "flip_Y=no note=hi map=[sampler2D] Texture_0>wood";
    EXPECT_EQ(CgValuesOf(scene), values);
    EXPECT_EQ(static_cast<int>(ShaderOf(scene).GetOutputType()), 16);
    EXPECT_EQ(MaterialOf(scene).GetConnectionPointList()[0]->GetName(), "RealTime");
    EXPECT_EQ(MaterialOf(scene).GetTextureBindings().at(15).parameterName, "tspace_id_15");
    const TextView code = ShaderOf(scene).FindParameterByName("code")->GetValue().Text();
    EXPECT_TRUE(code.starts_with("<effect id=\"look\" >\r\n<profile_CG") && code.ends_with("\r\n</effect>\r\n"))
        << code;

    // With the loaded effect removed, the export has to build "paint_fx" from the shader alone.
    EXPECT_EQ(scene.GetEffectLibrary()->RemoveEffect(0), kOk);
    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(At(document, "//effect[@id=\"paint_fx\"]/profile_CG/code"), "a < b;");
    // Two counts side by side, 9 and 2. The floats of tint are gathered into one setparam, but the
    // members of tiles and flip stay single, and the map takes two, for sampler and surface.
    EXPECT_EQ(At(document, "concat(count(//setparam), count(//technique_hint))"), "92");
    EXPECT_EQ(CgValuesOf(TestDocument(document)), values);
}

TEST(CgFX, ASurfaceIsASamplerOnlyInVersion140) {
    std::string document = DocumentOf(PaintOf(kInlineCode, R"(
        <setparam ref="sky"><surface type="CUBE"><init_from>clouds</init_from></surface></setparam>
        <setparam ref="map"><sampler2D><source>wood</source></sampler2D></setparam>)"));
    EXPECT_EQ(CgValuesOf(TestDocument(document)), "Technique= map=[sampler2D] Texture_0>wood");
    // Changes the first version number in the text. The sky surface now counts as a sampler and
    // takes Texture_0, which moves the wood image to Texture_1.
    document.replace(document.find("1.4.1"), 5, "1.4.0");
    EXPECT_EQ(CgValuesOf(TestDocument(document)),
              "Technique= sky=[samplerCUBE] map=[sampler2D] Texture_0>clouds Texture_1>wood");
}

TEST(CgFX, ExportWritesAReferenceAndGathersVectorsByName) {
    TestDocument scene;
    CSLQELShader& shader = AddPaint(scene, kCgFXProgID, "RealTime");
    AddNamedValue(shader, "external_ref", TinyVariant::Bool(true));
    AddNamedValue(shader, "filename", TinyVariant::String("C:/fx/glow.fx"));
    // Connected as Texture_1 with no Texture_0, so the first sampler, "lost", has no image and the
    // second, "map", gets the wood.
    shader.ConnectToImage(&AddImage(scene, "wood"), "Texture_1");
    CSLCustomPSet& set = *shader.AddCustomPSet();
    set.SetName("CGFX_Parameters");
    AddNamedValue(set, "Technique", TinyVariant::String("main"));
    // The values run from 1 to 4 in this order, so pos_X is 2 and pos_Z is 4. The missing Y is
    // filled with 0, giving "2 0 4", though other_Y stands between them. Lacking an X, other_Y
    // keeps its full name.
    for (float value = 0; const char* name : {"lone_X", "pos_X", "other_Y", "pos_Z"}) {
        AddNamedValue(set, name, TinyVariant::Float(++value));
    }
    AddNamedValue(set, "label_X", TinyVariant::String("text"));
    AddNamedValue(set, "lost", TinyVariant::String("[sampler2D]"));
    AddNamedValue(set, "map", TinyVariant::String("[samplerCUBE]"));

    const std::string document = ExpectStableDocument(scene);
    const std::pair<const char*, const char*> kExpected[] = {
        {R"(//extra[@type="import"]/technique[@profile="NV_import"]/import/@url)", "file:///C:/fx/glow.fx"},
        {R"(//instance_effect/*[1][@platform="CG"]/@ref)", "main"},
        {R"(//setparam[@ref="lone"]/float1)", "1"},
        {R"(//setparam[@ref="pos"]/float3)", "2 0 4"},
        {R"(//setparam[@ref="other_Y"]/float)", "3"},
        {R"(//setparam[@ref="label_X"]/string)", "text"},
        {R"(//setparam[@ref="lost_surface"]/surface[@type="2D"])", "unkown_img"},
        {R"(//setparam[@ref="map_surface"]/surface/init_from)", "wood_img"},
        {R"(//setparam[@ref="map"]/samplerCUBE/source)", "map_surface"},
        {"count(//setparam)", "8"},
    };
    for (const auto& [path, text] : kExpected) EXPECT_EQ(At(document, path), text) << path;
}

TEST(CgFX, OtherShadersAndIncompleteOnesLeaveTheEffectEmpty) {
    // The middle case has the right program and connection point but no filename for its external
    // reference. The expected text is the id "paint_fx" followed by a count of 0 children.
    for (const auto& [progID, point] : {std::pair("Quillmere.DXFx2.1", "RealTime"), std::pair(kCgFXProgID, "RealTime"),
                                        std::pair("Quillmere.material-phong.1", "shadow")}) {
        TestDocument scene;
        CSLQELShader& shader = AddPaint(scene, progID, point);
        AddNamedValue(shader, "external_ref", TinyVariant::Bool(true));
        shader.AddCustomPSet()->SetName("CGFX_Parameters");
        EXPECT_EQ(At(scene.Written(), "concat(//effect/@id, count(//effect/* | //instance_effect/*))"), "paint_fx0")
            << progID;
    }
}

}  // namespace
}  // namespace lanthorn::test
