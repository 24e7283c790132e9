/*
 * Checks materials as part of a whole document: how libraries merge, how ids stay unique, and what
 * happens to references, foreign extras and texture bindings when materials or effects are edited
 * or removed. Most tests load document text, change the scene, and query the written result by
 * XPath, often joining several counts and names into one string. The binding tests share a mesh
 * with two sets of texture coordinates, and read the instance data of the shaders before and after
 * the effects are cleared and built again.
 */
#include "collada/effects/test_materials.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/scene/custom/user_data.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

TEST(COLLADAMaterial, SecondLibrariesJoinTheFirstAndTheLastMaterialOfAnIdWins) {
    TestDocument scene(DocumentOf(R"(
        <library_physics_materials><physics_material id="ice"/></library_physics_materials>
        <library_images/><library_effects><effect id="old"/></library_effects>
        <library_materials><material id="paint"><instance_effect url="#old"/></material></library_materials>
        <library_images><image id="wood"/></library_images>)" +
                                  PaintOf(PhongOf(""))));
    EXPECT_EQ(scene.GetMaterialLibrary()->GetMaterialCount(), 1);
    EXPECT_EQ(MaterialOf(scene).GetEffect(), scene.GetEffectLibrary()->FindEffect("look"));
    EXPECT_NE(scene.GetImageLibrary()->FindImage("wood"), nullptr);
    // Read the result as one image library, one image, two effects and one material. The replaced
    // material is gone, but the effect "old" that it used stays.
    EXPECT_EQ(At(ExpectStableDocument(scene),
                 "concat(count(//library_images), count(//image), count(//effect), "
                 "count(//material), //instance_effect/@url)"),
              "1121#look");
    // The physics materials come first in the document and their name also ends in "materials", so
    // the lookup has to match the whole library name.
    EXPECT_EQ(scene.GetLibrary("materials").TypeName(), "library_materials");
}

TEST(COLLADAMaterial, AnUnresolvedEffectKeepsItsElement) {
    TestDocument scene(DocumentOf(R"(<library_materials><material id="paint">
        <instance_effect url="other.dae#look"><setparam ref="a"/></instance_effect></material></library_materials>)"));
    // The reference has to outlast a second read as well, since no effect exists that it could be
    // rebuilt from.
    ASSERT_EQ(scene.Read(), kOk);
    EXPECT_EQ(KeptReferenceURL(MaterialOf(scene), kEffectReference), "other.dae#look");
    // The 2 counts the instance_effect and its setparam. An effect made up for the missing one
    // would raise it.
    EXPECT_EQ(At(ExpectStableDocument(scene), "concat(//instance_effect/@url, count(//material//* | //effect))"),
              "other.dae#look2");
}

TEST(COLLADAMaterial, NewIdsAvoidThoseOfTheDocument) {
    TestDocument scene(DocumentOf(R"(<library_geometries><geometry id="box"/><geometry id="box_1"/>
                                     <geometry id="red_fx"/></library_geometries>)"));
    // Ids are unique over the whole document, not within a library. "box" and "box_1" belong to
    // geometries, so the material becomes box_2 and its effect box_2_fx. "red" is free, but red_fx
    // is taken, so only the effect gets a number.
    auto& library = dynamic_cast<CSLCOLLADAMaterialLibrary&>(*scene.GetMaterialLibrary());
    library.AddUndefinedMaterial("box");
    library.AddUndefinedMaterial("red");
    EXPECT_EQ(AskPyCollada(ExpectStableDocument(scene),
                           "for m in doc.materials: print(m.id, m.effect.id, m.effect.shadingtype)"),
              "box_2 box_2_fx lambert\nred red_fx_1 lambert\n");
}

TEST(COLLADAMaterial, RemovalsReachTheDocument) {
    TestDocument scene(DocumentOf(PaintOf(PhongOf(""), R"(<setparam/><setparam ref="a"/><setparam ref="b"/>)")));
    CSLCOLLADAMaterial& material = MaterialOf(scene);
    // The first setparam has no ref, and an empty name must not find it.
    EXPECT_EQ(material.FindSetParam(""), nullptr);
    // No setparam has this name, and the removal must change nothing. Index 0 then takes the entry
    // without a ref, and the next call takes "b", which leaves "a" and the added "c".
    material.RemoveSetParam(material.FindSetParam("none"));
    material.RemoveSetParam(0);
    material.RemoveSetParam(material.FindSetParam("b"));
    material.AddSetParam()->SetRef("c");
    EXPECT_EQ(At(scene.Written(), "concat(count(//setparam), //setparam[1]/@ref, //setparam[2]/@ref)"), "2ac");

    CSLCOLLADAEffectLibrary& effects = *scene.GetEffectLibrary();
    // The library holds one effect, so index 1 is out of range. That is refused, while a null
    // pointer counts as a bad argument.
    EXPECT_EQ(effects.RemoveEffect(1), kRefused);
    EXPECT_EQ(effects.RemoveEffect(nullptr), kBadArgument);
    EXPECT_EQ(effects.RemoveEffect(material.GetEffect()), kOk);
    EXPECT_EQ(material.GetEffect(), nullptr);
    material.ClearSetParams();
    // The material has lost its effect, so the export makes a new one named after it, paint_fx. It
    // is the one element in the count, as the setparams were cleared.
    EXPECT_EQ(At(ExpectStableDocument(scene), "concat(count(//effect | //setparam), //instance_effect/@url)"),
              "1#paint_fx");
}

TEST(COLLADAMaterial, ForeignExtrasStayWhereTheyAre) {
    const auto extra = [](const char* text) {
        return Join(R"(<extra><technique profile="OTHER"><note>)", text, "</note></technique></extra>");
    };
    for (const std::string& effectExtra : {extra("c"), std::string()}) {
        // The notes sit at three levels: "a" in the technique, "b" in the profile and, in the
        // first round, "c" in the effect itself.
        TestDocument scene(DocumentOf(PaintOf(Join(R"(<profile_COMMON><technique sid="t"><phong/>)", extra("a"),
                                                   "</technique>", extra("b"), "</profile_COMMON>", effectExtra))));
        EXPECT_EQ(At(ExpectStableDocument(scene),
                     "concat(count(//note), //technique/extra//note, "
                     "//profile_COMMON/extra//note, //effect/extra//note)"),
                  effectExtra.empty() ? "2ab" : "3abc");
        // The effect offers a blob for its own extra and one for that of the profile. The note
        // inside the technique is kept without one.
        EXPECT_EQ(MaterialOf(scene).GetEffect()->GetUserDataBlobCount(), effectExtra.empty() ? 1 : 2);
    }
}

TEST(COLLADAMaterial, AnEditedForeignTechniqueTakesThePlaceOfItsOwn) {
    const char* extra = R"(<extra><technique profile="OTHER"><note>x</note></technique></extra>)";
    TestDocument scene(DocumentOf(PaintOf(Join("<profile_COMMON>", extra, "</profile_COMMON>", extra))));
    CSLCOLLADAFX& effect = *MaterialOf(scene).GetEffect();
    // The effect's own extra comes first in the list although it comes last in the document, so
    // index 1 belongs to the profile.
    const CSLUserDataBlob& ofProfile = *effect.GetUserDataBlobList()[1];
    // The data is changed in place and keeps its size, so the export has to notice the new content
    // by itself.
    std::replace(ofProfile.GetData(), ofProfile.GetData() + ofProfile.GetDataSize(), 'x', 'y');

    constexpr const char* kNotes = "concat(count(//note), //profile_COMMON/extra//note, //effect/extra//note)";
    // Still two notes: the edited text replaces the profile's own extra where it stood instead of
    // being added beside it. Removing the blob then removes that extra and leaves the effect's.
    EXPECT_EQ(At(ExpectStableDocument(scene), kNotes), "2yx");
    effect.RemoveUserDataBlob(1);
    EXPECT_EQ(At(ExpectStableDocument(scene), kNotes), "1x");
}

// A loaded node already has the id "paint", and a new model has the name that the image's id
// needs. The nodes give way and become paint_1 and wood_img_1, and the instance_node has to follow
// its renamed target.
TEST(COLLADAMaterial, NodesGiveWayToTheIdsOfNewMaterialsAndImages) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="paint"/><node><instance_node url="#paint"/></node>)")));
    AddPaint(scene, "lambert");
    AddImage(scene, "wood");
    scene.Root()->AddModel()->SetName("wood_img");
    EXPECT_EQ(At(ExpectStableDocument(scene), "concat(//instance_node/@url, //node[3]/@id)"), "#paint_1wood_img_1");
}

TEST(COLLADAMaterial, TheBindingsOfInstancesThatAreNotShownFollowIt) {
    // The geometry is in another document, so the instance is kept as it was read. Its binding
    // still names a material of this scene and must follow that material.
    const char* instance = R"(<instance_geometry url="far.dae#a"><bind_material><technique_common>
        <instance_material symbol="s" target="#paint"/></technique_common></bind_material></instance_geometry>)";
    TestDocument scene(DocumentOf(PaintOf("") + VisualSceneOf(Join("<node>", instance, instance, "</node>"))));
    MaterialOf(scene).SetName("rust");
    EXPECT_EQ(At(ExpectStableDocument(scene), R"(count(//instance_material[@target="#rust"]))"), "2");
    scene.GetMaterialLibrary()->RemoveMaterial(&MaterialOf(scene, "rust"));
    // This reads as 2 and 0: both instances stay, but with their material removed the bindings go.
    EXPECT_EQ(At(ExpectStableDocument(scene), "concat(count(//instance_geometry), count(//bind_material))"), "20");
}

TEST(COLLADAMaterial, ElementsUnderTheWrongParentAreIgnored) {
    // Each of these elements would mean something under its proper parent. Here they are wrapped
    // in an unknown element, so a search through all descendants would pick them up, while a step
    // from parent to child would not.
    const std::string strays = R"(<phong/><setparam ref="a"/><profile_COMMON/><material id="m"/><effect id="e"/>
        <image id="i"/><library_materials><material id="n"/></library_materials>
        <library_images><image id="j"/></library_images><library_effects><effect id="f"/></library_effects>)";
    const std::string hidden = Join("<other>", strays, "</other>");
    // The phong is a direct child of the profile and comes first, yet the shader must come from
    // the blinn inside the technique.
    const std::string profile =
        Join("<profile_COMMON><phong/><technique><blinn/></technique>", hidden, "</profile_COMMON>");
    TestDocument scene(
        DocumentOf(Join(hidden, PaintOf(profile + hidden, hidden), "<library_images>", hidden, "</library_images>")));
    EXPECT_EQ(scene.GetMaterialLibrary()->GetMaterialCount(), 1);
    EXPECT_EQ(scene.GetEffectLibrary()->GetEffectCount(), 1);
    EXPECT_EQ(scene.GetImageLibrary()->GetImageCount(), 0);
    EXPECT_EQ(MaterialOf(scene).GetSetParamCount(), 0);
    EXPECT_EQ(ShaderOf(scene).GetProgID(), "Quillmere.material-blinn.1");
}

/// Two face lists of one material, on a mesh with two sets of texture coordinates.
std::string BoundMesh(std::string_view binds) {
    // All sources carry the same six floats and differ in stride. Two elements of stride 3 use all
    // six, and two of stride 2 use the first four.
    const auto source = [](const char* id, const char* stride) {
        return Join(R"(<source id=")", id, R"("><float_array id=")", id, R"(-a" count="6">0 0 0 1 1 1</float_array>)",
                    R"(<technique_common><accessor source="#)", id, R"(-a" count="2" stride=")", stride,
                    R"("/></technique_common></source>)");
    };
    // All inputs have offset 0, so one index serves position and both coordinate sets. The indices
    // stay within the two elements of each source.
    const char* triangles = R"(<triangles material="symbol" count="1"><input semantic="VERTEX" source="#v" offset="0"/>
        <input semantic="TEXCOORD" source="#geo-first" offset="0" set="0"/>
        <input semantic="TEXCOORD" source="#geo-second" offset="0" set="1"/><p>0 1 1</p></triangles>)";
    return Join(
        R"(<library_geometries><geometry id="geo"><mesh>)", source("geo-pos", "3"), source("geo-first", "2"),
        source("geo-second", "2"), R"(<vertices id="v"><input semantic="POSITION" source="#geo-pos"/></vertices>)",
        triangles, triangles, "</mesh></geometry></library_geometries>",
        VisualSceneOf(Join(R"(<node id="box"><instance_geometry url="#geo"><bind_material><technique_common>)",
                           R"(<instance_material symbol="symbol" target="#paint">)", binds,
                           "</instance_material></technique_common></bind_material></instance_geometry></node>")));
}

std::string Repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

// Each case has one text of 500,000 characters and 500 places that refer to it. A copy for each
// place would take 250 million characters from a small file, so reading has to fail instead.
TEST(COLLADAMaterial, ASmallDocumentCannotHaveATextCopiedWithoutEnd) {
    const std::string text(500'000, 'x');
    const auto often = [](const char* element) { return Repeated(element, 500); };
    std::string mesh = BoundMesh(often(R"(<bind_vertex_input semantic="TEXCOORD0" input_semantic="TEXCOORD"/>)"));
    // Lengthens the id "geo-first" and each reference to it alike, so that they still match. The
    // text goes in after the five letters of "first", and the search resumes at the closing quote
    // behind it, which keeps it from finding the same place again.
    for (std::size_t at = 0; (at = mesh.find("first\"", at)) != std::string::npos; at += text.size()) {
        mesh.insert(at += 5, text);
    }
    const std::string kCases[] = {
        Join("<library_materials>", often(R"(<material><instance_effect url="#look"/></material>)"),
             "</library_materials>", PaintOf(Join("<profile_CG><code>", text, "</code></profile_CG>"))),
        PaintOf("<profile_CG/>",
                Join(R"(<setparam ref="s"><surface><init_from>)", text, "</init_from></surface></setparam>",
                     often(R"(<setparam ref="t"><sampler2D><source>s</source></sampler2D></setparam>)"))),
        PaintOf("<profile_CG/>") + mesh,
        Join(R"(<library_lights><light id="l"><color sid=")", text, R"(">1 1 1</color></light></library_lights>)",
             VisualSceneOf(often(R"(<node><instance_light url="#l"/></node>)"))),
    };
    for (const std::string& children : kCases) {
        const ScratchFolder folder;
        CSLCOLLADAScene scene;
        // Opening must succeed, so that the failure expected next can come from the read alone.
        RequireOk(scene.Open(folder.Write("scene.dae", DocumentOf(children))), "Open");
        // The loop variable refers to an element of the array, so the difference of the addresses
        // is the index of the case.
        EXPECT_EQ(scene.Read(), kFailed) << "case " << &children - kCases;
    }
}

TEST(COLLADAMaterial, AnUndefinedSymbolGetsOneMaterialWithAFreeId) {
    std::string document = DocumentOf(BoundMesh(""));
    // The replaced text id="box" is 8 characters long. The node now occupies the id that the new
    // material would take from its symbol, which forces the name symbol_1.
    document.replace(document.find(R"(id="box")"), 8, R"(id="symbol")");
    document.erase(document.find("<bind_material>"),
                   document.find("</instance_geometry>") - document.find("<bind_material>"));
    TestDocument scene(document);
    const std::string written = ExpectStableDocument(scene);
    // Two face lists use the symbol, but they must share one material.
    EXPECT_EQ(At(written, "concat(count(//material), //instance_material/@target, name(//effect/*/*/*))"),
              "1#symbol_1lambert");
}

// A bar closes the entry of each shader, so a shader without instance data still shows as a bar.
// One with data reads "box:tspace_id=second |".
std::string InstanceDataOf(const CSLScene& scene) {
    std::string text;
    for (const CSLQELShader* shader : MaterialOf(scene).GetShaderList()) {
        for (const CSLShaderInstanceData* data : shader->GetInstanceDataList()) {
            text += Join(data->GetReference()->GetName(), ":", ValuesOf(*data), " ");
        }
        text += "| ";
    }
    return Squeezed(text);
}

TEST(TextureBindings, EveryTextureOnASetOfCoordinatesGetsItsBinding) {
    const std::string libraries = R"(<library_images><image id="wood"/></library_images>)" + PaintOf(PhongOf(R"(
        <ambient><texture texture="wood" texcoord="UV"/></ambient>
        <diffuse><texture texture="wood" texcoord="UV"/></diffuse>)"));
    // Null means that no binding is expected. A bind passes on its target even if no source has
    // that name, and binds that lack a semantic or target are skipped. An input_set picks the set
    // by number, and when it is absent or matches none the first set is used.
    const std::pair<const char*, const char*> kCases[] = {
        {R"(<bind semantic="UV" target="geo-second"/>)", "second"},
        {R"(<bind semantic="UV" target="elsewhere"/><bind semantic="UV"/><bind target="a"/>)", "elsewhere"},
        {R"(<bind_vertex_input semantic="UV" input_semantic="TEXCOORD"/>)", "first"},
        {R"(<bind_vertex_input semantic="UV" input_semantic="TEXCOORD" set="0"/>)", nullptr},
        {R"(<bind_vertex_input semantic="UV" input_semantic="TEXCOORD" input_set="1"/>)", "second"},
        {R"(<bind_vertex_input semantic="UV" input_semantic="TEXCOORD" input_set="7"/>)", "first"},
        {R"(<bind_vertex_input semantic="ST" input_semantic="TEXCOORD"/><bind_vertex_input semantic="UV"/>)", nullptr},
    };
    for (const auto& [binds, coordinates] : kCases) {
        const std::string each = coordinates ? Join("box:tspace_id=", coordinates, " ") : "";
        // The surface shader comes first and has no instance data, hence the leading bar. Both
        // textures name the same semantic, and each must get the binding.
        EXPECT_EQ(InstanceDataOf(TestDocument(DocumentOf(libraries + BoundMesh(binds)))),
                  Join("| ", each, "| ", each, "|"))
            << binds;
    }

    TestDocument scene(DocumentOf(libraries + BoundMesh(kCases[0].first)));
    // Clearing the effects forces new semantics, made from the slot name as in diffuse_TEXCOORD,
    // and the target must lead back to the same source.
    scene.GetEffectLibrary()->ClearEffects();
    const std::string document = ExpectStableDocument(scene);
    EXPECT_EQ(At(document, R"(//bind[@semantic="diffuse_TEXCOORD"]/@target)"), "geo-second");
    EXPECT_EQ(InstanceDataOf(TestDocument(document)), "| box:tspace_id=second | box:tspace_id=second |");
}

TEST(TextureBindings, ACgFXShaderExportsTheSetsThatItDeclares) {
    TestDocument scene(DocumentOf(PaintOf("<profile_CG/>") + BoundMesh(R"(
        <bind semantic="TEXCOORD0" target="geo-first"/><bind semantic="TEXCOORD15" target="geo-first"/>)")));
    EXPECT_EQ(InstanceDataOf(scene), "box:tspace_id_0=first box:tspace_id_15=first |");

    CSLQELShader& shader = ShaderOf(scene);
    // The shader now declares set 15 but not set 0.
    AddNamedValue(shader, "tspace_id_15", TinyVariant::String(""));
    for (const CSLShaderInstanceData* data : shader.GetInstanceDataList()) {
        // Both instance entries are changed to "second". Only the declared set 15 is exported with
        // it; set 0 comes back as "first", the value it was loaded with.
        data->GetParameterList()[0]->SetValue(TinyVariant::String("second"));
    }
    scene.GetEffectLibrary()->ClearEffects();
    EXPECT_EQ(InstanceDataOf(TestDocument(ExpectStableDocument(scene))),
              "box:tspace_id_0=first box:tspace_id_15=second |");
}

}  // namespace
}  // namespace lanthorn::test
