// A skin gives positions in world space, so the node that instances it must not move them again.
#pragma once

#include "lanthorn/base/matrix4x4.h"

namespace lanthorn {

class CSLCOLLADAScene;
class CSLModel;

/// The matrix of the model's base pose; its global matrix when it has none.
CDYBCMatrix4x4 BindPoseOf(const CSLModel& model);

/// Sets the matrix of the model's base pose. One that has to be made for this is not written.
void SetBindPose(CSLModel& model, const CDYBCMatrix4x4& matrix);

/// Gives each skinned model whose skin was not loaded the identity as its global matrix. Below still ancestors, its
/// transform is made to undo theirs. Below animated ones it moves to the top level, and leaves its children and its
/// transform to a model named after it with "_PlaceHolder".
void PlaceSkinnedModels(CSLCOLLADAScene& scene);

}  // namespace lanthorn
