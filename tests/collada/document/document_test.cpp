/*
 * Checks how a COLLADA scene is loaded, put in order and written, and how a SID table finds the
 * records that tie an owner and a target text to an animatable value. The document tests build a
 * scene in memory or from a snippet, write it, and then examine the text with XPath or load it
 * into a second scene to see what came through. The SidTable tests add single records and groups,
 * end some owners or proxies, and look records up by owner and target, by name or by proxy. In
 * these lookups the earliest match that is still live wins.
 */
#include <gmock/gmock.h>

#include "collada/test_document.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/scene/globals/conventions.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/globals/file_info.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "support/files.h"
#include "support/trace_capture.h"
#include "support/xmllint.h"

namespace lanthorn {
namespace {

using test::DocumentOf;
using test::ExpectStableDocument;
using test::Squeezed;
using test::TestDocument;
using test::XPathText;
using testing::ElementsAre;
using testing::HasSubstr;

// Reads the type names from the tree in memory, in child order, so a test sees the order the scene
// itself holds and not just the order in the written text.
std::vector<std::string> RootChildren(const CSLCOLLADAScene& scene) {
    std::vector<std::string> names;
    for (const CdotQELTemplate* child : scene.DocumentRoot()->GetChildren()) names.emplace_back(child->TypeName());
    return names;
}

TEST(COLLADADocument, ANewOneHasAnAssetAndKeepsItsGlobalsInTheExtraTechnique) {
    TestDocument scene;
    scene.Ambience()->SetColor(0.25f, 0.5f, 1);
    scene.SceneInfo()->SetTimingType(CSLSceneInfo::ETimingType::kFrames);
    scene.AddFog()->SetFar(40);
    const std::string written = ExpectStableDocument(scene);

    EXPECT_THAT(RootChildren(scene), ElementsAre("asset", "extra"));
    EXPECT_THAT(Squeezed(written), HasSubstr("<authoring_tool>QEL</authoring_tool>"));
    EXPECT_THAT(Squeezed(written), HasSubstr(R"(<revision>1.4.1</revision> <unit meter="0.1" name="decimetre">)"));
    // The path takes the last child of the root and goes down only through its technique of
    // profile QEL, so a fog value written anywhere else would not be found.
    EXPECT_EQ(Squeezed(XPathText(written, R"(/*/*[last()]/*[@profile="QEL"]//*[@sid="far"])")), "40");

    const TestDocument loaded(written);
    // Three components were set and four come back, the last being 1. The start below was never
    // set, and its largest float value has to survive the round trip too.
    EXPECT_EQ(loaded.Ambience()->GetColor(), CDYBCVector4D(0.25f, 0.5f, 1, 1));
    EXPECT_EQ(loaded.SceneInfo()->GetTimingType(), CSLSceneInfo::ETimingType::kFrames);
    EXPECT_EQ(loaded.SceneInfo()->GetStart(), std::numeric_limits<float>::max());
}

TEST(COLLADADocument, ALoadedOneWithoutAUnitStaysInMeters) {
    const std::pair<const char*, const char*> kDocuments[] = {
        {"no asset", ""},
        {"no unit", "<asset><created>2001-01-01T00:00:00Z</created><modified>2001-01-01T00:00:00Z</modified></asset>"},
    };
    for (const auto& [name, children] : kDocuments) {
        SCOPED_TRACE(name);
        TestDocument scene(DocumentOf(children));
        const std::string written = scene.Written();
        EXPECT_EQ(test::SchemaProblems(written), "");
        // Without a unit, COLLADA's default of one meter holds.
        EXPECT_EQ(XPathText(written, R"(count(//*[local-name()="unit"]))"), "0");
    }
    // A new scene is the counterpart: it does write a unit, and pycollada, a separate reader, has
    // to see the same 0.1.
    EXPECT_EQ(test::AskPyCollada(TestDocument().Written(), "print(doc.assetInfo.unitmeter)"), "0.1\n");
}

TEST(COLLADADocument, ANodeInALaterLibraryOfVisualScenesIsWrittenBack) {
    TestDocument scene(DocumentOf(R"(
        <library_visual_scenes><extra><technique profile="other"/></extra></library_visual_scenes>
        <library_visual_scenes><visual_scene id="vs"><node id="kept"/></visual_scene></library_visual_scenes>)"));
    // The first library holds no visual scene, so a search that stopped there would miss the node.
    // The second load shows that it was written and not merely held in memory.
    ASSERT_TRUE(scene.FindModel("kept"));
    const TestDocument loaded(scene.Written());
    EXPECT_TRUE(loaded.FindModel("kept"));
}

TEST(COLLADADocument, AnImageLibraryLeftOutForBeingEmptyTakesNoOtherElementOfItsNameAlong) {
    // The image of the effect makes the scene a library of its own, which stays empty and so unwritten.
    const std::string effect = R"(<library_effects><effect id="look"><profile_COMMON>
        <image id="bark"><init_from>bark.png</init_from></image><technique sid="t"><constant/></technique>
        </profile_COMMON></effect></library_effects>)";
    const struct {
        const char* name;
        const char* place;
        bool isValid;
    } kPlaces[] = {
        {"a foreign technique",
         R"(<extra><technique profile="other"><library_images xmlns="urn:other"/></technique></extra>)", true},
        {"a binding of materials",
         R"(<instance_geometry url="parts.dae#g"><bind_material><technique_common><library_images/></technique_common>
            </bind_material></instance_geometry>)",
         false},
    };
    // The count below covers the whole document: the one element placed by the case must stay, and
    // a written empty library would make it two. The binding of materials breaks the schema by
    // itself, so only the foreign technique is validated.
    for (const auto& [name, place, isValid] : kPlaces) {
        SCOPED_TRACE(name);
        TestDocument scene(DocumentOf(effect + test::VisualSceneOf(Join(R"(<node id="n">)", place, "</node>"))));
        const std::string written = ExpectStableDocument(scene);
        EXPECT_EQ(XPathText(written, R"(count(//*[local-name()="library_images"]))"), "1") << written;
        if (isValid) {
            EXPECT_EQ(test::SchemaProblems(written), "");
        }
    }
}

TEST(COLLADADocument, VisualScenesLeftOutForWantOfNodesTakeNoOtherElementsOfTheirNamesAlong) {
    TestDocument scene(DocumentOf(test::VisualSceneOf(R"(<node id="n"/>)") + R"(
        <extra><technique profile="other"><library_visual_scenes xmlns="urn:other"/>
        <instance_visual_scene xmlns="urn:other" url="other.dae#x"/></technique></extra>)"));
    // Deletes the only node, which leaves the visual scene with nothing to hold. The library, the
    // scene and the instance that points at it must then all be left out, or the schema check or
    // the counts below would fail.
    ASSERT_EQ(scene.Root()->DeleteChildAt(0), kOk);
    const std::string written = ExpectStableDocument(scene);
    EXPECT_EQ(test::SchemaProblems(written), "");
    // Only the two in the extra stay.
    EXPECT_EQ(XPathText(written, R"(count(//*[contains(local-name(), "visual_scene")]))"), "2") << written;
    // The same count, limited to the extra. Two here and two in the whole document together prove
    // that none is left outside it.
    EXPECT_EQ(XPathText(written, R"(count(//*[local-name()="extra"]//*[contains(local-name(), "visual_scene")]))"),
              "2");
}

TEST(COLLADADocument, ALoadedOneKeepsItsAssetAndLibrariesAndIsPutInOrder) {
    TestDocument scene(DocumentOf(R"(
        <asset><contributor><authoring_tool>Other</authoring_tool></contributor><up_axis>Z_UP</up_axis></asset>
        <extra><technique profile="Other"><a>1</a></technique></extra>
        <library_lights id="lamps"><light id="lights_0"/><light id="lights_2-x"/></library_lights>
        <library_cameras><camera id="lights_3"/></library_cameras>)"));

    EXPECT_EQ(scene.FileInfo()->GetOriginator(), "Other");
    EXPECT_EQ(scene.CoordinateSystem()->GetYAxis(), CSLCoordinateSystem::EAxisOrientation{5});
    CSLCOLLADALibrary& lights = scene.GetLibrary("lights");
    EXPECT_EQ(lights.Attribute("id"), "lamps");
    // New names pass over ids already taken anywhere in the document. lights_0 is used, so
    // lights_1 comes first; then lights_2 is passed over because of lights_2-x and lights_3
    // because a camera has it, which gives lights_4.
    EXPECT_EQ(lights.NextName(), "lights_1");
    EXPECT_EQ(lights.NextName(), "lights_4");

    ExpectStableDocument(scene);
    // The cameras now stand before the lights and both extras come last, although the snippet had
    // its extra ahead of the libraries. The second extra is there beside the one that was loaded.
    EXPECT_THAT(RootChildren(scene), ElementsAre("asset", "library_cameras", "library_lights", "extra", "extra"));
}

TEST(COLLADADocument, InstancesAreNamedByTheirLibraryAndCanBeRetargeted) {
    TestDocument scene;
    CCOLLADATemplate* node = scene.GetVisualScene().AddChild("node");
    // The instance name is the key by which RetargetInstance finds the instance later on; the url
    // of the instance comes from the id of the geometry instead.
    node->SetInstanceName("box");
    const CCOLLADATemplate* instance =
        scene.RegisterInstance(*node, *scene.GetLibrary("geometries").AddChild("geometry"), "geometries");
    EXPECT_EQ(instance->TypeName(), "instance_geometry");
    EXPECT_EQ(instance->Attribute("url"), "#geometries_0");
    EXPECT_EQ(AttributeOf(scene.GetSceneElement().Child("instance_visual_scene"), "url"), "#visual_scenes_0");

    // An unknown name changes nothing and returns false. With a known one the existing element is
    // changed in place, so the pointer taken before still serves and shows the new type name and
    // url.
    EXPECT_FALSE(scene.RetargetInstance("ball", "controller", "skin"));
    EXPECT_TRUE(scene.RetargetInstance("box", "controller", "skin"));
    EXPECT_EQ(instance->TypeName(), "instance_controller");
    EXPECT_EQ(instance->Attribute("url"), "#skin");
}

TEST(COLLADADocument, ASourceHasItsAttributesInOrder) {
    TestDocument scene;
    const float weights[] = {0.5f, 1};
    // The ids are put together from the two texts: "c" and "Weights" give c-Weights, and its array
    // adds -array. Two values with a stride of 1 give a count of 2 for both the array and the
    // accessor.
    WriteCOLLADASource(scene.GetSceneElement(), "c", "Weights", TinyVariant::FloatArray(weights), 2, 1, "float");

    EXPECT_THAT(Squeezed(scene.Written()),
                HasSubstr(R"(<source id="c-Weights"> <float_array count="2" id="c-Weights-array">0.5 1 )"
                          R"(</float_array> <technique_common> <accessor count="2" stride="1" )"
                          R"(source="#c-Weights-array"> <param type="float"/> </accessor>)"));
}

TEST(COLLADADocument, AnyOtherTreeIsRefusedAndTheSceneStaysUsable) {
    const test::TraceCapture trace;
    const test::ScratchFolder folder;
    CSLCOLLADAScene scene;
    for (const std::string& path : {folder.Write("a.qel", "qel 0600txt 0032\n\nDY_Model MDL-a { }"),
                                    folder.Write("b.dae", R"(<?xml version="1.0"?><html/>)")}) {
        // Opening succeeds for both files, as the content is judged only by Read. The same scene
        // object is used for both and for the Create calls after them, so a failed read followed
        // by Close must leave nothing behind that blocks the next use.
        ASSERT_EQ(scene.Open(path), kOk) << path;
        EXPECT_EQ(scene.Read(), kFailed) << path;
        scene.Close();
    }
    EXPECT_EQ(scene.Create(6, 0, EFileFormat::kText), kFailed);
    EXPECT_EQ(scene.Create(1, 41, EFileFormat::kCOLLADA), kOk);
}

TEST(SidTable, TheFirstRecordWinsUntilItsOwnerIsGone) {
    TestDocument scene;
    // Held by pointer so that the test can end this owner while the scene and the second owner
    // live on.
    auto first = std::make_unique<CSLAmbience>(&scene, scene.Root(), nullptr);
    CSLAmbience second(&scene, scene.Root(), nullptr);
    for (CSLAmbience* owner : {first.get(), &second}) {
        owner->SetName("lamp");
        // The two texts are joined with a dot, which makes the target "color.R". Both owners have
        // the same name and target, so only the order of addition tells them apart in a lookup by
        // name.
        scene.AddSID(owner, "color", "R", &owner->GetColorProxy().GetRedProxy(), EFCurveType::kColorR, "red");
    }
    EXPECT_EQ(scene.FindSIDByName("lamp", "color.R"), scene.FindSID(first.get(), "color.R"));
    EXPECT_EQ(SidNameIndex(scene.SIDs()).Find("lamp", "color.R")->owner.Get(), first.get());
    // A target has to match as a whole; the part before the dot finds nothing.
    EXPECT_EQ(scene.FindSID(first.get(), "color"), nullptr);

    first.reset();
    // The second record was hidden behind the first and comes forward without being added again,
    // because a record whose owner is gone no longer matches.
    EXPECT_EQ(scene.FindSIDByName("lamp", "color.R")->owner.Get(), &second);
    EXPECT_EQ(scene.GetParameterNameByProxy(&second.GetColorProxy().GetRedProxy()), "red");
    scene.Close();
    EXPECT_TRUE(scene.SIDs().Records().empty());
}

TEST(SidTable, LookupsGoInTheOrderOfAdditionPastEndedRecords) {
    TestDocument scene;
    CSLAmbience one(&scene, scene.Root(), nullptr);
    CSLAmbience two(&scene, scene.Root(), nullptr);
    CSLFloatProxy& red = one.GetColorProxy().GetRedProxy();
    CSLFloatProxy& green = one.GetColorProxy().GetGreenProxy();
    CSLFloatProxy& blue = one.GetColorProxy().GetBlueProxy();
    SidTable table;
    const auto add = [&](CSLTemplate& owner, const char* target, CSLFloatProxy& proxy) {
        table.Add({Link<CSLTemplate>(&owner), target, Link<CSLAnimatableType>(&proxy), EFCurveType::kParameter, ""});
    };
    // The five records overlap on purpose: "c.R" of the first owner occurs twice, and the red and
    // green proxies each serve two records. Each removal below therefore uncovers a later record
    // or leaves none.
    add(one, "c.R", red);
    add(one, "c.G", green);
    add(two, "d", green);
    add(one, "c.R", blue);
    add(two, "e", red);

    EXPECT_EQ(table.Find(&one, "c.R")->proxy.Get(), &red);
    EXPECT_EQ(table.Find(&one, "c.G")->proxy.Get(), &green);
    EXPECT_EQ(table.Find(&two, "e")->proxy.Get(), &red);
    EXPECT_EQ(table.FindByProxy(&green)->owner.Get(), &one);

    // Ends both records of the red proxy, whoever owns them: the first "c.R", so that the blue one
    // behind it is found, and "e" of the other owner.
    table.RemoveProxy(&red);
    EXPECT_EQ(table.Find(&one, "c.R")->proxy.Get(), &blue);
    EXPECT_EQ(table.Find(&two, "e"), nullptr);
    EXPECT_EQ(table.FindByProxy(&red), nullptr);

    // Takes out the remaining records of this owner, so the green proxy now leads to "d" of the
    // other one, and blue, which had no second record, leads nowhere.
    table.Remove(&one);
    EXPECT_EQ(table.Find(&one, "c.G"), nullptr);
    EXPECT_EQ(table.FindByProxy(&green)->target, "d");
    EXPECT_EQ(table.FindByProxy(&blue), nullptr);

    add(one, "f", red);
    EXPECT_EQ(table.Find(&one, "f")->proxy.Get(), &red);
    EXPECT_EQ(table.FindByProxy(&red)->target, "f");
    // Five records and the later "f" make six: ended records stop matching but still count, so the
    // size is not the number of live ones.
    EXPECT_EQ(table.Records().size(), 6u);
}

TEST(SidTable, KeepsTheTextsOfEveryRecordWhateverTheirLength) {
    TestDocument scene;
    std::vector<std::unique_ptr<CSLAmbience>> owners;
    SidTable table;
    // Mixes short texts with very long ones: for i = 3 it gives 1503 letters, for i = 41 just one.
    // The number appended by the callers makes each text unique.
    const auto sidOf = [](int i) { return std::string(static_cast<std::size_t>(i % 7 == 3 ? 1500 + i : i % 40), 's'); };
    for (int i = 0; i < 600; ++i) {
        owners.push_back(std::make_unique<CSLAmbience>(&scene, scene.Root(), nullptr));
        CSLAmbience& owner = *owners.back();
        const std::string sid = sidOf(i) + std::to_string(i);
        // Both texts are temporaries of this pass, so the table has to keep copies. They are
        // checked only after all 600 additions, when a copy that moved or was overwritten as the
        // table grew would show.
        table.Add(&owner, sid, i % 2 ? "R" : "", &owner.GetColorProxy().GetRedProxy(), EFCurveType::kColorR,
                  i % 3 ? TextView(sid) : TextView(std::to_string(i)));
    }
    table.Add({Link<CSLTemplate>(owners[0].get()), std::string(5000, 't'),
               Link<CSLAnimatableType>(&owners[0]->GetColorProxy().GetBlueProxy()), EFCurveType::kColorB, ""});
    for (int i = 0; i < 600; ++i) {
        const std::string sid = sidOf(i) + std::to_string(i);
        const SidRecord* record = table.FindByProxy(&owners[i]->GetColorProxy().GetRedProxy());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->target, i % 2 ? sid + ".R" : sid);
        EXPECT_EQ(record->parameterName, i % 3 ? sid : std::to_string(i));
    }
    const SidRecord* blue = table.FindByProxy(&owners[0]->GetColorProxy().GetBlueProxy());
    EXPECT_EQ(blue->target, std::string(5000, 't'));
    EXPECT_FALSE(blue->parameterName.IsNull());
    EXPECT_EQ(blue->parameterName, "");
}

// The order of the entries sets the bits of a group's choice: bit 0 is red, bit 1 green and bit 2
// blue. The cast is unchecked, so a group of this kind may only be given owners that are
// CSLAmbience objects.
ParameterTable ColorOf(CSLTemplate& owner) {
    CSLColorProxy& color = static_cast<CSLAmbience&>(owner).GetColorProxy();
    return {{"red", color.GetRedProxy()}, {"green", color.GetGreenProxy()}, {"blue", color.GetBlueProxy()}};
}

// Makes a one-letter string, "red" giving "R", which becomes the part of the target after the dot.
// The name must not be empty and must begin with a small ASCII letter.
std::string Initial(std::string_view name) {
    return {static_cast<char>(name[0] - 'a' + 'A')};
}

constexpr SidGroupKind kColor{ColorOf, Initial, EFCurveType::kParameter};

std::vector<std::string> Targets(const SidTable& table) {
    std::vector<std::string> targets;
    for (const SidRecord& record : table.Records()) targets.emplace_back(record.target);
    return targets;
}

TEST(SidTable, AGroupTakesItsPlaceInTheOrderOfAdditionAndEndsWithItsOwner) {
    TestDocument scene;
    CSLAmbience one(&scene, scene.Root(), nullptr);
    CSLAmbience two(&scene, scene.Root(), nullptr);
    auto gone = std::make_unique<CSLAmbience>(&scene, scene.Root(), nullptr);
    CSLColorProxy& color = one.GetColorProxy();
    SidTable table;
    table.Add(&one, "c", "R", &color.GetBlueProxy(), EFCurveType::kColorB, "b");
    // The choice 0b101 takes red and blue, making "c.R" and "c.B". Its "c.R" comes after the
    // single record of that target, so the lookup below still yields the blue proxy.
    table.AddGroup(&one, "c", 0b101, kColor);
    // With no SID given, the member's own name takes its place, which makes "green.G".
    table.AddGroup(&two, nullptr, 0b010, kColor);
    table.AddGroup(gone.get(), "x", 0b111, kColor);
    table.Add(&one, "c", "G", &color.GetRedProxy(), EFCurveType::kColorR, "r");
    std::string sid = "d";
    table.AddGroup(&two, sid, 0b001, kColor);
    // The group must have kept its own copy of "d", since "d.R" is still expected after this
    // change.
    sid = "changed";
    gone.reset();

    EXPECT_EQ(table.Find(&one, "c.R")->proxy.Get(), &color.GetBlueProxy());
    EXPECT_EQ(table.FindByProxy(&color.GetRedProxy())->target, "c.R");
    const SidRecord* green = table.FindByProxy(&two.GetColorProxy().GetGreenProxy());
    EXPECT_EQ(green->target, "green.G");
    EXPECT_EQ(green->parameterName, "green");
    EXPECT_EQ(green->owner.Get(), &two);
    EXPECT_EQ(table.Find(&one, "c.B")->type, EFCurveType::kParameter);
    EXPECT_EQ(table.Find(&two, "d.R")->parameterName, "red");
    // The group whose owner ended before the first lookup adds nothing here, not even ended
    // records. A group taken out by Remove, as below, still counts its three.
    EXPECT_THAT(Targets(table), ElementsAre("c.R", "c.R", "c.B", "green.G", "c.G", "d.R"));

    SidTable removed;
    removed.AddGroup(&one, "c", 0b111, kColor);
    removed.Remove(&one);
    EXPECT_EQ(removed.Find(&one, "c.G"), nullptr);
    EXPECT_EQ(removed.FindByProxy(&color.GetGreenProxy()), nullptr);
    EXPECT_EQ(removed.Records().size(), 3u);
}

/// The lamps that the parts of a group of `kColorParts` stand for, by part; null for one that is gone.
std::vector<CSLAmbience*> g_lampParts;

// Gives each part its own owner, by index; null, also for an index past the end, means that the
// part makes no records. It reads the global list, so that must be filled before a table is asked
// for its records.
CSLTemplate* LampOfPart(CSLTemplate& /*adder*/, std::uint32_t part) {
    return part < g_lampParts.size() ? g_lampParts[part] : nullptr;
}

constexpr SidGroupKind kColorParts{ColorOf, Initial, EFCurveType::kParameter, LampOfPart};

TEST(SidTable, PartsAddedOneAfterAnotherKeepTheirOrderAndTheirOwners) {
    TestDocument scene;
    CSLAmbience adder(&scene, scene.Root(), nullptr);
    std::vector<std::unique_ptr<CSLAmbience>> lamps;
    g_lampParts.clear();
    for (int part = 0; part < 5; ++part) {
        lamps.push_back(std::make_unique<CSLAmbience>(&scene, scene.Root(), nullptr));
        // Part 3 is entered as gone although its lamp exists, so a record for it could only come
        // from ignoring the null.
        g_lampParts.push_back(part == 3 ? nullptr : lamps.back().get());
    }
    SidTable table;
    // Parts that follow one another with the same choice may share an entry; a record between them, another
    // choice or a gap must not change what is made, or in what order.
    table.AddGroup(&adder, nullptr, SidTable::kEveryMember, kColorParts, 0);
    table.AddGroup(&adder, nullptr, SidTable::kEveryMember, kColorParts, 1);
    table.AddGroup(&adder, nullptr, 0b001, kColorParts, 2);
    table.AddGroup(&adder, nullptr, 0b001, kColorParts, 3);
    table.Add(&adder, "a", "", &adder.GetColorProxy().GetRedProxy(), EFCurveType::kParameter, "a");
    table.AddGroup(&adder, nullptr, 0b001, kColorParts, 4);
    table.AddGroup(&adder, nullptr, 0b010, kColorParts, 0);

    EXPECT_THAT(Targets(table), ElementsAre("red.R", "green.G", "blue.B", "red.R", "green.G", "blue.B", "red.R", "a",
                                            "red.R", "green.G"));
    // The records belong to the lamps, not to the object that added the groups; only the single
    // record "a" is owned by the adder.
    std::vector<const CSLTemplate*> owners;
    for (const SidRecord& record : table.Records()) owners.push_back(record.owner.Get());
    const std::vector<const CSLTemplate*> expected = {lamps[0].get(), lamps[0].get(), lamps[0].get(), lamps[1].get(),
                                                      lamps[1].get(), lamps[1].get(), lamps[2].get(), &adder,
                                                      lamps[4].get(), lamps[0].get()};
    EXPECT_EQ(owners, expected);
    EXPECT_EQ(table.FindByProxy(&lamps[1]->GetColorProxy().GetBlueProxy())->target, "blue.B");
    // The list holds plain pointers to lamps that end with this test, so they must not stay behind
    // in the global.
    g_lampParts.clear();
}

}  // namespace
}  // namespace lanthorn
