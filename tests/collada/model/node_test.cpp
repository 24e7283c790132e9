/*
 * Checks how nodes, their ids, extras and instances pass between a document and the scene's
 * models. The usual path is to load a small document, compare the models, edit them, and pass the
 * scene to ExpectStableDocument, whose returned text is then searched by substring or XPath.
 * References are held as model pointers on the scene's side and as "#id" on the document's side,
 * so much of the checking is about keeping the two in step when a target is renamed, deleted,
 * replaced or outside the document.
 */
#include <gmock/gmock.h>

#include "collada/geometry/test_geometry.h"
#include "collada/test_document.h"
#include "lanthorn/collada/document/kept_references.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/files.h"
#include "support/xmllint.h"

namespace lanthorn {
namespace {

using test::DocumentOf;
using test::ExpectStableDocument;
using test::InstanceNode;
using test::MeshDocument;
using test::Square;
using test::TestDocument;
using test::VisualSceneOf;
using test::XPathText;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Targets for the tests' instances: "#bulb" for an "instance_light" and "#lens" for an
// "instance_camera".
constexpr const char* kLamp = R"(<library_lights><light id="bulb"><technique_common><point><color>1 1 1</color>
    </point></technique_common></light></library_lights><library_cameras><camera id="lens"/></library_cameras>)";

// Returns the model it was given, so that a call can name a model in the middle of a longer
// expression, as in naming "top" and then its child "left arm" in one statement.
CSLModel* Named(CSLModel* model, TextView name) {
    model->SetName(name);
    return model;
}

// Joins the names in the order of the range with single spaces, so one string comparison checks
// both the members and their order. An empty range gives "".
std::string NamesOf(PointerRange<CSLModel> models) {
    std::string names;
    for (const CSLModel* model : models) names += Join(names.empty() ? "" : " ", model->GetName());
    return names;
}

TEST(COLLADAModel, NewNodesGetUniqueIDsWhichTheirInstancesUse) {
    TestDocument scene;
    CSLModel* group = Named(Named(scene.Root()->AddModel(), "top")->AddModel(), "left arm");
    // The array's order is that of the expected ids below, not that of the tree: the spot light
    // comes before the group's point light here, although the group stands earlier in the tree.
    const CSLModel* models[] = {group,
                                Named(group->AddModel(), "hand"),
                                Named(scene.Root()->AddModel(), "top"),
                                Named(scene.Root()->AddPointLight(), "lights_0"),
                                scene.Root()->AddSpotLight(),
                                group->AddPointLight()};
    CSLModel* unnamed = scene.Root()->AddModel();
    PrimitiveAs<CSLInstance>(scene.Root()->AddInstance())->SetReference(unnamed);
    // The root is not written as a node, so this instance has no id to point at and must be
    // missing from the document. That leaves the instance of the unnamed model as the one
    // "instance_node".
    PrimitiveAs<CSLInstance>(group->AddInstance())->SetReference(scene.Root());

    const std::string written = ExpectStableDocument(scene);
    std::vector<std::string> ids;
    for (const CSLModel* model : models) ids.push_back(NodeID(*model));
    // A space becomes an underscore, and a taken id gets a number: the second "top" becomes
    // "top_1". Of the two unnamed lights the group's gets the plain "lightID" although it was
    // added last, which fits the order of the tree rather than that of creation.
    EXPECT_THAT(ids, ElementsAre("left_arm", "left_arm_hand", "top_1", "lights_0_1", "lightID_1", "lightID"));
    EXPECT_THAT(written, HasSubstr(R"(<instance_node url="#node">)"));
    EXPECT_EQ(XPathText(written, R"(count(//*[name()="instance_node"]))"), "1") << "the root has no node";
    EXPECT_EQ(NodeID(*unnamed), "node");
}

TEST(COLLADAModel, ALoadedIDStaysUntilTheModelIsRenamedAndThenItsReferencesFollow) {
    // An id that starts with "MDL-" gives a model named by the rest, so "MDL-c" is found as "c".
    // In "xMDL-d" the same letters are not at the start and stay part of the name.
    TestDocument scene(DocumentOf(VisualSceneOf(R"(
        <node id="a"><node id="b"><node id="MDL-c" sid="joint"/><node id="xMDL-d"/></node></node>
        <node id="copy"><instance_node url="#MDL-c"/><instance_node url="#b"/></node>)")));
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("copy").GetReference(), &scene.Model("c"));
    EXPECT_EQ(dynamic_cast<CSLCOLLADAModel&>(*scene.Root()).FindModelBySID("joint"), &scene.Model("c"));

    // The new name is already the id of the parent, so the renamed node is written as "a_1", and
    // the second instance in "copy" must follow it there. The nodes below it were not renamed and
    // keep the ids they were read with.
    scene.Model("b").SetName("a");
    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(NodeID(scene.Model("c")), "MDL-c");
    EXPECT_EQ(NodeID(scene.Model("xMDL-d")), "xMDL-d");
    EXPECT_EQ(XPathText(written, R"(//*[@id="copy"]/*[2]/@url)"), "#a_1");
}

TEST(COLLADAModel, TheToolkitsOwnValuesTakeEverySpellingOfATruth) {
    // The upper-case spellings end with a space, which must not count as part of the value.
    const std::pair<const char*, bool> kSpellings[] = {
        {"TRUE ", true}, {"true", true}, {"1", true}, {"FALSE ", false}, {"false", false}, {"0", false},
    };
    for (const auto& [text, expected] : kSpellings) {
        const TestDocument scene(DocumentOf(VisualSceneOf(
            Join(R"(<node id="n"><extra><technique profile="QEL"><DY_Visibility><qel_param sid="visibility">)", text,
                 "</qel_param></DY_Visibility></technique></extra></node>"))));
        EXPECT_EQ(scene.Model("n").Visibility()->GetVisibility(), expected) << text;
    }
}

TEST(COLLADAModel, VisibilityAndExtrasAreReadFromTheNodeItselfAndFollowEdits) {
    // The child's extra stands before the parent's own, and the node "fake" lies inside a foreign
    // profile. A search that looked through the whole subtree would give the parent the set
    // "inner" as well, or make a model of "fake".
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="parent">
        <node id="child"><extra><technique profile="QEL"><QEL_CustomPSet name="inner"/></technique></extra></node>
        <extra><technique profile="QEL"><DY_Visibility><qel_param sid="visibility">TRUE </qel_param></DY_Visibility>
            <QEL_CustomPSet name="outer"><propagation>NODE</propagation><type/>
            <QEL_Parameter id="mass" type="Integer" value="7"/></QEL_CustomPSet></technique></extra>
        <extra><technique profile="Kept"><node id="fake"/></technique><technique profile="Gone"/></extra></node>)")));
    CSLModel& parent = scene.Model("parent");
    CSLModel& child = scene.Model("child");
    EXPECT_EQ(scene.FindModel("fake"), nullptr);
    EXPECT_EQ(child.GetPrimitiveType(), ETemplateType::kNull);
    ASSERT_EQ(parent.GetCustomPSetCount(), 1);
    EXPECT_NE(child.FindCustomPSet("inner"), nullptr);
    // The two foreign profiles each become a blob, in document order: "Kept" at index 0 and "Gone"
    // at index 1. That is why removing index 1 below must take "Gone" out of the document and
    // leave the "fake" node in it.
    ASSERT_EQ(parent.GetUserDataBlobCount(), 2);
    EXPECT_EQ(parent.GetUserDataBlobList()[0]->GetName(), "ColladaForeignProfile_Kept");
    EXPECT_TRUE(parent.Visibility()->GetVisibility());
    EXPECT_EQ(child.Visibility(), nullptr);

    parent.Visibility()->SetVisibility(false);
    // The name is that of the set, a dot, and the id of the parameter. The parameter is an Integer
    // that is set through a float, and 9 must come back after the round trip.
    parent.ParameterFromName("outer.mass")->SetFloatValue(9);
    parent.RemoveUserDataBlob(1);
    child.Fix();
    child.QELTransform()->SetDYScaling(false);
    const std::string written = ExpectStableDocument(scene);
    EXPECT_THAT(written, AllOf(HasSubstr(R"(<node id="fake">)"), Not(HasSubstr("Gone")), Not(HasSubstr("Blob"))));

    const TestDocument loaded(written);
    EXPECT_FALSE(loaded.Model("parent").Visibility()->GetVisibility());
    EXPECT_EQ(loaded.Model("parent").ParameterFromName("outer.mass")->GetFloatValue(), 9);
    // The child had no visibility before the edits, and in the document written after them it has
    // one that is true, independent of the parent's false.
    EXPECT_TRUE(loaded.Model("child").Visibility()->GetVisibility());
    EXPECT_FALSE(loaded.Model("child").QELTransform()->GetDYScaling());
}

TEST(COLLADAModel, EachNodeWithoutANullGetsAnElementOfItsOwnForItThatIsNeverWritten) {
    // The first top-level model is the one that would hold the clips, and keeps no null.
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="a"/><node id="b"><node id="c"/></node>)")));
    for (const char* name : {"a", "b", "c"}) {
        const CdotQELTemplate* node = scene.Model(name).Template();
        const std::vector<CdotQELTemplate*> nulls = node->FindChildren("DY_Null");
        ASSERT_EQ(nulls.size(), 1U) << name;
        // The element must be in the template tree for a primitive to stand on, yet stay out of
        // the document, so its write callback is the one that writes nothing. The read callback is
        // still the one of the parser's definition.
        EXPECT_EQ(nulls.front()->GetWriteCallback(), WriteCOLLADANothing) << name;
        EXPECT_EQ(nulls.front()->GetReadCallback(), scene.Parser()->FindDefinition("DY_Null")->GetReadCallback())
            << name;
        const CSLPrimitive* null = scene.Model(name).Primitive();
        // A model may have no primitive at all. Where it has one, that must stand on the node's
        // own element and not on one shared with another node.
        EXPECT_TRUE(!null || null->Template() == nulls.front()) << name;
    }
    EXPECT_EQ(scene.Model("c").GetPrimitiveType(), ETemplateType::kNull);
    EXPECT_THAT(ExpectStableDocument(scene), Not(HasSubstr("DY_Null")));
}

TEST(COLLADAModel, OnlyTheFirstInstanceOfANodeCountsAndAMissingTargetIsKept) {
    TestDocument scene(DocumentOf(kLamp + VisualSceneOf(R"(<instance_light url="#bulb"/>
        <node id="both"><instance_camera url="#lens"/><instance_light url="#bulb"/></node>
        <node id="dimmed"><instance_light url="#bulb"/></node>
        <node id="light"><instance_light url="other.dae#bulb"/></node>
        <node id="node"><instance_node url="other.dae#both"/></node>)")));
    // The light instance that stands directly in the visual scene belongs to no node, so it must
    // not become the root's primitive.
    EXPECT_EQ(scene.Root()->Primitive(), nullptr);
    EXPECT_EQ(scene.Model("both").GetPrimitiveType(), ETemplateType::kQELCamera);
    // A URL that leads to another file cannot be resolved to a light or a node here, so its text
    // is kept with the model and written back.
    EXPECT_EQ(KeptReferenceURL(scene.Model("light"), kLightReference), "other.dae#bulb");
    EXPECT_EQ(KeptReferenceURL(scene.Model("node"), kNodeReference), "other.dae#both");
    EXPECT_EQ(scene.Model("node").Primitive(), nullptr);
    EXPECT_THAT(scene.warnings,
                ElementsAre(R"(Node "both" shows only its first instance, and not its "instance_light" of "#bulb".)"));

    // Reading again starts the edits below from freshly loaded models. The reference that is kept
    // on "new" goes onto a model with no element from the document, so writing has to make the
    // "instance_camera" itself.
    ASSERT_EQ(scene.Read(), kOk);
    scene.Model("dimmed").ConnectPrimitive(nullptr);
    KeepReference(*Named(scene.Root()->AddModel(), "new"), kCameraReference, "far.dae#lens");
    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(scene.Model("light").GetCustomPSetCount(), 0);
    // One child for each of the two nodes, so neither kept reference was lost or written twice.
    EXPECT_EQ(XPathText(written, R"(count(//*[@id="light" or @id="node"]/*))"), "2");
    EXPECT_EQ(XPathText(written, R"(count(//*[@id="dimmed"]/*))"), "0");
    EXPECT_EQ(XPathText(written, R"(//*[@id="new"]/*[name()="instance_camera"]/@url)"), "far.dae#lens");
}

TEST(COLLADAModel, OnlyTheInstancedVisualSceneMakesTopLevelModelsAndPrototypesShowOnlyWhereInstanced) {
    const std::string libraries = R"(<library_nodes><node id="part"><node id="inner"/></node></library_nodes>
        <library_visual_scenes><visual_scene id="draft"><node id="sketch"/></visual_scene>
        <visual_scene id="final"><node id="a"><instance_node url="#part"/></node>
        <node id="b"><instance_node url="#part"/></node></visual_scene></library_visual_scenes>)";
    // Per row: the "scene" element, the names of the top-level models it leads to, and the id of
    // the visual scene that a model added to the root is written into.
    const struct {
        const char* scene;
        const char* topLevel;
        const char* host;
    } cases[] = {
        {R"(<scene><instance_visual_scene url="#final"/></scene>)", "a b", "final"},
        {"", "sketch", "draft"},
        {"<scene/>", "sketch", "draft"},
        {R"(<scene><instance_visual_scene url="other.dae#final"/></scene>)", "", "draft"},
        {R"(<scene><instance_visual_scene url="./scene.dae#final"/></scene>)", "a b", "final"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.scene);
        TestDocument scene(DocumentOf(libraries + row.scene));
        EXPECT_EQ(NamesOf(scene.Root()->GetChildrenList()), row.topLevel);
        ASSERT_NE(scene.NodeLibrary(), nullptr);
        EXPECT_EQ(NamesOf(scene.NodeLibrary()->GetChildrenList()), "part");
        // Prototypes are kept under the node library, so a search by name that starts at the scene
        // does not find them.
        EXPECT_EQ(scene.FindModel("part"), nullptr);
        if (NamesOf(scene.Root()->GetChildrenList()) == "a b") {
            EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("b").GetReference(), scene.NodeLibrary()->GetChildrenList()[0]);
        }

        // Written elsewhere, a path in the "scene" element would lead to another file.
        const test::ScratchFolder elsewhere;
        test::RequireOk(scene.Write(elsewhere.Path("elsewhere.dae")), "Write");
        Named(scene.Root()->AddModel(), "added");
        const std::string written = ExpectStableDocument(scene);
        // The count is 3 in each row, because the visual scene that is not shown and the prototype
        // must survive the write as well. The second part is the id of the element that holds the
        // added node.
        EXPECT_EQ(XPathText(written, R"(concat(count(//*[@id="sketch" or @id="a" or @id="inner"]), " ",
                                            //*[@id="added"]/../@id))"),
                  Join("3 ", row.host));
    }
}

TEST(COLLADAModel, AnInstancedNodeWithAPrimitiveGetsOneProxyWhichTakesItsTransform) {
    // "eye" has a camera and a transform of its own with an animated element, and is instanced
    // twice. "group" has no primitive, so it can be referenced directly.
    TestDocument scene(DocumentOf(Join(kLamp, R"(<library_animations><animation><channel target="eye/t.X"/></animation>
        </library_animations><library_nodes><node id="eye"><translate sid="t">1 2 3</translate>
        <instance_camera url="#lens"/></node><node id="group"/></library_nodes>)",
                                       VisualSceneOf(R"(
        <node id="one"><instance_node url="#eye"/></node><node id="two"><instance_node url="#eye"/></node>
        <node id="three"><instance_node url="#group"/></node>)"))));

    const auto prototype = [&](TextView name) { return scene.FindModelBelow(*scene.NodeLibrary(), name); };
    const CSLModel& proxy = *prototype("eye_ModelProxy");
    EXPECT_EQ(NamesOf(scene.Root()->GetChildrenList()), "one two three");
    // The proxy takes the place of "eye" in the library, after "group", and "eye" becomes its
    // child.
    EXPECT_EQ(NamesOf(scene.NodeLibrary()->GetChildrenList()), "group eye_ModelProxy");
    EXPECT_EQ(prototype("eye")->Parent(), &proxy);
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("one").GetReference(), &proxy);
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("two").GetReference(), &proxy);
    EXPECT_EQ(proxy.QELTransform()->GetTranslation(), CDYBCVector3D(1, 2, 3));
    // The translation moved up to the proxy, so it must not stay on "eye" too, or the camera would
    // be placed at 2 4 6 instead of 1 2 3.
    EXPECT_TRUE(prototype("eye")->QELTransform()->GetMatrix().IsIdentity());
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("three").GetReference(), prototype("group"));
    EXPECT_EQ(prototype("group")->Primitive(), nullptr);

    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(XPathText(written, R"(name(//*[@id="eye_ModelProxy"][*[@sid="t"]][*[@id="eye"]]/..))"), "library_nodes");
    // The channel was written for "eye/t.X" and must follow the element that carries the sid "t".
    EXPECT_THAT(written, HasSubstr(R"(target="eye_ModelProxy/t.X")"));
}

TEST(COLLADAModel, AnInstanceThatWasReadLeavesTheDocumentWithThePrimitiveThatItGave) {
    TestDocument scene(MeshDocument(Square(), Join(InstanceNode("kept"), InstanceNode("bare"))));
    // Taking the primitive away must also take out the "instance_geometry" that was read. The same
    // mesh on "kept" shows that this ends with the one node.
    scene.Model("bare").ConnectPrimitive(nullptr);
    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(XPathText(written, R"(count(//*[@id="bare"]/*))"), "0");
    EXPECT_EQ(XPathText(written, R"(//*[@id="kept"]/*[name()="instance_geometry"]/@url)"), "#g");
}

TEST(COLLADAModel, InstancesThatNameNothingInTheDocumentStayInIt) {
    // The first shows nothing, and the node shows only its first instance.
    TestDocument scene(DocumentOf(VisualSceneOf(
        R"(<node id="n"><instance_node url="0"/><instance_node url="b.dae#x"/><instance_node url="b.dae#y"/></node>)")));
    EXPECT_EQ(XPathText(ExpectStableDocument(scene), R"(count(//*[@id="n"]/*[name()="instance_node"]))"), "3");
}

TEST(COLLADAModel, AnInstanceOfADeletedModelIsLeftOutUntilItHasAnother) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="old"/><node id="new"/>
        <node id="copy"><translate>1 2 3</translate><instance_node url="#old" name="kept"/></node>)")));
    // The instance stays on "copy" without a reference. It is left out of the document, since a
    // URL to a deleted node would lead nowhere.
    scene.Root()->DeleteChild(&scene.Model("old"));
    EXPECT_THAT(ExpectStableDocument(scene), Not(HasSubstr("instance_node")));

    scene.PrimitiveOf<CSLInstance>("copy").SetReference(&scene.Model("new"));
    // The attribute name="kept" and the second place after "translate" show that the element that
    // was read comes back, not a new one made for the new target.
    EXPECT_EQ(XPathText(ExpectStableDocument(scene), R"(//*[@id="copy"]/*[2][@name="kept"]/@url)"), "#new");
    scene.PrimitiveOf<CSLInstance>("copy").SetReference(scene.Root());
    EXPECT_THAT(ExpectStableDocument(scene), Not(HasSubstr("instance_node"))) << "the root has no node";
    scene.PrimitiveOf<CSLInstance>("copy").SetReference(&scene.Model("new"));

    scene.Root()->DeleteChild(&scene.Model("new"));
    scene.Written();
    scene.Model("copy").ConnectPrimitive(nullptr);
    // The instance was already left out when its primitive was taken away, so the count must show
    // the "translate" alone.
    EXPECT_EQ(XPathText(ExpectStableDocument(scene), R"(count(//*[@id="copy"]/*))"), "1");
}

TEST(COLLADAModel, AnInstanceThatTheNodeDoesNotShowFollowsItsTargetAndGoesWithIt) {
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="a"/><node id="b"/>
        <node id="both"><instance_node url="#a"/><instance_node url="#b"/></node>)")));
    const std::string instances = R"(//*[@id="both"]/*[name()="instance_node"])";
    // "both" shows only its instance of "a", so no primitive stands for the one of "b". Its URL
    // must still follow the rename, and the element must go when "b" is deleted.
    scene.Model("b").SetName("renamed");
    EXPECT_EQ(XPathText(ExpectStableDocument(scene), instances + "[2]/@url"), "#renamed");

    scene.Root()->DeleteChild(&scene.Model("renamed"));
    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(XPathText(written, Join("count(", instances, ")")), "1");
    EXPECT_EQ(XPathText(written, instances + "/@url"), "#a");
}

TEST(COLLADAModel, InstancesThatWouldNeverEndGetNoReference) {
    // "self" contains its own instance, and "a" and "b" contain instances of each other. Both ends
    // of the longer loop lose their reference, not just the one that would close it.
    TestDocument scene(DocumentOf(VisualSceneOf(R"(<node id="self"><instance_node url="#self"/></node>
        <node id="a"><node id="toB"><instance_node url="#b"/></node><node id="leaf"/></node>
        <node id="b"><node id="toA"><instance_node url="#a"/></node><node id="toLeaf"><instance_node url="#leaf"/></node></node>
        <node id="nowhere"><instance_node/></node>)")));

    for (const char* name : {"self", "toA", "toB", "nowhere"}) {
        EXPECT_EQ(scene.PrimitiveOf<CSLInstance>(name).GetReference(), nullptr) << name;
    }
    // "leaf" lies inside "a", which is part of the loop, but contains no instance itself, so a
    // reference to it ends and is kept.
    EXPECT_EQ(scene.PrimitiveOf<CSLInstance>("toLeaf").GetReference(), &scene.Model("leaf"));
    ExpectStableDocument(scene);
}

}  // namespace
}  // namespace lanthorn
