// Animations: the f-curves of the transforms, sampled at every whole frame. An action is first copied onto the
// transforms as ordinary curves, so that the same sampling serves it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "lanthorn/base/number_text.h"
#include "lanthorn/pipeline/host_matrix.h"
#include "lanthorn/pipeline/host_text.h"
#include "lanthorn/pipeline/importer.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace LT4XNA {
namespace {

using namespace lanthorn;

constexpr const char* kDefaultAnimationName = "default_animation";
/// In an action's path it stands between a model's name and a parameter of its transform.
constexpr std::string_view kLocalTransform = ".kine.local.";
/// The memory of a channel without its name and its keyframes, in keyframes.
constexpr int kCostOfChannel = 3;
/// Reading this many keys costs about as much as one keyframe. A transform has fewer curves, so only keys that are
/// closer together than the frames ever count.
constexpr int kKeysPerKeyframe = 64;

/// The times of the first and the last key, in frames.
struct KeySpan {
    double FirstFrame() const { return std::trunc(earliest); }
    double FrameCount() const { return std::trunc(latest) - FirstFrame() + 1; }

    double earliest;
    double latest;
    std::int64_t keyCount = 0;
};

/// Without keys it is frame 0 alone. Both ends are NaN when the time of any key is.
KeySpan SpanOfKeys(const CSLQELTransform& transform) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    KeySpan span{kInfinity, -kInfinity};
    for (const CSLFCurve* curve : transform.FCurves()) {
        for (int key = 0, count = curve->GetKeyCount(); key < count; ++key) {
            const double time = curve->GetKeyTime(key);
            if (std::isnan(time)) return {time, time};
            span = {std::min(span.earliest, time), std::max(span.latest, time), span.keyCount + 1};
        }
    }
    return span.earliest <= span.latest ? span : KeySpan{0, 0};
}

/// It is rounded to a float, and the times of keyframes show that.
float TicksPerFrame(const CSLScene& scene) {
    const float stored = scene.SceneInfo()->GetFrameRate();
    const float rate = stored > 0 && std::isfinite(stored) ? stored : CSLSceneInfo::kDefaultFrameRate;
    return static_cast<float>(static_cast<double>(host::kTicksPerSecond) / rate);
}

/// Why the keys cannot be sampled; empty when they can.
std::string FindFault(const KeySpan& span, float ticksPerFrame) {
    if (!std::isfinite(span.earliest) || !std::isfinite(span.latest)) return "the time of a key is not a finite number";
    if (span.FrameCount() > Importer::kMaxKeyframesOfChannel) {
        return Join("its keys span more than ", FormatInt(Importer::kMaxKeyframesOfChannel), " frames");
    }
    constexpr auto kMaxTicks = static_cast<double>(std::numeric_limits<host::Ticks>::max());
    return (span.latest - span.earliest) * ticksPerFrame >= kMaxTicks ? "it lasts too long at this frame rate" : "";
}

/// What any one animation costs before its first keyframe, in keyframes: it visits each model and copies its name.
std::int64_t OverheadOfAnimation(const CSLModel& root) {
    std::size_t cost = 0;
    for (const CSLModel* model : root.Descendants()) {
        cost += kCostOfChannel + model->GetName().size() / sizeof(host::AnimationKeyframe);
    }
    return static_cast<std::int64_t>(cost);
}

struct ActionTarget {
    CSLModel* model = nullptr;
    CSLAnimatableType* parameter = nullptr;
};

/// A path that starts at the transform, with or without the dot, or at the model's own name, means the mixer's own
/// model. Other paths name a model below it; the model of a path that names one elsewhere has no parameter.
ActionTarget FindTarget(CSLModel& mixerModel, TextView path) {
    if (const TextView own = path.WithoutPrefix("."); own.starts_with(kLocalTransform.substr(1))) {
        return {&mixerModel, mixerModel.ParameterFromName(own)};
    }
    const std::size_t nameLength = path.find(kLocalTransform);
    if (nameLength == TextView::npos) return {};
    const CSLScene& scene = *mixerModel.Scene();
    CSLModel* model = scene.FindModel(path.substr(0, nameLength));
    if (model == &mixerModel) return {model, model->ParameterFromName(path.substr(nameLength + 1))};
    return {model, scene.FindParameter(Join(mixerModel.GetName(), ".", path))};
}

}  // namespace

void Importer::ConvertAnimations() {
    CSLModel& root = *m_pPLXScene->Root();
    CSLModel* first = FindFirstModel(root);
    if (!first || !first->Mixer() || first->Mixer()->GetActionCount() == 0) {
        return ConvertNodeAnimationFromLanthorn(root, *m_Root, kDefaultAnimationName);
    }

    CountKeyframes(OverheadOfAnimation(root) * first->Mixer()->GetActionCount());
    const ModelIndex index(*m_pPLXScene);
    for (const CSLAction* action : first->Mixer()->GetActionList()) {
        RemoveNodeAnimation(*first);
        RestoreLoadedValues();
        ApplyAction(*first, *action);
        ConvertNodeAnimationFromLanthorn(root, *m_Root, CDYBCString2String(action->GetName()));
    }
}

void Importer::CountKeyframes(std::int64_t count) {
    m_KeyframeCount += count;
    if (m_KeyframeCount <= kMaxKeyframesOfScene) return;
    throw host::ContentError(
        Join("the animations need the room of more than ", FormatInt(kMaxKeyframesOfScene), " keyframes"));
}

CSLModel* Importer::FindFirstModel(CSLModel& model) {
    if (model.QELTransform() && !model.Primitive()) return &model;
    for (CSLModel* child : model.GetChildrenList()) {
        if (CSLModel* found = FindFirstModel(*child)) return found;
    }
    return nullptr;
}

void Importer::ConvertNodeAnimationFromLanthorn(const CSLModel& model, host::NodeContent& root,
                                                const std::string& name) {
    if (const auto* node = m_Nodes.Find(model.GetName())) {
        ConvertTransformAnimationsFromLanthorn(model, **node, root, name);
    }
    for (const CSLModel* child : model.GetChildrenList()) ConvertNodeAnimationFromLanthorn(*child, root, name);
}

void Importer::ConvertTransformAnimationsFromLanthorn(const CSLModel& model, const host::NodeContent& node,
                                                      host::NodeContent& root, const std::string& name) {
    if (!model.QELTransform()) return;
    host::AnimationContent* animation = root.Animations->Find(name);
    if (!animation) {
        animation = &root.Animations->Add(name, {});
        animation->Name = name;
    }
    ConvertTransformAnimationFromLanthorn(model, node, *animation);
}

void Importer::ConvertTransformAnimationFromLanthorn(const CSLModel& model, const host::NodeContent& node,
                                                     host::AnimationContent& animation) {
    CSLQELTransform& transform = *model.QELTransform();
    const KeySpan span = SpanOfKeys(transform);
    const float ticksPerFrame = TicksPerFrame(*m_pPLXScene);
    if (const std::string fault = FindFault(span, ticksPerFrame); !fault.empty()) {
        throw host::ContentError(Join("animation \"", animation.Name, "\" of node \"", node.Name, "\": ", fault));
    }
    const auto ticksAt = [&](double frame) { return TruncateToInt64((frame - span.earliest) * ticksPerFrame); };

    const auto count = static_cast<int>(span.FrameCount());
    CountKeyframes(std::max<std::int64_t>(count, span.keyCount / kKeysPerKeyframe));
    host::AnimationChannel& channel = animation.Channels.Add(node.Name, {});
    channel.Reserve(count);
    for (int index = 0; index < count; ++index) {
        const double frame = span.FirstFrame() + index;
        transform.EvaluateFCurves(static_cast<float>(frame));
        transform.ComputeLocalMatrix();
        channel.Add({ticksAt(frame), ToHostMatrix(transform.GetMatrix())});
    }
    animation.Duration = std::max(animation.Duration, ticksAt(span.latest));
}

void Importer::RemoveNodeAnimation(const CSLModel& model) {
    if (CSLQELTransform* transform = model.QELTransform()) transform->ClearFCurves();
    for (const CSLModel* child : model.GetChildrenList()) RemoveNodeAnimation(*child);
}

void Importer::ApplyAction(CSLModel& model, const CSLAction& action) {
    for (const CSLActionFCurve* source : action.GetAnimationList()) {
        CSLFCurve* curve =
            CreateActionCurve(model, action, source->GetParameterQELPath(), source->GetInterpolationType());
        if (curve) curve->AppendKeysOf(*source);
    }
    for (const CSLStaticValue* value : action.GetStaticValueList()) {
        CSLFCurve* curve =
            CreateActionCurve(model, action, value->GetParameterName(), EFCurveInterpolationType::kConstant);
        if (curve) curve->GetConstantKeyList()->Add({0, value->GetValue()});
    }
}

CSLFCurve* Importer::CreateActionCurve(CSLModel& model, const CSLAction& action, TextView path,
                                       EFCurveInterpolationType interpolation) {
    const auto [target, parameter] = FindTarget(model, path);
    if (target && target != &model && !CSLModel::IsDescendant(&model, target)) {
        m_Context->ReportProblem(Join("action \"", action.GetName(), "\": the curve of \"", path,
                                      "\" is skipped, because \"", target->GetName(),
                                      "\" lies outside the tree of the mixer's model \"", model.GetName(), "\""));
        return nullptr;
    }
    if (!target || !parameter || !target->QELTransform()) return nullptr;
    CSLFCurve* curve = target->QELTransform()->CreateFCurve(parameter->GetName(), interpolation);
    CdotQELParam* driven = curve ? curve->GetParameter()->ParameterReference() : nullptr;
    if (driven) m_LoadedValues.push_back({driven, driven->GetValue()});
    return curve;
}

void Importer::RestoreLoadedValues() {
    for (LoadedValue& loaded : m_LoadedValues) loaded.parameter->SetValue(std::move(loaded.value));
    m_LoadedValues.clear();
}

}  // namespace LT4XNA
