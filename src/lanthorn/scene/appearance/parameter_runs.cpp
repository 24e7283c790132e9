/*
 * Inserts and deletes blocks of neighbouring parameters, on which the objects of a `ParameterRuns`
 * stand.
 */
#include "lanthorn/scene/appearance/parameter_runs.h"

#include <unordered_set>

namespace lanthorn {

int InsertParameterRun(CdotQELParams& params, int index, int width) {
    const int first = params.Item(index) ? index : params.GetCount();
    // Every insertion goes before `first` and pushes the earlier ones back, which is harmless as
    // all are alike.
    for (int i = 0; i < width; ++i) params.Add("", TinyVariant(EVariantType::kString), first);
    return first;
}

void DeleteParameterRuns(CdotQELParams& params, std::span<const CdotQELParam* const> starts, int width) {
    const std::unordered_set<const CdotQELParam*> runStarts(starts.begin(), starts.end());
    // Collected before anything is deleted, as deletion shifts indices: with width 3, a start at 4
    // dooms 4, 5 and 6.
    std::unordered_set<const CdotQELParam*> doomed;
    for (int index = 0; index < params.GetCount(); ++index) {
        if (!runStarts.contains(params.Item(index))) continue;
        for (int i = 0; i < width; ++i) doomed.insert(params.Item(index + i));
    }
    params.DeleteIf([&](const CdotQELParam& param) { return doomed.contains(&param); });
}

}  // namespace lanthorn
