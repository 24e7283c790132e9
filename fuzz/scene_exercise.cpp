/*
 * Takes a scene through loading, evaluation, synchronizing, writing and loading again. A refusal
 * to load or synchronize ends the run quietly with false, while a failure in any later step aborts
 * through Require.
 */
#include "scene_exercise.h"

#include "fuzzer.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/qel_mesh.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn::fuzz {
namespace {

// The step from 1000 back to 2 makes evaluation go backwards in time as well as forwards.
constexpr float kTimes[] = {-1, 1.5f, 1000, 2};

// Accepts null, so that Evaluate can pass on a model's parts without checking each one.
void Play(CSLTemplate* object) {
    if (!object) return;
    for (const float time : kTimes) object->EvaluateFCurves(time);
}

void PlayActions(const CSLMixer& mixer) {
    for (const CSLAction* action : mixer.GetActionList()) {
        for (CSLActionFCurve* curve : action->GetAnimationList()) {
            // An action's curve names its target by a path. The target is looked up in the mixer's
            // scene and set before the curve is played.
            curve->SetParameter(mixer.Scene()->FindParameter(curve->GetParameterQELPath()));
            Play(curve);
        }
    }
}

void Evaluate(CSLModel& model) {
    Play(model.Primitive());
    Play(model.Visibility());
    Play(model.Transform());
    if (auto* mesh = dynamic_cast<CSLQELMesh*>(model.Primitive())) Play(mesh->ShapeAnimation());
    if (CSLQELTransform* transform = model.QELTransform()) {
        // Runs before the loop, so that the global matrices are computed after the conversion.
        transform->ConvertPolymatricksToSRT();
        for (const float time : kTimes) transform->ComputeGlobalMatrix(time);
    }
    if (model.Mixer()) PlayActions(*model.Mixer());
}

}  // namespace

bool Load(CSLScene& scene, TextView name) {
    // Set before Open, so that it covers warnings from opening as well as from reading.
    scene.MessageHandler()->SetCallback(EMessageLevel::kWarning, nullptr);
    return scene.Open(name) == kOk && scene.Read() == kOk;
}

bool ExerciseScene(CSLScene& scene, TextView name, CSLScene& again, TextView rewrite) {
    if (!Load(scene, name)) return false;
    // Taken before evaluation and writing, this list also supplies the count that the reloaded
    // scene must match.
    const std::vector<CSLModel*> models = scene.Root()->Descendants();
    for (CSLModel* model : models) Evaluate(*model);

    // A scene may refuse to be written, but only before it touches the file.
    if (scene.Synchronize() != kOk) return false;
    // Once Synchronize has succeeded, a failed write counts as a broken claim and no longer as a
    // refusal.
    Require(scene.Write(rewrite) == kOk, "a scene that was read can be written");
    Require(Load(again, rewrite), "what was written can be read");
    Require(again.Root()->Descendants().size() == models.size(), "every model survives");
    return true;
}

}  // namespace lanthorn::fuzz
