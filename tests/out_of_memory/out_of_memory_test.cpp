// Memory that runs out at any one allocation of opening, reading or writing a scene.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "failing_allocator.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/geometry/collada_mesh.h"
#include "lanthorn/fileio/templates/param.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_transform.h"
#include "support/files.h"
#include "support/scenes.h"

namespace lanthorn::test {
namespace {

// The tests find the model "lamp" in both documents by name. This one also carries a curve, a
// custom property set and a child model, so that an allocation can fail in each of those too.
constexpr char kDotQEL[] = R"(qel 0600txt 0032

DY_FileInfo { "", "", "Mon Jan  3 10:00:00 2000", "", }
DY_Scene world { "FRAMES", 1, 30, 30, }
DY_MaterialLibrary { 1,
    QEL_Material brass { 0, }
}
DY_Model MDL-lamp {
    QEL_Transform { 1,2,3, 0,90,0, "XYZ", 1,1,1, 0,
        0,0,0, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1, 0,0,0, }
    QEL_Mesh MSH-lamp {
        QEL_Shape { "ORDERED", QEL_SubComponentAttributeList position { "POSITION", "FLOAT3", 3,
            0,0,0, 1,0,0, 0,1,0, } }
        QEL_VertexList { 1, "position", 3, 0, 1, 2, }
        QEL_TriangleList { 0, "brass", 1, 0, 1, 2, }
    }
    QEL_Mixer { 0, 1, 0, 0, 0, 0,
        QEL_Action swing { 1, 30, 0,
            DY_FCurve { "1", "lamp.kine.local.rotz", "LINEAR", 1, 1, 2, 1, 0, 30, 45, }
        }
    }
    QEL_CustomPSet extras { "NODE", "", 1, "size", "Integer", 3, }
    DY_Model MDL-shade { }
}
)";

// An XML declaration must be the very first thing in a document, so the text starts right after
// the opening parenthesis. Two tests below search for the start tag of the triangles and its
// material attribute as they are spelled here; if the spelling changes, find gives npos and the
// edit throws std::out_of_range.
constexpr char kCOLLADA[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><created>2000-01-01T00:00:00Z</created><modified>2000-01-01T00:00:00Z</modified></asset>
<library_effects><effect id="brass-effect"><profile_COMMON><technique sid="common"><phong>
  <diffuse><color>0.8 0.6 0.2 1</color></diffuse></phong></technique></profile_COMMON></effect></library_effects>
<library_materials><material id="brass"><instance_effect url="#brass-effect"/></material></library_materials>
<library_geometries><geometry id="triangle"><mesh>
  <source id="position"><float_array id="position-array" count="9">0 0 0 1 0 0 0 1 0</float_array>
    <technique_common><accessor source="#position-array" count="3" stride="3">
      <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
    </accessor></technique_common></source>
  <vertices id="vertices"><input semantic="POSITION" source="#position"/></vertices>
  <triangles material="surface" count="1"><input semantic="VERTEX" source="#vertices" offset="0"/><p>0 1 2</p></triangles>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="world">
  <node id="lamp" name="lamp"><translate sid="translate">1 2 3</translate><rotate sid="rotateY">0 1 0 90</rotate>
    <instance_geometry url="#triangle"><bind_material><technique_common>
      <instance_material symbol="surface" target="#brass"/></technique_common></bind_material></instance_geometry>
    <node id="shade" name="shade"/>
  </node>
</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#world"/></scene>
</COLLADA>
)";

// One format to run the whole test with. The scene comes from a function because every attempt
// needs a new one, and because the two formats use different classes behind the same base.
struct Fixture {
    const char* name;
    const char* text;
    const char* extension;
    std::function<std::unique_ptr<CSLScene>()> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Fixture& fixture, std::ostream* out) {
    *out << fixture.name;
}

const Fixture kFixtures[] = {
    {"dotQEL text", kDotQEL, ".qel", [] { return std::make_unique<CSLScene>(); }},
    {"COLLADA", kCOLLADA, ".dae", [] { return std::make_unique<CSLCOLLADAScene>(); }},
};

/// A written file without the times at which it was written.
std::string Timeless(const std::string& written) {
    // The first alternative takes a COLLADA time from its start tag up to the "</" of its end tag;
    // the second takes a date such as "Mon Jan  3 10:00:00 2000", whose day is padded with a blank
    // when it has one digit. Without this, two files written in different seconds would differ.
    static const std::regex kTimes(R"(<(created|modified)>[^<]*</|\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})");
    return std::regex_replace(written, kTimes, "");
}

/// What one attempt at the three operations did. An operation after a failed one is not attempted.
struct Attempt {
    // The three statuses start at -1 for "not attempted", which must differ from kOk for Failed()
    // to work.
    int open = -1;
    int read = -1;
    int write = -1;
    bool reported = false;
    bool parserLeft = false;
    bool rootLeft = false;

    // An operation that was never reached counts as failed: when Read fails, write is still -1.
    bool Failed() const { return open != kOk || read != kOk || write != kOk; }
};

class OutOfMemory : public testing::TestWithParam<Fixture> {
protected:
    // Runs anew for each format, so each gets a folder, an input file and a trace log of its own.
    OutOfMemory() : m_input(m_folder.Write(Join("input", GetParam().extension), GetParam().text)) {
        // Each failure is traced.
        DYTraceSetLogFile(m_folder.Path("trace.log"));
    }
    // The body of a destructor runs before the members are destroyed, so tracing lets go of the
    // log file while m_folder still exists.
    ~OutOfMemory() override { DYTraceResetLogFile(); }

    /// The scene reports to this attempt; the reporting allocates nothing of its own.
    std::unique_ptr<CSLScene> MakeScene(Attempt& attempt) const {
        // Call this before an AllocationFailure is made, so that building the scene and setting
        // its callbacks is not part of what fails. The callbacks keep a reference to the attempt,
        // which must therefore outlive the scene; the callers declare it first.
        std::unique_ptr<CSLScene> scene = GetParam().make();
        const auto note = [&attempt](const char* text) {
            // strcasestr ignores case and searches in place, so it needs no memory at a moment
            // when there may be none.
            if (strcasestr(text, "out of memory")) attempt.reported = true;
        };
        // A failure may be told through the parser's messages or through the message handler, so
        // both lead to the same flag.
        scene->SetParserMessageCallback([note](const char* text, EParserMessageLevel) { note(text); });
        scene->MessageHandler()->SetCallback(EMessageLevel::kFatalError,
                                             [note](CSLMessageHandler&, EMessageLevel, const char* text) {
                                                 note(text);
                                                 return true;
                                             });
        return scene;
    }

    /// Opens and reads the input and writes it to `output`, with memory that runs out at the allocation of that
    /// number. Returns the number of allocations.
    long Try(CSLScene& scene, Attempt& attempt, long failing, const std::string& output) const {
        // Lives until the function returns, so the failure covers the three operations and nothing
        // that the caller does before or after them.
        const AllocationFailure failure(failing);
        try {
            attempt.open = scene.Open(m_input);
            if (attempt.open == kOk) attempt.read = scene.Read();
            // Noted before Write and whatever the statuses are, since the test asks what a failed
            // Open or Read has left in the scene.
            attempt.parserLeft = scene.Parser() != nullptr;
            attempt.rootLeft = scene.Root() != nullptr;
            if (attempt.read == kOk) attempt.write = scene.Write(output);
        } catch (const std::bad_alloc&) {
            // The operations must turn a lack of memory into a status, so an exception that gets
            // here is a failure of the test. Once the chosen allocation has failed, the countdown
            // is below zero, and building this message can allocate again.
            ADD_FAILURE() << "std::bad_alloc escaped from the allocation " << failing;
        }
        return failure.Allocations();
    }

    /// Finishes the work of a failed attempt with all the memory it needs, and returns what it writes.
    std::string Finish(CSLScene& scene, const Attempt& attempt, const std::string& output) const {
        // A failed Open leaves read at -1, so this one condition covers a failure of either step
        // and starts again from Open. If only Write failed, the scene still holds what was read
        // and is just written again. The texts returned here cannot equal a written scene, so they
        // show up in the caller's comparison.
        if (attempt.read != kOk && scene.Open(m_input) != kOk) return "the second Open failed";
        if (attempt.read != kOk && scene.Read() != kOk) return "the second Read failed";
        if (scene.Write(output) != kOk) return "the second Write failed";
        return Timeless(ReadFile(output));
    }

    // Declared before m_input, whose initializer writes the file into this folder.
    ScratchFolder m_folder;
    std::string m_input;
};

TEST_P(OutOfMemory, EveryAllocationThatFailsGivesAStatusAndLeavesNothingHalfBuilt) {
    const std::string output = m_folder.Path(Join("output", GetParam().extension));
    Attempt clean;
    // A first run in which nothing fails tells how many allocations there are to fail, and its
    // output is what every later attempt is compared with.
    const long allocations = [&] {
        const std::unique_ptr<CSLScene> scene = MakeScene(clean);
        return Try(*scene, clean, AllocationFailure::kNone, output);
    }();
    ASSERT_FALSE(clean.Failed());
    const std::string expected = Timeless(ReadFile(output));
    // Two empty files would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());

    // Enough allocations to meet every step, and not so many that the sanitizers take minutes.
    constexpr long kMostAttempts = 2'500;
    // With 10,000 allocations the step is 4, and the numbers 0, 4, 8 and so on up to 9,996 make
    // 2,500 attempts. With fewer than 2,500 the division gives 0, and max turns it into 1, without
    // which the loop would not advance.
    const long step = std::max(1L, allocations / kMostAttempts);
    for (long failing = 0; failing < allocations; failing += step) {
        SCOPED_TRACE(testing::Message() << "the allocation " << failing << " of " << allocations << " fails");
        Attempt attempt;
        const std::unique_ptr<CSLScene> scene = MakeScene(attempt);
        Try(*scene, attempt, failing, output);
        if (!attempt.Failed()) {
            // What failed was allowed to fail, and made no difference.
            EXPECT_EQ(Timeless(ReadFile(output)), expected);
            continue;
        }
        // A status alone is not enough: the message about memory must have reached one of the
        // callbacks.
        EXPECT_TRUE(attempt.reported);
        EXPECT_TRUE(attempt.open == kOk || !attempt.parserLeft) << "a parser is left after a failed Open";
        // This also holds after a failed Open, which leaves read at -1. After a failed Write the
        // objects may stay, as Finish needs them.
        EXPECT_TRUE(attempt.read == kOk || !(attempt.parserLeft || attempt.rootLeft))
            << "templates or objects are left after a failed Read";
        // Uses the same scene, not a new one, to show that the failure left nothing behind that
        // spoils a second try.
        EXPECT_EQ(Finish(*scene, attempt, output), expected);
        // One broken step tends to fail at many numbers, so the first is enough to look at.
        if (HasFailure()) break;
    }
}

TEST(OutOfMemoryAfterReading, AColumnHeldOnceWithTheVertexIndicesTakesThemWithoutAnAllocation) {
    // Enough nodes that the normals, which repeat the vertex indices, take them only when they are first reached.
    constexpr int kNodes = 3 * 30'000;
    std::vector<std::int32_t> indices;
    std::string tuples;
    for (int node = 0; node < kNodes; ++node) {
        indices.push_back(node % 3);
        // Each node gives its index twice, once for the vertex and once for the normal, so the
        // text runs "0 0 1 1 2 2 " and repeats for 30,000 triangles.
        tuples += Join(std::to_string(indices.back()), " ", std::to_string(indices.back()), " ");
    }
    std::string document = kCOLLADA;
    const std::string faces = "<triangles material=\"surface\" count=\"1\">";
    // Replaces from the start tag up to the end tag, which stays. The new normals borrow the
    // positions as their source, since only the indices matter here.
    document.replace(document.find(faces), document.find("</triangles>") - document.find(faces),
                     Join("<triangles material=\"surface\" count=\"", std::to_string(kNodes / 3), "\">",
                          "<input semantic=\"VERTEX\" source=\"#vertices\" offset=\"0\"/>",
                          "<input semantic=\"NORMAL\" source=\"#position\" offset=\"1\"/><p>", tuples, "</p>"));
    ScratchFolder folder;
    CSLCOLLADAScene scene;
    ASSERT_EQ(scene.Open(folder.Write("input.dae", document)), kOk);
    ASSERT_EQ(scene.Read(), kOk);
    const auto* mesh = dynamic_cast<const CSLCOLLADAMesh*>(RequiredModel(scene, "lamp").Primitive());
    ASSERT_TRUE(mesh && mesh->GetQELTriangleListCount() == 1);
    const CSLQELTriangleList& triangles = *mesh->QELTriangleLists()[0];
    // The normals must be the only attribute, because they are read by index 0 below.
    ASSERT_EQ(triangles.GetAttributeCount(), 1);

    // The very first allocation would fail in here. The results leave the lambda as plain values,
    // so that the expectations run after the failure has ended and their own allocations do not
    // meet it.
    const auto [normalsHold, verticesHold, allocations] = [&] {
        const AllocationFailure failure(0);
        return std::tuple(std::ranges::equal(triangles.GetAttributeByIndex(0)->Records(), indices),
                          std::ranges::equal(triangles.GetVertexIndices().Records(), indices), failure.Allocations());
    }();
    EXPECT_TRUE(normalsHold);
    EXPECT_TRUE(verticesHold);
    EXPECT_EQ(allocations, 0);
}

/// Reads the document anew for each allocation of `ask` in turn, which fails that one, and then has `check` look at
/// what is there: a part that could not be made when first asked for must be made whole when asked again.
template <typename TScene, typename Ask, typename Check>
void FailEachAllocationOfTheFirstAsk(const std::string& input, Ask ask, Check check) {
    // The loop has no bound of its own: if `ask` needs three allocations, the numbers 0, 1 and 2
    // fail, and with 3 it gets through, is checked once more and ends the loop.
    for (long failing = 0;; ++failing) {
        SCOPED_TRACE(testing::Message() << "the allocation " << failing << " fails");
        // A new scene each time, because a part that was made once would not be made again and its
        // allocations would never be met.
        TScene scene;
        ASSERT_EQ(scene.Open(input), kOk);
        ASSERT_EQ(scene.Read(), kOk);
        const bool failed = [&] {
            // Ends with the lambda, so that `check` has all the memory it needs.
            const AllocationFailure failure(failing);
            try {
                ask(std::as_const(scene));
            } catch (const std::bad_alloc&) {
                return true;
            }
            // Reached only when `ask` threw nothing. If the chosen allocation failed all the same,
            // something swallowed the exception, and the caller could take an incomplete part for
            // a whole one.
            EXPECT_FALSE(failure.HasFailed()) << "a failed allocation was taken for success";
            return false;
        }();
        check(std::as_const(scene));
        // An assertion that fails inside `check` leaves only that lambda, so the failure has to be
        // looked for here to stop the loop.
        if (!failed || testing::Test::HasFailure()) break;
    }
}

const CSLCOLLADAMesh& RequiredMesh(const CSLCOLLADAScene& scene) {
    const auto* mesh = dynamic_cast<const CSLCOLLADAMesh*>(RequiredModel(scene, "lamp").Primitive());
    // Not a std::bad_alloc, so the loop above does not mistake a missing mesh for a lack of
    // memory.
    if (!mesh) throw std::logic_error("the lamp has no mesh");
    return *mesh;
}

TEST(OutOfMemoryAfterReading, FacesThatRunOutOfMemoryWhenFirstAskedForAreMadeWholeWhenAskedAgain) {
    // Without a material, the mesh owes its lists and the face element its columns until they are first asked for.
    constexpr TextView kMaterial = " material=\"surface\"";
    std::string document = kCOLLADA;
    // The first match is the attribute of the triangles; the instance_material further down names
    // its symbol in another attribute.
    document.erase(document.find(kMaterial), kMaterial.size());
    ScratchFolder folder;
    FailEachAllocationOfTheFirstAsk<CSLCOLLADAScene>(
        folder.Write("input.dae", document),
        [](const CSLCOLLADAScene& scene) { RequiredMesh(scene).GetQELTriangleListCount(); },
        [](const CSLCOLLADAScene& scene) {
            const CSLCOLLADAMesh& mesh = RequiredMesh(scene);
            ASSERT_EQ(mesh.GetQELTriangleListCount(), 1);
            const CSLQELTriangleList& triangles = *mesh.QELTriangleLists()[0];
            EXPECT_EQ(triangles.GetTriangleCount(), 1);
            EXPECT_TRUE(std::ranges::equal(triangles.GetVertexIndices().Records(), std::vector<std::int32_t>{0, 1, 2}));
        });
}

TEST(OutOfMemoryAfterReading, AVisibilityThatRunsOutOfMemoryWhenFirstAskedForIsMadeWhenAskedAgain) {
    // The lamp has no visibility of its own, so the load leaves it one to be made when first asked for.
    ScratchFolder folder;
    // The visibility is asked for only to have it made; the second function asks again, with
    // memory, and looks at the result.
    FailEachAllocationOfTheFirstAsk<CSLScene>(
        folder.Write("input.qel", kDotQEL), [](const CSLScene& scene) { RequiredModel(scene, "lamp").Visibility(); },
        [](const CSLScene& scene) {
            const CSLVisibility* visibility = RequiredModel(scene, "lamp").Visibility();
            ASSERT_NE(visibility, nullptr);
            EXPECT_TRUE(visibility->GetVisibility());
        });
}

TEST(OutOfMemoryAfterReading, ATransformThatRunsOutOfMemoryWhenFirstAskedForIsMadeWhenAskedAgain) {
    // Nothing of the load asks for the transform of a top-level model without curves, which it leaves to be made when
    // it is first asked for.
    const std::string input = Join(kDotQEL, R"(DY_Model MDL-post { QEL_Transform { 4,5,6, 0,0,0, "ZYX", 1,1,1, 0,
        0,0,0, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1, 0,0,0, 0,0,0, 1,1,1, 0,0,0, } }
)");
    ScratchFolder folder;
    FailEachAllocationOfTheFirstAsk<CSLScene>(
        folder.Write("input.qel", input), [](const CSLScene& scene) { RequiredModel(scene, "post").QELTransform(); },
        [](const CSLScene& scene) {
            const CSLQELTransform* transform = RequiredModel(scene, "post").QELTransform();
            ASSERT_NE(transform, nullptr);
            EXPECT_EQ(transform->GetTranslation(), CDYBCVector3D(4, 5, 6));
            // The position and this order both differ from those of the lamp, so a transform taken
            // from the wrong model would show.
            EXPECT_EQ(transform->GetRotationOrder(), ERotationOrder::kZYX);
            EXPECT_FALSE(transform->GetDYScaling());
        });
}

TEST(OutOfMemoryOfALink, AParameterThatCannotBeLinkedToLeavesTheLinkAsItWasUntilItCan) {
    // Something for the link to hold before it is assigned, so that a failed assignment has an old
    // value to keep.
    CdotQELParams earlier;
    earlier.AddBlock(1);
    CdotQELParam* const first = earlier.Item(0);
    // A block whose parameters were never linked to, and a parameter with storage of its own.
    CdotQELParams params;
    params.AddBlock(2);
    params.Add(std::make_unique<CdotQELParam>("own", TinyVariant::Int(0)));
    // Both pointers are taken before the loop starts. Removing the first target moves the other
    // from index 2 to index 1, so an index would no longer find it.
    for (CdotQELParam* const target : {params.Item(1), params.Item(2)}) {
        SCOPED_TRACE(testing::Message() << "linking to the parameter " << params.IndexOf(target));
        Link<CdotQELParam> link(first);
        long failing = 0;
        for (;; ++failing) {
            SCOPED_TRACE(testing::Message() << "the allocation " << failing << " fails");
            const AllocationFailure failure(failing);
            try {
                link = target;
            } catch (const std::bad_alloc&) {
                // The assignment must change nothing when it throws. The next round then tries the
                // same link again with a later allocation failing.
                EXPECT_EQ(link.Get(), first);
                continue;
            }
            ASSERT_FALSE(failure.HasFailed());
            break;
        }
        // If the first try succeeded, no failure was ever met and the check in the handler never
        // ran.
        EXPECT_GT(failing, 0) << "the link took no memory";
        ASSERT_EQ(link.Get(), target);

        // A parameter that is linked to already costs nothing to link to again.
        {
            // Counts without failing anything, so that an unexpected allocation shows up as a
            // number instead of an exception.
            const AllocationFailure counting(AllocationFailure::kNone);
            const Link<CdotQELParam> copy(link);
            Link<CdotQELParam> another;
            another = target;
            EXPECT_EQ(another.Get(), target);
            EXPECT_EQ(counting.Allocations(), 0);
        }
        // Remove hands over the parameter, and reset destroys it at once. The link must notice
        // this and give null rather than a dangling pointer.
        params.Remove(params.IndexOf(target)).reset();
        EXPECT_EQ(link.Get(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, OutOfMemory, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in such a
                             // name, so "dotQEL text" becomes "dotQELtext".
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace lanthorn::test
