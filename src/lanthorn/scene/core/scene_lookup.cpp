// Finding models, parameters and references in a scene.
#include <unordered_map>

#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/legacy/mesh.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/proxies/animatable_type.h"

namespace lanthorn {
namespace {

/// Each one costs another search of the whole path, and a file can put any number into it.
constexpr int kMaxInterestsInPath = 8;

// `rest` is a view into the path that was split, so it is good only while that text lives.
struct ModelPath {
    CSLModel* model = nullptr;
    TextView rest;
};

/// A model's name may hold one dot, so the first two steps are tried together before the first alone.
ModelPath SplitAtModel(const CSLScene& scene, TextView path) {
    // For "arm.kine.local.posx" the heads are "arm" and "kine". The model "arm.kine" is tried
    // first, which would leave "local.posx"; then "arm", which leaves "kine.local.posx".
    const std::optional<PathStep> first = SplitPath(path);
    const std::optional<PathStep> second = first ? SplitPath(first->rest) : std::nullopt;
    // With no second step no model is looked up at all, and `ResolvePath` goes on to the play
    // control.
    if (!second) return {};
    // The added 1 is the dot between the heads: 3 + 1 + 4 takes the eight characters of
    // "arm.kine".
    if (CSLModel* model = scene.FindModel(path.substr(0, first->head.size() + 1 + second->head.size()))) {
        return {model, second->rest};
    }
    return {scene.FindModel(first->head), first->rest};
}

// "PlayControl.Rate" asks the scene info for "Rate". `ResolvePath` comes here only when no model
// matched.
CSLAnimatableType* TimingParameter(const CSLScene& scene, TextView path) {
    const std::optional<PathStep> step = SplitPath(path);
    const bool isTiming = step && step->head == "PlayControl" && scene.SceneInfo();
    return isTiming ? scene.SceneInfo()->ParameterFromName(step->rest) : nullptr;
}

CSLAnimatableType* AmbienceParameter(const CSLScene& scene, TextView path) {
    constexpr std::string_view kAmbience = "AmbientLighting.";
    // The name may stand anywhere in the path, and what comes before it is ignored. Found at 4,
    // its 16 characters make the parameter name start at 20.
    const std::size_t at = path.find(kAmbience);
    if (at == TextView::npos || !scene.Ambience()) return nullptr;
    return scene.Ambience()->ParameterFromName(path.substr(at + kAmbience.size()));
}

// `modelName` is the name of a model that was found, so a scene without a model called "Clips" or
// "Sources" never gets to its images this way.
CSLAnimatableType* ImageParameter(const CSLScene& scene, TextView modelName, TextView rest) {
    const bool namesImages = scene.GetImageLibrary() && (modelName == "Clips" || modelName == "Sources");
    return namesImages ? scene.GetImageLibrary()->ParameterFromName(rest) : nullptr;
}

CSLAnimatableType* ResolvePath(const CSLScene& scene, TextView path, int interestsLeft) {
    const auto [model, rest] = SplitAtModel(scene, path);
    if (!model) return TimingParameter(scene, path);

    // The model's own parameters take precedence; each later place is tried only while nothing has
    // been found.
    CSLAnimatableType* found = model->ParameterFromName(rest);
    // The way of a light or camera to its interest is ".Interest.", which files also spell with an underscore.
    if (const std::size_t at = path.find("_Interest."); !found && at != TextView::npos && interestsLeft > 0) {
        // Replaces the first underscore spelling and starts over: "rig.cam_Interest.posx" has it
        // at 7 and becomes "rig.cam.Interest.posx". The count falls by one each time, which bounds
        // the recursion.
        found = ResolvePath(scene, Join(path.substr(0, at), ".", path.substr(at + 1)), interestsLeft - 1);
    }
    if (!found) found = AmbienceParameter(scene, path);
    return found ? found : ImageParameter(scene, model->GetName(), rest);
}

// A material used more than once is listed once for each use, which is what `CountReferences`
// counts. A model without a primitive passes the cast as null.
std::vector<const CSLTemplate*> MaterialsOf(const CSLModel& model) {
    std::vector<const CSLTemplate*> materials;
    if (const CSLGlobalMaterial* global = model.GlobalMaterial()) materials.push_back(global->GetMaterial());
    if (const auto* mesh = dynamic_cast<const CSLMesh*>(model.Primitive())) mesh->ListMaterials(materials);
    return materials;
}

}  // namespace

// Puts itself in the scene's pointer and remembers the index that was there, so indexes can nest.
// Models added later are not in it.
ModelIndex::ModelIndex(CSLScene& scene) : m_scene(scene), m_outer(std::exchange(scene.m_modelIndex, this)) {
    if (!scene.Root()) return;
    for (CSLModel* model : scene.Root()->Descendants()) m_models.Add(model->GetName(), model);
}

ModelIndex::~ModelIndex() {
    // Gives the place back to the outer index, so nested ones must be destroyed in the reverse
    // order of their making.
    m_scene.m_modelIndex = m_outer;
}

CSLModel* CSLScene::FindModel(TextView name) const {
    if (name.empty() || !m_root) return nullptr;
    return m_modelIndex ? m_modelIndex->Find(name) : m_root->FindDescendant(name);
}

// The index knows the first match in the whole scene. If there is none, or it lies below
// `ancestor`, that is the answer. Otherwise a later model of the same name may still lie below, so
// the subtree is searched.
CSLModel* CSLScene::FindModelBelow(const CSLModel& ancestor, TextView name) const {
    if (m_modelIndex) {
        CSLModel* first = FindModel(name);
        if (!first || CSLModel::IsDescendant(&ancestor, first)) return first;
    }
    return ancestor.FindDescendant(name);
}

CSLAnimatableType* CSLScene::FindParameter(TextView path) const {
    return ResolvePath(*this, path, kMaxInterestsInPath);
}

int CSLScene::GetParameterValue(TextView path, float* value) const {
    // Checked before the path is resolved. When the path names nothing, `*value` keeps what it
    // held.
    if (!value) return kBadArgument;
    const CSLAnimatableType* parameter = FindParameter(path);
    if (!parameter) return kNotFound;
    *value = parameter->GetFloatValue();
    return kOk;
}

int CSLScene::SetParameterValue(TextView path, float value) {
    CSLAnimatableType* parameter = FindParameter(path);
    if (!parameter) return kNotFound;
    parameter->SetFloatValue(value);
    return kOk;
}

int CSLScene::CountReferences(std::span<const CSLTemplate* const> objects, std::span<int> counts,
                              ETemplateType type) const {
    if (counts.size() < objects.size()) return kBadArgument;
    if (!m_root) return kOk;

    // Counting every use first takes one walk over the models, however many objects are asked
    // about.
    std::unordered_map<const CSLTemplate*, int> references;
    for (const CSLModel* model : m_root->Descendants()) {
        if (type == ETemplateType::kModel) ++references[model];
        if (type != ETemplateType::kMaterial) continue;
        for (const CSLTemplate* material : MaterialsOf(*model)) ++references[material];
    }
    // Adds to what the caller passed in: a material that two models use, with a count of 1, ends
    // at 3. An object without references adds 0, and counts beyond the last object stay untouched.
    for (std::size_t i = 0; i < objects.size(); ++i) counts[i] += references[objects[i]];
    return kOk;
}

}  // namespace lanthorn
