/*
 * Checks which materials a node's "instance_material" elements bind, for a node built through the
 * scene and for one read from a document. Both tests write the scene before their last comparison,
 * because the bindings are taken from the model's own elements, which have followed renamed,
 * removed or reassigned materials once a write has ended.
 */
#include <gmock/gmock.h>

#include "collada/test_document.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/appearance/qel_material.h"
#include "lanthorn/scene/geometry/qel_mesh.h"

namespace lanthorn {
namespace {

using test::ExpectStableDocument;
using test::TestDocument;
using testing::ElementsAre;

// Gives "symbol target" for the bindings below the node in element order, so a comparison with
// ElementsAre checks their order too.
std::vector<std::string> Bindings(const CSLModel& model) {
    std::vector<std::string> bindings;
    for (const CCOLLADATemplate* binding : NodeOf(&model)->Descendants("instance_material", true)) {
        bindings.push_back(Join(binding->Attribute("symbol"), " ", binding->Attribute("target")));
    }
    return bindings;
}

TEST(MaterialBindings, ANewNodeBindsEachMaterialOnceAndTheGlobalOneFirst) {
    TestDocument scene;
    const auto addMaterial = [&](TextView name) {
        CSLBaseMaterial* material = scene.GetMaterialLibrary()->AddQELMaterial();
        material->SetName(name);
        return material;
    };
    CSLBaseMaterial* a = addMaterial("A");
    CSLBaseMaterial* m = addMaterial("M");
    CSLModel& model = *scene.Root()->AddQELMesh();
    model.SetName("A");
    model.AddGlobalMaterial();
    model.GlobalMaterial()->SetMaterial(m);
    CSLQELMesh& mesh = *PrimitiveAs<CSLQELMesh>(&model);
    // The global "M" and the lists' "A", "M" and "A" are four uses that must end as two bindings.
    // "M" joined the library after "A", so its first place comes from being the global material.
    for (CSLBaseMaterial* material : {a, m, a}) mesh.AddPolygonList()->SetMaterial(material);

    EXPECT_EQ(test::DocumentProblems(scene.Written()), "");
    EXPECT_THAT(Bindings(model), ElementsAre("M #M", "A #A"));

    for (CSLQELPolygonList* list : mesh.QELPolygonLists()) list->SetMaterial(m);
    scene.Written();
    // Each also holds for an empty list, so this checks where the bindings lead and not how many
    // remain.
    EXPECT_THAT(Bindings(model), testing::Each(testing::EndsWith("#M")));
}

TEST(MaterialBindings, ALoadedNodeKeepsItsOwnAndTheyFollowTheMaterials) {
    TestDocument scene(test::DocumentOf(R"(
        <library_materials><material id="red"/><material id="blue"/><material id="gone"/></library_materials>
        <library_geometries><geometry id="g"><mesh><triangles count="0" material="paint"/></mesh></geometry>
        </library_geometries>)" + test::VisualSceneOf(R"(<node id="parent"><node id="box"><instance_geometry url="#g">
        <bind_material><technique_common><instance_material symbol="paint" target="#red"/>
        <instance_material symbol="blue" target="#blue"/><instance_material symbol="spare" target="#gone"/>
        </technique_common></bind_material></instance_geometry></node></node>)")));
    const auto& box = dynamic_cast<CSLCOLLADAModel&>(scene.Model("box"));
    EXPECT_EQ(box.FindMaterialTarget("paint"), "red");
    EXPECT_EQ(box.FindMaterialSymbol("red"), "paint");
    // The mesh's triangles name only "paint", so the lookup by symbol gives null for "blue"
    // although its element is there, as the next check shows.
    EXPECT_TRUE(box.FindMaterialTarget("blue").IsNull());
    EXPECT_EQ(AttributeOf(box.FindInstanceMaterial("blue"), "symbol"), "blue");
    EXPECT_EQ(dynamic_cast<CSLCOLLADAModel&>(scene.Model("parent")).FindInstanceMaterial("red"), nullptr);

    CSLMaterialLibrary& library = *scene.GetMaterialLibrary();
    library.FindMaterial("red")->SetName("crimson");
    library.FindMaterial("blue")->SetName("navy");
    library.RemoveMaterial(library.FindMaterial("gone"));
    ExpectStableDocument(scene);
    // The symbols stay as they were read while the targets take the new names, and the binding to
    // the removed material is gone.
    EXPECT_THAT(Bindings(box), ElementsAre("paint #crimson", "blue #navy"));
}

}  // namespace
}  // namespace lanthorn
