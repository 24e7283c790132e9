// Opens the input as a dotQEL scene, evaluates it and writes it. What is written must load again with as many models.
#include <algorithm>
#include <random>
#include <vector>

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

constexpr float kTimes[] = {-1, 1.5f, 1000, 2};

bool Load(CSLScene& scene, TextView name) {
    scene.MessageHandler()->SetCallback(EMessageLevel::kWarning, nullptr);
    return scene.Open(name) == kOk && scene.Read() == kOk;
}

void Play(CSLTemplate* object) {
    if (!object) return;
    for (const float time : kTimes) object->EvaluateFCurves(time);
}

void PlayActions(const CSLMixer& mixer) {
    for (const CSLAction* action : mixer.GetActionList()) {
        for (CSLActionFCurve* curve : action->GetAnimationList()) {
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
        transform->ConvertPolymatricksToSRT();
        for (const float time : kTimes) transform->ComputeGlobalMatrix(time);
    }
    if (model.Mixer()) PlayActions(*model.Mixer());
}

/// The text from a random opening brace to its closing one, with the rest of the line before it.
std::string_view RandomTemplate(std::string_view text, std::minstd_rand& random) {
    const std::size_t open = text.find('{', random() % (text.size() + 1));
    const std::size_t start = text.rfind('\n', open) + 1;
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        depth += (text[at] == '{') - (text[at] == '}');
        if (depth == 0) return text.substr(start, at + 1 - start);
    }
    return {};
}

}  // namespace

void RunInput(std::string_view bytes) {
    CSLScene scene;
    if (!Load(scene, WriteInput(bytes, ".qel"))) return;
    const std::vector<CSLModel*> models = scene.Root()->Descendants();
    for (CSLModel* model : models) Evaluate(*model);

    // A scene may refuse to be written, but only before it touches the file.
    if (scene.Synchronize() != kOk) return;
    Require(scene.Write(kMemoryFileName) == kOk, "a scene that was read can be written");
    CSLScene again;
    Require(Load(again, kMemoryFileName), "what was written can be read");
    Require(again.Root()->Descendants().size() == models.size(), "every model survives");

    scene.Root()->DeleteChildAt(0);
    scene.Synchronize();
}

}  // namespace lanthorn::fuzz

/// Puts a whole template of the second input into the first, which changes of single bytes would hardly ever do.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const char* first, std::size_t firstSize, const char* second,
                                                 std::size_t secondSize, char* out, std::size_t maxSize,
                                                 unsigned seed) {
    std::minstd_rand random(seed);
    std::string mixed(first, firstSize);
    const std::size_t at = std::min(mixed.find('}', random() % (firstSize + 1)), firstSize);
    mixed.insert(at, lanthorn::fuzz::RandomTemplate({second, secondSize}, random));
    return mixed.size() <= maxSize ? mixed.copy(out, maxSize) : 0;
}
