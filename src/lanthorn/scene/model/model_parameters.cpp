// How a model resolves animation paths.
#include <algorithm>
#include <set>

#include "lanthorn/scene/appearance/fx_tree.h"
#include "lanthorn/scene/appearance/global_material.h"
#include "lanthorn/scene/core/parameter_path.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/model/visibility.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {
namespace {

// A row allows one word for one type. A word may have several rows, as "light" does, and so may a
// type: an IK joint answers to "joint", "chain" and "bone".
struct PrimitiveWord {
    std::string_view word;
    ETemplateType type;
};

/// The first step of a path that leads to a model's primitive, for each type of primitive.
constexpr PrimitiveWord kPrimitiveWords[] = {
    {"polymsh", ETemplateType::kMesh},           {"surfmsh", ETemplateType::kNurbsSurface},
    {"crvlist", ETemplateType::kCurveList},      {"light", ETemplateType::kPointLight},
    {"light", ETemplateType::kInfiniteLight},    {"light", ETemplateType::kSpotLight},
    {"light", ETemplateType::kDirectionalLight}, {"camera", ETemplateType::kCamera},
    {"eff", ETemplateType::kIKEffector},         {"joint", ETemplateType::kIKJoint},
    {"chain", ETemplateType::kIKJoint},          {"bone", ETemplateType::kIKJoint},
};

// A null object counts as a parameter not found, so callers can try one place after another
// without testing each.
CSLAnimatableType* Ask(CSLTemplate* object, TextView path) {
    return object ? object->ParameterFromName(path) : nullptr;
}

}  // namespace

/// Each step of a path can lead to two descendants. Asking none of them the same twice keeps a file from making the
/// search exponential.
struct CSLModel::PathSearch {
    CSLAnimatableType* AskOnce(CSLModel* model, TextView rest) {
        // The length stands for the remaining path: within one search each `rest` must be a tail
        // of the same path, so equal lengths mean equal text. A repeated question gets null, which
        // is right because a first answer other than null would have ended the search.
        return model && asked.emplace(model, rest.size()).second ? model->SearchPath(rest, *this) : nullptr;
    }

    std::set<std::pair<const CSLModel*, std::size_t>> asked;
};

CSLAnimatableType* CSLModel::ParameterFromName(TextView path) {
    // The record of what was asked lasts for one call, so a later search sees the scene as it is
    // then.
    PathSearch search;
    return SearchPath(path, search);
}

// Tries the places in a fixed order, and the first hit wins: the model's own parts, its FX trees,
// its descendants, custom parameters and last the material. Changing the order changes what an
// ambiguous path finds.
CSLAnimatableType* CSLModel::SearchPath(TextView path, PathSearch& search) {
    const std::optional<PathStep> step = SplitPath(path);
    if (!step) return nullptr;
    const auto [head, rest] = *step;

    CSLAnimatableType* found = PartParameter(head, rest, path);
    if (!found) found = Ask(FindFXTree(head), rest);
    if (!found) found = search.AskOnce(Scene()->FindModelBelow(*this, head), rest);
    // Descendants may carry this model's name as a prefix: below "arm", the step "hand" also looks
    // for "arm.hand".
    if (!found) found = search.AskOnce(Scene()->FindModelBelow(*this, Join(GetName(), ".", head)), rest);
    // Custom parameters are given the whole path, first step included.
    if (!found) found = CustomParameterFromName(path);
    // The first step is not compared with anything here; the material is asked for whatever
    // follows it.
    if (!found && GlobalMaterial()) found = Ask(GlobalMaterial()->GetMaterial(), rest);
    return found;
}

CSLAnimatableType* CSLModel::PartParameter(TextView head, TextView rest, TextView path) const {
    const ETemplateType type = GetPrimitiveType();
    if (head == "kine") return KinematicParameter(rest);
    if (head == "visibility") return Ask(Visibility(), rest);
    if (head == "Interest" && (type == ETemplateType::kSpotLight || type == ETemplateType::kCamera)) {
        // The primitive gets the whole path, so it still sees the word "Interest".
        return Ask(Primitive(), path);
    }
    const auto matches = [&](const PrimitiveWord& row) { return row.type == type && row.word == head; };
    // Both word and type must match: "light" on a mesh gives null, and the search goes on
    // elsewhere.
    return std::ranges::any_of(kPrimitiveWords, matches) ? Ask(Primitive(), rest) : nullptr;
}

CSLAnimatableType* CSLModel::KinematicParameter(TextView path) const {
    constexpr std::string_view kLocal = "local.";
    if (GetPrimitiveType() == ETemplateType::kCamera) {
        // A camera is asked for the path with its "local." first. Only when that fails does it go
        // through the steps below, which ask again without the prefix.
        if (CSLAnimatableType* found = Ask(Primitive(), path)) return found;
    }
    if (!path.starts_with(kLocal)) return nullptr;

    const TextView name = path.WithoutPrefix(kLocal);
    // Lights and cameras place themselves, so their primitive answers in place of a transform.
    if (IsLightOrCamera(GetPrimitiveType())) return Ask(Primitive(), name);
    return IsLegacyFile() ? Ask(Transform(), name) : Ask(QELTransform(), name);
}

TextView CSLModel::ParameterNameFromProxy(const CSLAnimatableType* proxy) {
    // Asked, a transform computes its matrices: one that is owed is made first, as the load would have made it.
    CSLQELTransform* transform = QELTransform();
    const TextView name = transform ? transform->ParameterNameFromProxy(proxy) : nullptr;
    // The primitive is asked only when there is no transform or the transform does not know the
    // proxy.
    return name.IsNull() && m_primitive ? m_primitive->ParameterNameFromProxy(proxy) : name;
}

}  // namespace lanthorn
