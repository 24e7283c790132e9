/*
 * Resolves animation paths on geometry, trying the model's clusters before the base.
 */
#include "lanthorn/scene/geometry/geometry_base.h"

#include "lanthorn/scene/geometry/cluster.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

CSLAnimatableType* GeometryBase::ParameterFromName(TextView path) {
    if (!path.Contains(".")) return nullptr;
    if (const std::optional<PathStep> step = SplitClusterPath(path); step && ParentModel()) {
        for (CSLCluster* cluster : ParentModel()->GetClusterList()) {
            if (cluster->GetName() != step->head) continue;
            // A cluster without the parameter does not end the search: a later one of the same
            // name may have it, and the base comes last.
            if (CSLAnimatableType* parameter = cluster->ParameterFromName(step->rest)) return parameter;
        }
    }
    return CSLTemplate::ParameterFromName(path);
}

std::optional<PathStep> GeometryBase::SplitClusterPath(TextView path) {
    const std::optional<PathStep> step = SplitPath(path);
    // For "cls.tip.x" the result has the head "tip" and the rest "x".
    return step && step->head == "cls" ? SplitPath(step->rest) : std::nullopt;
}

}  // namespace lanthorn
