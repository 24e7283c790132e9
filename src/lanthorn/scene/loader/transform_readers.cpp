/*
 * Reads transforms, base poses, limits and the parts of a polymatricks stack, and connects them to
 * the load's current model. Legacy transforms are sorted by the prefix of their name, while the
 * newer ones have a type name for each role. A stack needs the model's transform, and a step needs
 * the stack, so each must be read after what holds it.
 */
#include "lanthorn/scene/kinematics/qel_limit.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/loader/readers.h"
#include "lanthorn/scene/loader/template_callbacks.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_base_pose.h"
#include "lanthorn/scene/transform/qel_polymatricks.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {
namespace {

// One legacy type name covers both roles, so the prefix alone picks the slot. An object with
// neither prefix is still made, but goes into no model's slot.
CSLTemplate* ReadLegacyTransform(CdotQELTemplate& source, SLLoadContext& context) {
    const TextView name = source.InstanceName();
    if (name.starts_with(CSLTransform::kTransformPrefix)) {
        return ReadIntoModel<CSLTransform, &CSLModel::ConnectTransform>(source, context);
    }
    if (name.starts_with(CSLTransform::kBasePosePrefix)) {
        return ReadIntoModel<CSLTransform, &CSLModel::ConnectBasePose>(source, context);
    }
    return context.AddUnconnected(context.Make<CSLTransform>(source));
}

/// Most models of a large scene are placed once and never asked for their transform, which is then made when it is
/// first asked for.
CSLTemplate* ReadQELTransform(CdotQELTemplate& source, SLLoadContext& context) {
    // Unless the object would be the parent of the template's children, or be handed to what runs after them.
    const bool isHandedOn =
        source.GetChildren().GetCount() > 0 || (context.callbacks && context.callbacks->PostChildrenCallback);
    // The order of the tests matters: OweQELTransformOf names the template and marks the transform
    // as owed when it succeeds, so it must not run for an object that is handed on. Null is a fit
    // result here, because no child needs a parent object.
    if (!isHandedOn && context.model->OweQELTransformOf(source)) return nullptr;
    return ReadIntoModel<CSLQELTransform, &CSLModel::ConnectQELTransform>(source, context);
}

CSLTemplate* ReadLimit(CdotQELTemplate& source, SLLoadContext& context) {
    if (!context.parent) return nullptr;
    // The limit goes to the current model's transform, not to the parent object, which is only
    // tested for being there. Asking for the transform makes one that is owed.
    return context.Attach(context.Make<CSLQELLimit>(source), context.model->QELTransform(),
                          &CSLQELTransform::ConnectLimit);
}

CSLTemplate* ReadStack(CdotQELTemplate& source, SLLoadContext& context) {
    CSLQELTransform* transform = context.model->QELTransform();
    return transform ? transform->SetPolymatricks(context.Make<CSLQELPolymatricks>(source)) : nullptr;
}

// One body serves the six kinds of step, as kConnect is the stack's member function for that kind.
// Without a transform or a stack the step is not even constructed, and null is returned.
template <typename Step, auto kConnect>
CSLTemplate* ReadStep(CdotQELTemplate& source, SLLoadContext& context) {
    const CSLQELTransform* transform = context.model->QELTransform();
    CSLQELPolymatricks* stack = transform ? transform->GetPolymatricks() : nullptr;
    return stack ? (stack->*kConnect)(context.Make<Step>(source)) : nullptr;
}

// A version 5.0 file gets the first four rows only; the stack and its steps need 6.0.
constexpr TemplateReaderRow kReaders[] = {
    {"DY_Transform", ESince::k30, ReadLegacyTransform},
    {"QEL_Transform", ESince::k50, ReadQELTransform},
    {"QEL_BasePose", ESince::k50, ReadIntoModel<CSLQELBasePose, &CSLModel::ConnectQELBasePose>},
    {"QEL_Limit", ESince::k50, ReadLimit},
    {"QEL_Polymatricks", ESince::k60, ReadStack},
    {"QEL_Translate", ESince::k60, ReadStep<CSLQELTranslate, &CSLQELPolymatricks::ConnectTranslate>},
    {"QEL_Rotate", ESince::k60, ReadStep<CSLQELRotate, &CSLQELPolymatricks::ConnectRotate>},
    {"QEL_Scale", ESince::k60, ReadStep<CSLQELScale, &CSLQELPolymatricks::ConnectScale>},
    {"QEL_Shear", ESince::k60, ReadStep<CSLQELShear, &CSLQELPolymatricks::ConnectShear>},
    {"QEL_Lookat", ESince::k60, ReadStep<CSLQELLookat, &CSLQELPolymatricks::ConnectLookat>},
    {"QEL_Matrix", ESince::k60, ReadStep<CSLQELMatrix, &CSLQELPolymatricks::ConnectMatrix>},
};

}  // namespace

TemplateReaders TransformReaders() {
    return kReaders;
}

}  // namespace lanthorn
