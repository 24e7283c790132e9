/*
 * Places skinned models so that their nodes do not move the skin a second time. PlaceSkinnedModels
 * first notes the bind pose of each model concerned, while the transforms still say where it
 * stands, and then changes them. What the ancestors are like decides the way: a fixed inverse in
 * the model's own transform, or a move to the top level. BindPoseOf and SetBindPose give access to
 * the pose that is kept on the model.
 */
#include "lanthorn/collada/controllers/skin_placement.h"

#include <algorithm>
#include <cmath>

#include "lanthorn/collada/controllers/collada_envelope.h"
#include "lanthorn/collada/controllers/controller_table.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {
namespace {

constexpr const char* kIdentityStepName = "worldspaceidentity";

/// Beyond what writing a number with six decimals and reading it back can do.
bool Differ(const CDYBCMatrix4x4& a, const CDYBCMatrix4x4& b) {
    constexpr float kTolerance = 1e-4f;
    for (int cell = 0; cell < 16; ++cell) {
        // The tolerance grows with the cell: about 0.0001 near 0, and 0.0101 for a cell of 100.
        // The comparison is negated so that a NaN counts as a difference.
        if (!(std::fabs(a.Get(cell) - b.Get(cell)) <= kTolerance * (1 + std::fabs(a.Get(cell))))) return true;
    }
    return false;
}

PointerRange<TransformStep> StepsOf(const CSLQELTransform& transform) {
    return transform.GetPolymatricks() ? transform.GetPolymatricks()->GetTransformList()
                                       : PointerRange<TransformStep>();
}

// Climbs from the model to the root and puts each parent's matrix on the left of the product.
// Local matrices are computed anew, so edited values count. Null gives the identity.
CDYBCMatrix4x4 GlobalMatrixOf(const CSLModel* model) {
    CDYBCMatrix4x4 global;
    for (; model; model = model->Parent()) {
        CSLQELTransform* transform = model->QELTransform();
        if (!transform) continue;
        transform->ComputeLocalMatrix();
        global = transform->GetMatrix() * global;
    }
    return global;
}

/// Whether no fixed matrix is known that undoes it. Other writers put the numbers of a skew in another order than
/// the toolkit reads them, so its matrix is not to be trusted.
bool CannotBeUndone(const CSLQELTransform& transform) {
    // Curves can sit in three places: on the transform, on its stack and on single steps of the
    // stack.
    const CSLQELPolymatricks* stack = transform.GetPolymatricks();
    return transform.GetFCurveCount() > 0 || (stack && stack->GetFCurveCount() > 0) ||
           std::ranges::any_of(StepsOf(transform), [](const TransformStep* step) {
               return step->GetFCurveCount() > 0 || step->Type() == ETemplateType::kQELShear;
           });
}

// True for a transform that may hold more than plain scale, rotation and translation can undo: one
// with a stack, or with a scaling orientation that is not near 0.
bool NeedsMatrix(const CSLQELTransform& transform) {
    const auto isTurned = [](const CDYBCVector3D& angles) {
        return std::max({std::fabs(angles.x), std::fabs(angles.y), std::fabs(angles.z)}) >= 1e-5f;
    };
    return transform.GetPolymatricks() || isTurned(transform.GetScalingOrientation()) ||
           isTurned(transform.GetNeutralPoseScalingOrientation());
}

// The model's own transform is not asked, since it gets replaced in either case.
bool AnyAncestor(const CSLModel& model, bool (*holds)(const CSLQELTransform&)) {
    for (const CSLModel* above = model.Parent(); above; above = above->Parent()) {
        if (above->QELTransform() && holds(*above->QELTransform())) return true;
    }
    return false;
}

void MoveToTopLevel(CSLCOLLADAModel& skinned) {
    auto& placeholder = dynamic_cast<CSLCOLLADAModel&>(*skinned.Parent()->AddModel());
    placeholder.SetName(Join(skinned.GetName(), "_PlaceHolder"));
    placeholder.QELTransform()->SetIdentity();
    // A copy, because Reparent changes the list that would be walked.
    const std::vector<CSLModel*> children(skinned.GetChildrenList().begin(), skinned.GetChildrenList().end());
    for (CSLModel* child : children) child->Reparent(&placeholder);
    skinned.Reparent(skinned.Scene()->Root());
    // Comes last: the placeholder, which stands under the old parent, takes over the old transform
    // with its curves, so the children stay where they were. The model gets the identity that was
    // set above.
    skinned.ExchangeTransforms(placeholder);
}

void UndoAncestors(CSLModel& skinned) {
    CSLQELTransform& transform = *skinned.QELTransform();
    CDYBCMatrix4x4 inverse;
    GlobalMatrixOf(skinned.Parent()).GetInverse(inverse);

    // The model's own placement is dropped here, so its bind pose must have been noted before.
    transform.ClearFCurves();
    transform.SetIdentity();
    // Adding zero keeps a value from being written as "-0.000000".
    transform.SetScale(inverse.GetScale());
    // The matrix gives radians, and the transform holds degrees.
    transform.SetRotation(inverse.GetRotation() * kRadiansToDegrees + CDYBCVector3D());
    transform.SetTranslation(inverse.GetTranslation() + CDYBCVector3D());
    transform.ComputeGlobalMatrix();

    // The values cannot express a shear or a mirror, and are not written at all beside a stack.
    CSLQELPolymatricks* stack = transform.GetPolymatricks();
    // Plain values are enough only if no stack exists, no ancestor needs a matrix, and the matrix
    // that they make agrees with the inverse.
    if (!stack && !AnyAncestor(skinned, NeedsMatrix) && !Differ(inverse, transform.GetMatrix())) return;
    if (!stack) stack = transform.AddPolymatricks();
    // Steps or curves left in the stack would act on top of the inverse.
    stack->ClearTransforms();
    stack->ClearFCurves();
    CSLQELMatrix* step = stack->AddMatrix();
    step->SetName(kIdentityStepName);
    // Transposes `inverse` in place, so it cannot be used as the inverse after this.
    step->SetMatrix(inverse.Transpose());
}

CSLQELBasePose& FindOrMakeBasePose(CSLModel& model) {
    if (model.GetQELBasePose()) return *model.GetQELBasePose();
    auto storage = CCOLLADATemplate::CreateFromSchema("QEL_BasePose", model.Scene()->Parser());
    auto pose = std::make_unique<CSLQELBasePose>(model.Scene(), &model, storage.get());
    pose->AdoptTemplate(std::move(storage));
    return *model.ConnectQELBasePose(std::move(pose));
}

}  // namespace

CDYBCMatrix4x4 BindPoseOf(const CSLModel& model) {
    return model.GetQELBasePose() ? model.GetQELBasePose()->GetMatrix() : GlobalMatrixOf(&model);
}

void SetBindPose(CSLModel& model, const CDYBCMatrix4x4& matrix) {
    CSLQELBasePose& pose = FindOrMakeBasePose(model);
    // Taken before SetMatrix overwrites them, to be put back if the new values turn out to say the
    // same.
    const CDYBCVector3D scale = pose.GetScale(), rotation = pose.GetRotation(), translation = pose.GetTranslation();
    pose.ComputeMatrix();
    const CDYBCMatrix4x4 before = pose.GetMatrix();
    pose.SetMatrix(matrix);

    // Values that say the same stay, or their last digits would change with every load.
    CDYBCMatrix4x4 after;
    // Rebuilt from the values that SetMatrix derived, so that old and new values are compared in
    // the same form.
    after.SetTransforms(pose.GetScale(), pose.GetRotation() * kDegreesToRadians, pose.GetTranslation());
    if (Differ(before, after)) return;
    pose.SetScale(scale);
    pose.SetRotation(rotation);
    pose.SetTranslation(translation);
}

void PlaceSkinnedModels(CSLCOLLADAScene& scene) {
    if (!scene.EnvelopeList() || !scene.Root()) return;
    std::vector<CSLCOLLADAModel*> models;
    // Two passes, because placing a model changes the global matrix of the models below it. If
    // skinned models are nested, a pose noted after the outer one was placed would be wrong.
    for (CSLModel* model : scene.Root()->Descendants()) {
        const MeshControllers* chain = scene.Controllers().Find(model);
        auto* node = dynamic_cast<CSLCOLLADAModel*>(model);
        if (!node || !IsSkinned(*node) || !node->QELTransform() || (chain && chain->isSkinLoaded)) continue;
        // Where it stands now is about to be forgotten.
        if (!node->GetQELBasePose()) SetBindPose(*node, GlobalMatrixOf(node));
        models.push_back(node);
    }
    for (CSLCOLLADAModel* model : models) {
        AnyAncestor(*model, CannotBeUndone) ? MoveToTopLevel(*model) : UndoAncestors(*model);
    }
}

}  // namespace lanthorn
