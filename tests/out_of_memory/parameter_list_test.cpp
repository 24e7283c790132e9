// Lists of parameters that were made together, changed while memory runs out at each allocation in turn.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failing_allocator.h"
#include "lanthorn/fileio/templates/param.h"

namespace lanthorn::test {
namespace {

// The names have one letter each, so the order of a whole list can be read from one string such as
// "abcd".
std::string Names(const CdotQELParams& params) {
    std::string names;
    for (const CdotQELParam* param : params) names += param->Name().View();
    return names;
}

// The addresses, not the names, so that a list whose members were replaced by equal ones does not
// count as unchanged.
std::vector<const CdotQELParam*> Members(const CdotQELParams& params) {
    return {params.begin(), params.end()};
}

/// What each member's value and place say of it, which must agree with its name of one letter.
void ExpectMembersTrue(const CdotQELParams& params, const std::string& what) {
    const std::string names = Names(params);
    for (int index = 0; index < params.GetCount(); ++index) {
        const CdotQELParam* param = params.Item(index);
        EXPECT_EQ(params.IndexOf(param), index) << what;
        // find gives the first match, so where names repeat, as in "abcdabcdef", the "a" at index
        // 4 must be found at 0.
        EXPECT_EQ(params.FindIndex(param->Name().View()), static_cast<int>(names.find(param->Name().View()))) << what;
        // The value is the code of the letter, so a value that ends up with another member shows
        // at once.
        EXPECT_EQ(params.Value(index).AsInt(), param->Name().View()[0]) << what;
    }
    // One past the end and -1 must give null instead of reaching outside the list.
    EXPECT_EQ(params.Item(params.GetCount()), nullptr) << what;
    EXPECT_EQ(params.Item(-1), nullptr) << what;
    EXPECT_EQ(params.FindIndex("q"), -1) << what;
}

TEST(ParameterLists, MadeAsOneBlockChangeInEveryWayOrNotAtAllWhenMemoryRunsOut) {
    CdotQELParams definition;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) definition.Add(name, TinyVariant::Int(0));
    // The definition holds 0 for every name, so values copied from it instead of being made by
    // this function would be noticed.
    const auto byName = [](const CdotQELParam& named) { return TinyVariant::Int(named.Name().View()[0]); };
    struct Change {
        const char* what;
        std::function<void(CdotQELParams&)> make;
        const char* expected;
    };
    // Each change starts from "abcd", and the text is what it must leave. Positions count after
    // the member has been taken out: Move(0, 2) on "abcd" takes "a" from "bcd" and puts it at
    // index 2, which gives "bcad".
    const Change changes[] = {
        {"insert", [](CdotQELParams& p) { p.Add("x", TinyVariant::Int('x'), 1); }, "axbcd"},
        {"append", [](CdotQELParams& p) { p.Add("x", TinyVariant::Int('x')); }, "abcdx"},
        {"append its own", [](CdotQELParams& p) { p.Add(std::make_unique<CdotQELParam>("x", TinyVariant::Int('x'))); },
         "abcdx"},
        {"append a block", [&](CdotQELParams& p) { p.AddNamedAs(definition, 6, byName); }, "abcdabcdef"},
        {"remove", [](CdotQELParams& p) { EXPECT_EQ(p.Remove(2)->Name().View(), "c"); }, "abd"},
        {"remove the last", [](CdotQELParams& p) { EXPECT_EQ(p.Remove(3)->Name().View(), "d"); }, "abc"},
        {"move forth", [](CdotQELParams& p) { p.Move(0, 2); }, "bcad"},
        {"move back", [](CdotQELParams& p) { p.Move(3, 1); }, "adbc"},
        {"move nowhere", [](CdotQELParams& p) { p.Move(1, 1); }, "abcd"},
        {"delete some",
         [](CdotQELParams& p) { p.DeleteIf([](const CdotQELParam& q) { return q.IsNamed("b") || q.IsNamed("d"); }); },
         "ac"},
        {"delete none", [](CdotQELParams& p) { p.DeleteIf([](const CdotQELParam&) { return false; }); }, "abcd"},
        {"delete all", [](CdotQELParams& p) { p.DeleteIf([](const CdotQELParam&) { return true; }); }, ""},
        {"clear", [](CdotQELParams& p) { p.Clear(); }, ""},
        {"reserve", [](CdotQELParams& p) { p.Reserve(6); }, "abcd"},
        {"move the list", [](CdotQELParams& p) { p = CdotQELParams(std::move(p)); }, "abcd"},
    };
    for (const Change& change : changes) {
        CdotQELParams params;
        // Takes only the first four of the six names.
        params.AddNamedAs(definition, 4, byName);
        ASSERT_EQ(Names(params), "abcd");
        ExpectMembersTrue(params, "as made");
        const std::vector<const CdotQELParam*> before = Members(params);

        bool failed = true;
        // The list is not made again between the rounds, so each failed round must leave it whole
        // for the next. A change that needs two allocations fails at 0 and 1 and succeeds at 2;
        // one that needs none is done in the first round.
        for (long failing = 0; failed; ++failing) {
            const AllocationFailure failure(failing);
            try {
                change.make(params);
                failed = false;
            } catch (const std::bad_alloc&) {
                // Members allocates while the failure is still in force, which works because the
                // chosen allocation has already failed and the countdown is below zero.
                EXPECT_EQ(Members(params), before) << change.what << " at allocation " << failing;
            }
            // A std::bad_alloc from elsewhere would come back in every round, and the loop would
            // never end.
            if (failed && !failure.HasFailed()) FAIL() << change.what << " failed without running out of memory";
        }
        EXPECT_EQ(Names(params), change.expected) << change.what;
        ExpectMembersTrue(params, change.what);

        // A list that has changed once changes again as any other.
        params.Add("z", TinyVariant::Int('z'));
        // One side has to be a std::string, as two character pointers cannot be added.
        EXPECT_EQ(Names(params), change.expected + std::string("z")) << change.what;
        ExpectMembersTrue(params, change.what);
    }
}

TEST(ParameterLists, MadeAsOneBlockEmptyAndEndWithoutAnAllocation) {
    CdotQELParams definition;
    for (const char* name : {"a", "b", "c"})
        definition.Add(name, TinyVariant::String("a text too long to be held in place"));
    // The first round destroys a full list; the second empties it and then destroys what is left.
    for (const bool isCleared : {false, true}) {
        auto params = CdotQELParams::Create();
        params->AddNamedAs(definition, 3, [](const CdotQELParam& named) { return named.GetValue(); });
        const AllocationFailure failure(0);
        if (isCleared) {
            params->Clear();
            EXPECT_EQ(params->GetCount(), 0);
            EXPECT_EQ(params->begin(), params->end());
        }
        // Done by hand, because at the end of the scope the failure, declared later, would go
        // first, and the list would be destroyed with nothing set to fail.
        params.reset();
        // Asks the flag rather than waiting for an exception, so a failure that was swallowed on
        // the way counts too.
        EXPECT_FALSE(failure.HasFailed()) << (isCleared ? "cleared" : "destroyed");
    }
}

}  // namespace
}  // namespace lanthorn::test
