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

/// Besides models, the owners that are offered a curve of any fixed type, whether or not they answer to its name.
constexpr ETemplateType kChannelOwners[] = {
    ETemplateType::kLightInfo,      ETemplateType::kImageFX,           ETemplateType::kImage,
    ETemplateType::kShapeAnimation, ETemplateType::kQELShapeAnimation,
};

TextView TargetName(const CdotQELTemplate& source) {
    return source.Params().Value(kTargetName).Text();
}

bool MayTakeCurve(CSLTemplate& owner, TextView name) {
    const bool isFixedType = kFCurveTypeNames.ToEnum(name).has_value();
    if (const auto* model = dynamic_cast<const CSLModel*>(&owner)) {
        // A model takes curves for its legacy transform only, so its descendants need not be searched.
        return isFixedType || (model->Transform() && model->Transform()->ParameterFromName(name));
    }
    return owner.ParameterFromName(name) || (isFixedType && std::ranges::count(kChannelOwners, owner.Type()) > 0);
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

/// The type of one channel of a curve such as "SCALING-XYZ".
std::string ChannelName(TextView wholeName, int channel) {
    const std::size_t letters = wholeName.size() - kSplitChannels;
    return Join(wholeName.substr(0, letters), wholeName.substr(letters + channel, 1));
}

bool NeedsSplit(const CdotQELTemplate& source, CSLTemplate& owner) {
    if (!source.IsNamed("DY_FCurve")) return false;
    const TextView name = TargetName(source);
    const TextView letters = name.substr(name.find('-') + 1);
    return (letters == "RGB" || letters == "XYZ") && kFCurveTypeNames.ToEnum(ChannelName(name, 0)) &&
           HoldsThreeChannels(source.Params()) && !MayTakeCurve(owner, name);
}

/// The template keeps the first channel, and those of the others are appended to the list.
void SplitInto(CdotQELTemplates& list, CdotQELTemplate& whole, const CQELParser* parser) {
    const std::string name(TargetName(whole));
    for (int channel = 1; channel < kSplitChannels; ++channel) {
        CdotQELTemplate* part = list.Add(CdotQELTemplate::Create());
        part->InitFromSchema("DY_FCurve", parser);
        TakeChannel(*part, whole, channel, ChannelName(name, channel));
    }
    TakeChannel(whole, whole, 0, ChannelName(name, 0));
}

/// Splits the later siblings that need it too, so that their list is rebuilt once however many they are.
void SplitFrom(const CdotQELTemplate& first, CSLTemplate& owner) {
    CdotQELTemplates& siblings = first.GetParent()->GetChildren();
    bool isUnread = false;
    for (std::unique_ptr<CdotQELTemplate>& member : siblings.RemoveAll()) {
        CdotQELTemplate& sibling = *siblings.Add(std::move(member));
        isUnread = isUnread || &sibling == &first;
        if (isUnread && NeedsSplit(sibling, owner)) SplitInto(siblings, sibling, owner.Scene()->Parser());
    }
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
    if (source.GetParent() && NeedsSplit(source, *owner)) SplitFrom(source, *owner);
    return MayTakeCurve(*owner, TargetName(source)) ? ReadOwnedCurve(source, context, *owner) : nullptr;
}

}  // namespace lanthorn
