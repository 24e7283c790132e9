// COLLADA documents to and from template trees.
#include "collada_inputs.h"
#include "harness.h"
#include "lanthorn/base/text_view.h"
#include "parser_work.h"

namespace lanthorn::bench {
namespace {

// The lambdas delay the making of the documents until a case is prepared, so adding the cases
// writes no files.
[[maybe_unused]] const bool kAdded = [] {
    AddCase(
        "COLLADA/read", [] { return Reading(BigGridDocument()); }, EPeakMemory::kMeasure);
    AddCase("COLLADA/write", [] { return Writing(BigGridDocument(), "written.dae"); });
    // Ten times the nodes show whether the reading time grows in step.
    for (const int count : {2'000, 20'000}) {
        AddCase(Join("COLLADA/read nodes/", std::to_string(count)), [=] { return Reading(ManyNodesDocument(count)); });
    }
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
