/*
 * Checks how materials are read, written, shared by models and removed, along with the warnings
 * and error traces this produces. The helpers build scene text in which a material's numbers
 * encode their own positions, and the tests load that text, change the scene and then search the
 * written form or load it again. Materials are owned by the scene's library, while a model refers
 * to one through its global material, by name in the file and by pointer in memory. Much of the
 * testing is about keeping those two in step when materials are duplicated, renamed, removed or
 * placed outside the library.
 */
#include "lanthorn/scene/appearance/material.h"

#include <gmock/gmock.h>

#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "scene/test_scene.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;

/// Each value is the index of its parameter, plus `offset`.
std::string Material(TextView name, int offset = 0) {
    std::string values;
    // Material("twin", 100) gives the numbers 100 to 114, which sets it apart from a material of
    // the same name without an offset.
    for (int index = 0; index < 15; ++index) values += Join(FormatInt(index + offset), ",");
    return Join("DY_Material ", name, " { ", values, " } ");
}

std::string ModelUsing(TextView model, TextView material, TextView propagation = "NODE") {
    // The block name carries the prefix MDL-, while the tests look the model up by its bare name.
    return Join("DY_Model MDL-", model, " { DY_GlobalMaterial { \"", material, "\", \"", propagation, "\", } } ");
}

std::array<float, 4> Components(const CDYBCVector4D& color) {
    // A plain array lets ElementsAre compare the four components and print them when they differ.
    return {color.x, color.y, color.z, color.w};
}

CSLMaterial& FirstMaterial(const CSLScene& scene) {
    // The list must not be empty, and a first material that is not a CSLMaterial makes the cast
    // throw.
    return dynamic_cast<CSLMaterial&>(*scene.GetMaterialLibrary()->GetMaterialList()[0]);
}

TEST(Material, ReadsAndWritesEachValueAtItsPlace) {
    TestScene scene(3, 0, Join("DY_MaterialLibrary { 1, ", Material("paint"), " }"));
    CSLMaterial& material = FirstMaterial(scene);

    EXPECT_THAT(Components(material.GetFaceColor()), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(material.GetPower(), 4);
    // The file has three numbers for this color, so the fourth component is not read from it but
    // comes back as 1. If it were read, it would be 8, the first emissive number.
    EXPECT_THAT(Components(material.GetSpecularColor()), ElementsAre(5, 6, 7, 1));
    EXPECT_THAT(Components(material.GetEmissiveColor()), ElementsAre(8, 9, 10, 1));
    EXPECT_EQ(material.GetShadingModel(), CSLMaterial::EShadingModel{11});
    EXPECT_THAT(Components(material.GetAmbientColor()), ElementsAre(12, 13, 14, 1));

    material.SetFaceColor({20, 21, 22, 23});
    material.SetPower(24);
    material.SetSpecularColor({25, 26, 27, -1});
    material.SetEmissiveColor({28, 29, 30, -1});
    material.SetShadingModel(CSLMaterial::EShadingModel{31});
    material.SetAmbientColor({32, 33, 34, -1});
    // The setters above were given 20 to 34 in file order. The fourth components of -1 have no
    // place in the file; if one were stored, it would overwrite its neighbor and break the
    // sequence at that index.
    for (int index = 0; index < 15; ++index) EXPECT_EQ(material.Template()->Params().Value(index).AsInt(), 20 + index);
}

TEST(Material, AnswersToTheNamesOfItsCurveTypes) {
    TestScene scene(3, 0, Join("DY_MaterialLibrary { 1, ", Material("paint"), " }"));
    constexpr std::pair<const char*, float> kIndexes[] = {
        {"DIFFUSE-R", 0},   {"DIFFUSE-G", 1},  {"DIFFUSE-B", 2},  {"DIFFUSE", 3},    {"POWER", 4},
        {"SPECULAR-R", 5},  {"SPECULAR-G", 6}, {"SPECULAR-B", 7}, {"EMISSIVE-R", 8}, {"EMISSIVE-G", 9},
        {"EMISSIVE-B", 10}, {"AMBIENT-R", 12}, {"AMBIENT-G", 13}, {"AMBIENT-B", 14},
    };
    // The material was made without an offset, so the expected index is also the value. Index 11,
    // the shading model, has no name in the table, and DIFFUSE without a suffix is the fourth
    // component of the face color.
    for (const auto& [name, index] : kIndexes) {
        const CSLAnimatableType* member = FirstMaterial(scene).ParameterFromName(name);
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->GetFloatValue(), index) << name;
    }
    EXPECT_EQ(FirstMaterial(scene).ParameterFromName("COLOR-R"), nullptr);
    // The names depend on case: POWER is found above, but power is not.
    EXPECT_EQ(FirstMaterial(scene).ParameterFromName("power"), nullptr);
}

TEST(Material, HasOneTextureThatSurvivesAWrite) {
    TestScene scene(3, 0);
    CSLMaterial* material = scene.GetMaterialLibrary()->AddMaterial();
    EXPECT_EQ(material->RemoveTexture2D(), kNotFound);
    CSLTexture2D* texture = material->AddTexture2D();
    ASSERT_NE(texture, nullptr);
    // A material has room for one texture, so a second is refused until the first is removed.
    EXPECT_EQ(material->AddTexture2D(), nullptr);

    texture->GetImageNameProxy() = "wood.pic";
    texture->GetCropVMaxProxy() = 2;
    texture->GetVOffsetProxy() = 3;
    // The matrix element is addressed from zero but named from one, so row 3 and column 0 come
    // back below as projectionMatrix41.
    texture->GetProjectionMatrixProxy().GetElement(3, 0) = 4;
    texture->GetBlendingTypeProxy().SetFloatValue(3);
    texture->GetRoughnessProxy() = 5;

    const TestScene reread(scene.Written());
    const CdotQELParams& values = FirstMaterial(reread).GetTexture2D()->Template()->Params();
    EXPECT_EQ(values.Value("imageName").Text(), "wood.pic");
    EXPECT_EQ(values.Value("cropVMax").AsInt(), 2);
    EXPECT_EQ(values.Value("VOffset").AsInt(), 3);
    EXPECT_EQ(values.Value("projectionMatrix41").AsInt(), 4);
    EXPECT_EQ(values.Value("blendingType").AsInt(), 3);
    EXPECT_EQ(values.Value("roughness").AsInt(), 5);

    EXPECT_EQ(material->RemoveTexture2D(), kOk);
    EXPECT_THAT(scene.Written(), Not(HasSubstr("DY_Texture2D")));
}

TEST(GlobalMaterial, FindsItsMaterialWhereverTheFileHasIt) {
    TestScene scene(3, 0,
                    Join(Material("early"), ModelUsing("a", "early", "BRANCH"), ModelUsing("b", "twin"),
                         "DY_MaterialLibrary { 2, ", Material("twin"), Material("twin", 100), " } ",
                         ModelUsing("c", "twin", "INHERITED"), ModelUsing("d", "missing", "")));
    // The list starts with the library's own two materials and ends with the one that stood before
    // the library, so early is at index 2 although it comes first in the file.
    const auto materials = scene.GetMaterialLibrary()->GetMaterialList();
    ASSERT_EQ(materials.size(), 3u);
    const auto use = [&](TextView model) {
        const CSLGlobalMaterial* global = scene.Model(model).GlobalMaterial();
        return std::pair(global->GetMaterial(), static_cast<int>(global->GetPropagation()));
    };

    // Model a is resolved to a material from outside the library, and b to one that the file
    // defines only after it. Where two materials share a name, the first in the list wins, for b
    // and c as well as for FindMaterial.
    EXPECT_THAT(use("a"), FieldsAre(materials[2], 0));
    EXPECT_THAT(use("b"), FieldsAre(materials[0], 1));
    EXPECT_THAT(use("c"), FieldsAre(materials[0], 2));
    EXPECT_THAT(use("d"), FieldsAre(nullptr, 3));
    EXPECT_EQ(scene.GetMaterialLibrary()->FindMaterial("twin"), materials[0]);
    EXPECT_THAT(scene.warnings, ElementsAre("Unresolvable material in DY_GlobalMaterial detected."));

    // After a rename, the global material writes the current name of the material it points to. A
    // reference that was never resolved has no such material and keeps the name it was read with.
    materials[2]->SetName("renamed");
    const std::string written = Squeezed(scene.Written());
    EXPECT_THAT(written, HasSubstr("DY_Material renamed {"));
    EXPECT_THAT(written, HasSubstr("DY_MaterialLibrary { 3,"));
    EXPECT_THAT(written, HasSubstr(R"("renamed", "BRANCH",)"));
    EXPECT_THAT(written, HasSubstr(R"("missing", "",)"));
}

TEST(MaterialLibrary, TakesAMaterialOutsideAnyLibraryAtEveryLoad) {
    TestScene scene(3, 0, Join(Material("loose", 1), ModelUsing("m", "loose")));
    const auto expectLoose = [](const TestScene& loaded, const char* which) {
        const auto materials = loaded.GetMaterialLibrary()->GetMaterialList();
        ASSERT_EQ(materials.size(), 1u) << which;
        EXPECT_EQ(materials[0]->GetName(), "loose") << which;
        // Power is the value at index 4, and the offset of 1 makes it 5, so the material was
        // loaded with its values and not merely created by name.
        EXPECT_EQ(FirstMaterial(loaded).GetPower(), 5) << which;
        EXPECT_EQ(loaded.Model("m").GlobalMaterial()->GetMaterial(), materials[0]) << which;
        EXPECT_THAT(loaded.warnings, testing::IsEmpty()) << which;
    };
    expectLoose(scene, "first load");
    const std::string written = scene.Written();
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        TestScene again(scene.Written(format));
        expectLoose(again, format == EFileFormat::kText ? "text" : "binary");
        // Writing the reloaded scene has to give the same text again, from either encoding, so
        // repeated loads and saves neither move nor multiply the material.
        EXPECT_EQ(again.Written(), written);
    }
}

TEST(GlobalMaterial, KeepsTheFirstOfAModel) {
    const TestScene scene(3, 0, Join("DY_MaterialLibrary { 2, ", Material("first"), Material("second"), R"( }
        DY_Model MDL-m { DY_GlobalMaterial { "first", "NODE", } DY_GlobalMaterial { "second", "NODE", } })"));

    EXPECT_EQ(scene.Model("m").GlobalMaterial()->GetMaterial()->GetName(), "first");
    // The second reference in the same model is dropped with a warning and does not replace the
    // first.
    EXPECT_THAT(scene.warnings, ElementsAre("DY_GlobalMaterial already defined for the current DY_Model."));
}

TEST(MaterialLibrary, RemovesAMaterialFromTheFileAndFromItsUsers) {
    TestScene scene(
        3, 0, Join("DY_MaterialLibrary { 2, ", Material("gone"), Material("kept"), " } ", ModelUsing("m", "gone")));
    CSLMaterialLibrary& library = *scene.GetMaterialLibrary();

    // With two materials the valid indexes are 0 and 1, so 2 is the first one out of range. The
    // failed calls must leave the list alone, since the next removal counts on gone being at index
    // 0.
    EXPECT_EQ(library.RemoveMaterialAt(2), kBadArgument);
    EXPECT_EQ(library.RemoveMaterialAt(-1), kBadArgument);
    EXPECT_EQ(library.RemoveMaterial(nullptr), kBadArgument);
    EXPECT_EQ(library.RemoveMaterialAt(0), kOk);

    // Removal also clears the pointer in the model that used the material, which would otherwise
    // refer to something the library no longer has.
    EXPECT_EQ(scene.Model("m").GlobalMaterial()->GetMaterial(), nullptr);
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr("DY_MaterialLibrary { 1, DY_Material kept {"));

    // The global material now names nothing, so that a new material of the old name is not taken for its own.
    library.AddMaterial()->SetName("gone");
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr(R"(DY_GlobalMaterial { "", "NODE", })"));
    for (const EFileFormat format : {EFileFormat::kText, EFileFormat::kBinary}) {
        const TestScene copy(scene.Written(format));
        EXPECT_EQ(copy.Model("m").GlobalMaterial()->GetMaterial(), nullptr);
        // A reference without a name is accepted silently on loading, unlike one whose name
        // matches no material.
        EXPECT_THAT(copy.warnings, testing::IsEmpty());
    }
}

TEST(MaterialLibrary, AddsOnlyWhatTheVersionHas) {
    // Support comes in steps: version 3.0 has no such material, 3.50 has the material but not its
    // information, and 3.60 has both.
    EXPECT_EQ(TestScene(3, 0).GetMaterialLibrary()->AddQELMaterial(), nullptr);
    EXPECT_EQ(TestScene(3, 50).GetMaterialLibrary()->AddQELMaterial()->AddMaterialInfo(), nullptr);

    const TestScene scene(3, 60);
    CSLQELMaterial* material = scene.GetMaterialLibrary()->AddQELMaterial();
    EXPECT_NE(material->AddMaterialInfo(), nullptr);
    EXPECT_EQ(material->AddMaterialInfo(), nullptr);
    // The refused second call must not have left a block of its own in the template.
    EXPECT_EQ(material->Template()->GetChildren().GetCount(), 1);
    EXPECT_EQ(material->RemoveMaterialInfo(), kOk);
    EXPECT_EQ(material->RemoveMaterialInfo(), kNotFound);
}

TEST(MaterialLibrary, StopsSynchronizingAtTheFirstFailure) {
    struct FailingMaterial : CSLMaterial {
        using CSLMaterial::CSLMaterial;
        // Fails without writing a trace, so the error line expected below must come from the
        // library that called it.
        int Synchronize() override { return kFailed; }
    };
    TestScene scene(3, 0);
    CSLMaterialLibrary& library = *scene.GetMaterialLibrary();
    // The failing material is connected before the other one is added, so that it comes first in
    // the synchronization.
    library.ConnectMaterial(std::make_unique<FailingMaterial>(&scene, nullptr, nullptr));
    CSLMaterial* later = library.AddMaterial();
    later->SetName("later");

    // Must exist before the call to Synchronize, since its text is compared as a whole: one error
    // line and nothing else.
    const test::TraceCapture trace;
    EXPECT_EQ(library.Synchronize(), kFailed);
    EXPECT_EQ(trace.Text(), "ERROR : CSLMaterial::Synchronize\n");
    // SetName changed only the object, and the name would reach the template during
    // synchronization. A template still without it shows that the library never got as far as this
    // material.
    EXPECT_EQ(later->Template()->InstanceName().View(), "");
}

}  // namespace
}  // namespace lanthorn
