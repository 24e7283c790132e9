#include "lanthorn/scene/loader/fcurve_reader.h"

#include <algorithm>

#include "lanthorn/scene/animation/action.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/legacy/transform.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

using enum CSLBaseFCurve::Parameter;

constexpr int kSplitChannels = 3;

/// The owners that are offered a curve of any fixed type, whether or not they answer to its name.
constexpr ETemplateType kChannelOwners[] = {
    ETemplateType::kModel, ETemplateType::kLightInfo,      ETemplateType::kImageFX,
    ETemplateType::kImage, ETemplateType::kShapeAnimation, ETemplateType::kQELShapeAnimation,
};

TextView TargetName(const CdotQELTemplate& source) {
    return source.Params().Value(kTargetName).Text();
}

bool MayTakeCurve(CSLTemplate& owner, TextView name) {
    // The curves of a legacy transform lie under its model, also those that name a member.
    const auto* model = dynamic_cast<const CSLModel*>(&owner);
    if (model && model->Transform() && model->Transform()->ParameterFromName(name)) return true;
    return owner.ParameterFromName(name) ||
           (kFCurveTypeNames.ToEnum(name) && std::ranges::count(kChannelOwners, owner.Type()) > 0);
}

/// Whether the keys are each a time followed by the values of three channels.
bool HoldsThreeChannels(const CdotQELParams& params) {
    const std::int64_t width = params.Value(kValuesPerKey).AsInt();
    const std::int64_t keys = params.Value(kKeyCount).AsInt();
    const std::int64_t floats = std::ssize(params.Value(kKeys).Elements<float>());
    const std::int64_t stride = kSplitChannels * width + 1;
    return params.Value(kKeys).IsArrayOf<float>() && width >= 0 && floats % stride == 0 && floats / stride == keys;
}

std::vector<float> KeysOfChannel(const CdotQELParams& params, int channel) {
    const std::size_t width = params.Value(kValuesPerKey).AsInt();
    const std::span<const float> all = params.Value(kKeys).Elements<float>();
    std::vector<float> keys;
    for (std::size_t time = 0; time < all.size(); time += kSplitChannels * width + 1) {
        const std::span<const float> values = all.subspan(time + 1 + channel * width, width);
        keys.push_back(all[time]);
        keys.insert(keys.end(), values.begin(), values.end());
    }
    return keys;
}

/// `target` may be `whole` itself.
void TakeChannel(CdotQELTemplate& target, const CdotQELTemplate& whole, int channel, TextView name) {
    const bool namedAfterType = whole.InstanceName().View() == TargetName(whole);
    target.SetInstanceName(Join(namedAfterType ? name : whole.InstanceName().View()));
    for (const int index : {kObjectName, kInterpolation, kValuesPerKey, kKeyCount}) {
        target.Params().Item(index)->SetValue(whole.Params().Value(index));
    }
    target.Params().Item(kKeys)->SetValue(TinyVariant::FloatArray(KeysOfChannel(whole.Params(), channel)));
    target.Params().Item(kChannelCount)->SetValue(TinyVariant::Int(1));
    target.Params().Item(kTargetName)->SetValue(TinyVariant::String(name));
}

/// False, with nothing changed, when the template is no curve of three channels.
bool SplitChannels(CdotQELTemplate& source, const CQELParser* parser) {
    const std::string name(TargetName(source));
    const std::string prefix = name.substr(0, name.find('-') + 1);
    const std::string letters = name.substr(prefix.size());
    if ((letters != "RGB" && letters != "XYZ") || !kFCurveTypeNames.ToEnum(prefix + letters[0])) return false;
    if (!source.GetParent() || !HoldsThreeChannels(source.Params())) return false;

    CdotQELTemplates& siblings = source.GetParent()->GetChildren();
    const int place = siblings.IndexOf(&source);
    for (int channel = 1; channel < kSplitChannels; ++channel) {
        CdotQELTemplate* sibling = siblings.Add(CdotQELTemplate::Create(), place + channel);
        sibling->InitFromSchema("DY_FCurve", parser);
        TakeChannel(*sibling, source, channel, prefix + letters[channel]);
    }
    TakeChannel(source, source, 0, prefix + letters[0]);
    return true;
}

CSLTemplate* ReadActionCurve(CdotQELTemplate& source, SLLoadContext& context, CSLAction& action) {
    const auto interpolation = kInterpolationNames.ToEnum(source.Params().Value(kInterpolation).Text());
    return interpolation ? action.ConnectAnimation(context.Make<CSLActionFCurve>(source, *interpolation)) : nullptr;
}

/// A curve that is refused gets a second chance after the load: a model's may precede the transform that it animates.
CSLTemplate* ReadOwnedCurve(CdotQELTemplate& source, SLLoadContext& context, CSLTemplate& owner) {
    CSLFCurve* curve =
        context.Attach(context.Make<CSLFCurve>(source, EFCurveType::kParameter, EFCurveInterpolationType::kCubic),
                       &owner, &CSLTemplate::ConnectFCurve);
    if (context.IsUnconnected(curve)) {
        context.AddPending("DY_FCurve", &owner, [curve, &owner](SLLoadContext& loaded) {
            loaded.Attach(loaded.Reclaim(curve), &owner, &CSLTemplate::ConnectFCurve);
        });
    }
    return curve;
}

}  // namespace

CSLTemplate* ReadFCurve(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* owner = context.parent.Get();
    if (!owner) return nullptr;
    if (auto* action = context.ParentAs<CSLAction>()) return ReadActionCurve(source, context, *action);
    if (MayTakeCurve(*owner, TargetName(source))) return ReadOwnedCurve(source, context, *owner);
    return SplitChannels(source, context.scene.Parser()) ? ReadFCurve(source, context) : nullptr;
}

}  // namespace lanthorn
