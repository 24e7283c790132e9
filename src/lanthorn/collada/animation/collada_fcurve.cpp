/*
 * Fills f-curves with keys from a document's channels and enters the curves in the scene's channel
 * table for writing. ReadChannel finds a channel's sampler, which appends its keys to the curve's
 * own list. A scene curve gets its target when it is made, while an action's curve looks its
 * target up by path in FindTarget.
 */
#include "lanthorn/collada/animation/collada_fcurve.h"

#include "lanthorn/base/trace.h"
#include "lanthorn/collada/animation/sampler.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {
namespace {

// The span only grows: times 0, 40 and 120 turn 1 to 100 into 0 to 120, and an empty list leaves
// it alone.
void Widen(CSLSceneInfo& info, std::span<const float> times) {
    float start = info.GetStart();
    float end = info.GetEnd();
    for (const float time : times) {
        if (time < start) start = time;
        if (time > end) end = time;
    }
    info.SetStart(start);
    info.SetEnd(end);
}

/// The member is from then on written in an element that a channel can name.
CSLAnimatableType* PrepareMemberAt(const CSLScene& scene, TextView path) {
    const std::size_t split = path.find(kLocalTransformPath);
    CSLModel* model = split == TextView::npos ? nullptr : scene.FindModel(path.substr(0, split));
    if (!model) return nullptr;
    // A light or a camera that has no transform places itself.
    CSLTemplate* owner = model->QELTransform();
    if (!owner) owner = model->Primitive();
    // The return above has ruled out npos. In "arm.kine.local.rotation" the split is 3, the model
    // is "arm", and the name starts at 3 + 12 = 15.
    const TextView name = path.substr(split + kLocalTransformPath.size());
    CSLAnimatableType* member = owner ? owner->ParameterFromName(name) : nullptr;
    if (member) PrepareAnimationTarget(*model, member);
    return member;
}

}  // namespace

CSLCOLLADAFCurve::CSLCOLLADAFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveType type,
                                   EFCurveInterpolationType interpolation, CSLAnimatableType* target)
    : CSLFCurve(scene, parent, source, type, interpolation), m_target(target) {}

int CSLCOLLADAFCurve::Synchronize() {
    COLLADASceneOf(*this).Channels().EnterCurve(*this);
    return TraceFailure(CSLFCurve::Synchronize(), "CSLFCurve::Synchronize");
}

int CSLCOLLADAFCurve::ReadChannel(const CCOLLADATemplate& channel, int component) {
    return ReadKeys(SamplerReader().SamplerOf(channel), component);
}

int CSLCOLLADAFCurve::ReadKeys(const Sampler& sampler, int component) {
    const int status = sampler.AppendKeysTo(*this, component);
    // kOk implies that KeyCount found the times and their floats, so both can be dereferenced
    // here.
    if (status == kOk && Scene()->SceneInfo()) Widen(*Scene()->SceneInfo(), *sampler.times->floats);
    return status;
}

CSLCOLLADAActionFCurve::CSLCOLLADAActionFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                                               EFCurveInterpolationType interpolation, CCOLLADATemplate* clip)
    : CSLActionFCurve(scene, parent, source, interpolation), m_clip(clip) {}

int CSLCOLLADAActionFCurve::Synchronize() {
    COLLADASceneOf(*this).Channels().EnterCurve(*this);
    return TraceFailure(CSLActionFCurve::Synchronize(), "CSLCOLLADAActionFCurve::Synchronize");
}

int CSLCOLLADAActionFCurve::ReadChannel(const CCOLLADATemplate& channel, int component) {
    return SamplerReader().SamplerOf(channel).AppendKeysTo(*this, component);
}

void CSLCOLLADAActionFCurve::SetTarget(CSLAnimatableType* target) {
    m_target = target;
    // A null target leaves the recorded path alone, so HasHadTarget still tells of the last member
    // that was found.
    if (target) m_targetPath = GetParameterQELPath();
}

void CSLCOLLADAActionFCurve::FindTarget() {
    // A changed path starts a new search even while the old member lives. A search without a
    // result clears the target, so the next call searches again.
    if (!m_target || !HasHadTarget()) SetTarget(PrepareMemberAt(*Scene(), GetParameterQELPath()));
}

}  // namespace lanthorn
