// The registry of callbacks, and the order in which a load runs them.
#include <set>

#include <gmock/gmock.h>

#include "lanthorn/scene/loader/load_context.h"
#include "scene/test_scene.h"
#include "support/trace_capture.h"

namespace lanthorn {
namespace {

using test::TestScene;
using testing::ElementsAre;

// A type must be present exactly when the scene's version has reached its first one.
// QEL_ImageLibrary, for example, has no callbacks in 350 and has them from 360 on. The number
// splits into major and minor, so 350 opens as 3 and 50.
TEST(Registry, HoldsTheTypesOfTheVersion) {
    constexpr std::pair<const char*, int> kFirstVersions[] = {
        {"DY_Model", 300}, {"QEL_Shader", 350}, {"QEL_ImageLibrary", 360}, {"QEL_Mesh", 500}, {"QEL_Camera", 600}};
    for (const int version : {300, 350, 360, 500, 600}) {
        TestScene scene(version / 100, version % 100);
        for (const auto& [typeName, first] : kFirstVersions) {
            EXPECT_EQ(scene.GetCallbacks(typeName) != nullptr, version >= first) << typeName << " in " << version;
        }
    }
}

// Walks the whole template schema of a 3.60 and a 6.0 scene and collects the types without
// callbacks. A type that gains or loses its registration changes this list, which the set keeps
// sorted and free of duplicates.
TEST(Registry, KnowsEveryTypeThatHasAnObject) {
    std::set<std::string> unknown;
    for (const int major : {3, 6}) {
        TestScene scene(major, major == 3 ? 60 : 0);
        for (const CdotQELTemplate* definition : *scene.Parser()->GetTemplateSchema()) {
            if (!scene.GetCallbacks(definition->TypeName())) unknown.emplace(definition->TypeName());
        }
    }
    EXPECT_THAT(unknown, ElementsAre("DY_FrameBasePoseMatrix", "DY_ImageClip", "DY_PatchSurface", "DY_VertexWeight",
                                     "Frame", "FrameTransformMatrix"));
}

// The blob sits inside DY_Null in the text. With that type unregistered no primitive is made, yet
// its children are still read, and the blob ends up on the model.
TEST(Registry, TheChildrenOfAnUnregisteredTypeBelongToWhatEnclosesIt) {
    TestScene scene(6, 0, "DY_Model MDL-m { DY_Null { QEL_UserDataBlob b { 0 } } }");
    EXPECT_EQ(scene.UnregisterCallback("DY_Null"), kOk);
    EXPECT_EQ(scene.UnregisterCallback("DY_Null"), kNotFound);

    ASSERT_EQ(scene.Read(), kOk);
    EXPECT_EQ(scene.Model("m").Primitive(), nullptr);
    EXPECT_EQ(scene.Model("m").GetUserDataBlobCount(), 1);
}

/// A scene with two records, whose callbacks note their calls. The one that is named by `m_failing` fails.
class LoadSequence : public testing::Test {
protected:
    // DY_Null is registered twice, and the later callbacks replace the earlier ones: its calls are
    // noted as "null", and there is one "first" step for it rather than two.
    LoadSequence() {
        m_scene.ClearCallbacks();
        m_scene.RegisterCallback("Frame", Recording(m_frameWord));
        m_scene.RegisterCallback("DY_Null", Recording(m_frameWord));
        m_scene.RegisterCallback("DY_Null", Recording(m_nullWord));
    }

    // Joins the word behind `userData` with the step, so "null" and "b" become "null b". The call
    // is recorded before it is refused, which leaves the failing step last in `m_calls`.
    int Note(TextView step, const SLLoadContext& context) {
        m_calls.push_back(Join(*static_cast<std::string*>(context.userData), " ", step));
        return m_calls.back() == m_failing ? kRefused : kOk;
    }

    // The callbacks keep `this` and the address of `word`, so both must outlive each load that
    // uses them.
    SLTemplateCallbacks Recording(std::string& word) {
        return {
            .PreLoadCallback = [this](SLLoadContext& context) { return Note("first", context); },
            .ReadCallback = [this](CdotQELTemplate& source, SLLoadContext& context) -> CSLTemplate* {
                // The result of this note is dropped, so naming a read step in `m_failing` would
                // not stop the load.
                Note(Join(source.InstanceName(), " in ", context.parent ? context.parent->GetName() : "top"), context);
                return context.AddUnconnected(context.Make<CSLNull>(source));
            },
            .PostChildrenCallback = [this](CSLTemplate& object,
                                           SLLoadContext& context) { return Note(object.GetName(), context); },
            .PostLibraryCallback = [this](SLLoadContext& context) { return Note("libraries", context); },
            .PostLoadCallback = [this](SLLoadContext& context) { return Note("last", context); },
            .userData = &word,
        };
    }

    TestScene m_scene{6, 0, "Frame a { DY_Null b { } DY_Null c { } } DY_Null d { }"};
    std::string m_frameWord = "frame";
    std::string m_nullWord = "null";
    std::string m_failing;
    std::vector<std::string> m_calls;
};

// The steps around the records run by type name, DY_Null before Frame, although Frame was
// registered first. Records follow the text: a frame is read, then its children, and its own
// closing step comes after theirs.
TEST_F(LoadSequence, RunsTheStepsInOrderAndTheRecordsByName) {
    ASSERT_EQ(m_scene.Read(), kOk);
    EXPECT_THAT(m_calls, ElementsAre("null first", "frame first", "frame a in top", "null b in a", "null b",
                                     "null c in a", "null c", "frame a", "null d in top", "null d", "null libraries",
                                     "frame libraries", "null last", "frame last"));
}

TEST_F(LoadSequence, StopsAtTheFirstFailureAndCanRunAgain) {
    // The second case is traced twice through ReadTemplateRecursively because b lies inside a, and
    // each level reports the failure on its way out.
    const std::pair<const char*, const char*> cases[] = {
        {"null first", "PreLoadCallback\nERROR : CSLScene::ExecutePreLoadCallbacks"},
        {"null b",
         "PostChildrenCallback\nERROR : CSLScene::ReadTemplateRecursively\nERROR : CSLScene::ReadTemplateRecursively"},
        {"null libraries", "PostLibraryCallback\nERROR : CSLScene::ExecutePostLibraryCallbacks"},
        {"null last", "PostLoadCallback\nERROR : CSLScene::ExecutePostLoadCallbacks"},
    };
    test::TraceCapture trace;
    for (const auto& [failing, traced] : cases) {
        m_failing = failing;
        EXPECT_EQ(m_scene.Read(), kRefused) << failing;
        // `m_calls` grows over all the loads, so just its end is compared. It shows that nothing
        // ran after the refusal.
        EXPECT_EQ(m_calls.back(), failing);
        EXPECT_EQ(trace.Take(), Join("ERROR : ", traced, "\nERROR : CSLScene::PopulateScene\n"));
    }
    // An empty text matches no note, since each one holds at least the space between word and
    // step.
    m_failing.clear();
    EXPECT_EQ(m_scene.Read(), kOk);
}

}  // namespace
}  // namespace lanthorn
