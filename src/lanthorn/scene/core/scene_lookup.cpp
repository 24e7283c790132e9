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

struct ModelPath {
    CSLModel* model = nullptr;
    TextView rest;
};

/// A model's name may hold one dot, so the first two steps are tried together before the first alone.
ModelPath SplitAtModel(const CSLScene& scene, TextView path) {
    const std::optional<PathStep> first = SplitPath(path);
    const std::optional<PathStep> second = first ? SplitPath(first->rest) : std::nullopt;
    if (!second) return {};
    if (CSLModel* model = scene.FindModel(path.substr(0, first->head.size() + 1 + second->head.size()))) {
        return {model, second->rest};
    }
    return {scene.FindModel(first->head), first->rest};
}

std::vector<const CSLTemplate*> MaterialsOf(const CSLModel& model) {
    std::vector<const CSLTemplate*> materials;
    if (const CSLGlobalMaterial* global = model.GlobalMaterial()) materials.push_back(global->GetMaterial());
    if (const auto* mesh = dynamic_cast<const CSLMesh*>(model.Primitive())) mesh->ListMaterials(materials);
    return materials;
}

}  // namespace

ModelIndex::ModelIndex(CSLScene& scene) : m_scene(scene), m_outer(std::exchange(scene.m_modelIndex, this)) {
    if (!scene.Root()) return;
    for (CSLModel* model : scene.Root()->Descendants()) m_models.Add(model->GetName(), model);
}

ModelIndex::~ModelIndex() {
    m_scene.m_modelIndex = m_outer;
}

CSLModel* CSLScene::FindModel(TextView name) const {
    if (name.empty() || !m_root) return nullptr;
    return m_modelIndex ? m_modelIndex->Find(name) : m_root->FindDescendant(name);
}

CSLModel* CSLScene::FindModelBelow(const CSLModel& ancestor, TextView name) const {
    if (m_modelIndex) {
        CSLModel* first = FindModel(name);
        if (!first || CSLModel::IsDescendant(&ancestor, first)) return first;
    }
    return ancestor.FindDescendant(name);
}

CSLAnimatableType* CSLScene::FindParameter(TextView path) const {
    // Each round turns one "_Interest." into ".Interest.", the way of a light or camera to its interest.
    for (std::string candidate(path);;) {
        const auto [model, rest] = SplitAtModel(*this, candidate);
        if (!model) {
            const std::optional<PathStep> step = SplitPath(candidate);
            const bool isTiming = step && step->head == "PlayControl" && m_sceneInfo;
            return isTiming ? m_sceneInfo->ParameterFromName(step->rest) : nullptr;
        }
        if (CSLAnimatableType* parameter = model->ParameterFromName(rest)) return parameter;
        if (CSLAnimatableType* parameter = FindSceneParameter(candidate, model->GetName(), rest)) return parameter;

        const std::size_t interest = candidate.find("_Interest.");
        if (interest == std::string::npos) return nullptr;
        candidate[interest] = '.';
    }
}

CSLAnimatableType* CSLScene::FindSceneParameter(TextView path, TextView modelName, TextView rest) const {
    constexpr std::string_view kAmbience = "AmbientLighting.";
    if (const std::size_t at = path.find(kAmbience); at != TextView::npos && m_ambience) {
        if (CSLAnimatableType* color = m_ambience->ParameterFromName(path.substr(at + kAmbience.size()))) return color;
    }
    const bool namesImages = m_imageLibrary && (modelName == "Clips" || modelName == "Sources");
    return namesImages ? m_imageLibrary->ParameterFromName(rest) : nullptr;
}

int CSLScene::GetParameterValue(TextView path, float* value) const {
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

    std::unordered_map<const CSLTemplate*, int> references;
    for (const CSLModel* model : m_root->Descendants()) {
        if (type == ETemplateType::kModel) ++references[model];
        if (type != ETemplateType::kMaterial) continue;
        for (const CSLTemplate* material : MaterialsOf(*model)) ++references[material];
    }
    for (std::size_t i = 0; i < objects.size(); ++i) counts[i] += references[objects[i]];
    return kOk;
}

}  // namespace lanthorn
