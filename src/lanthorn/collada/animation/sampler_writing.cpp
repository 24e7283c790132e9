#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/animation/sampler.h"
#include "lanthorn/collada/document/unique_ids.h"
#include "lanthorn/scene/animation/fcurve.h"

namespace lanthorn {
namespace {

using enum EFCurveInterpolationType;

/// The keys of a curve as a document holds them: one list for each source.
struct KeyData {
    std::vector<float> times;
    std::vector<float> values;
    std::vector<float> inTangents;
    std::vector<float> outTangents;

    template <typename Key>
    void Add(const Key* keys, int count) {
        for (const Key& key : std::span(keys, keys ? count : 0)) {
            times.push_back(key.time);
            values.push_back(key.value);
            if constexpr (requires { key.inSlope; }) {
                inTangents.push_back(0 - key.inSlope);
                outTangents.push_back(key.outSlope);
            } else if constexpr (requires { key.in; }) {
                inTangents.insert(inTangents.end(), {key.time + key.in.time, key.value + key.in.value});
                outTangents.insert(outTangents.end(), {key.time + key.out.time, key.value + key.out.value});
            }
        }
    }
};

/// Only the list of the curve's own kind is not null.
KeyData GetKeyData(const CSLBaseFCurve& curve) {
    KeyData data;
    data.Add(curve.GetConstantKeyListPtr(), curve.GetKeyCount());
    data.Add(curve.GetLinearKeyListPtr(), curve.GetKeyCount());
    data.Add(curve.GetHermiteKeyListPtr(), curve.GetKeyCount());
    data.Add(curve.GetBezierKeyListPtr(), curve.GetKeyCount());
    data.Add(curve.GetCubicKeyListPtr(), curve.GetKeyCount());
    return data;
}

TinyVariant InterpolationNames(EFCurveInterpolationType kind, int keyCount) {
    const TextView name = kInterpolationNames.ToText(kind == kCubic ? kBezier : kind);
    std::string names;
    for (int key = 0; key < keyCount; ++key) names.append(key > 0 ? " " : "").append(name);
    return TinyVariant::String(names);
}

class SamplerWriter {
public:
    SamplerWriter(CCOLLADATemplate& animation, int keyCount, UniqueIDs& ids)
        : m_animation(animation), m_prefix(Join(animation.Attribute("id"), "-")), m_keyCount(keyCount), m_ids(ids) {}

    /// `values` are floats or a text of names, and a key has one for each parameter.
    void WriteAnimationSource(TextView name, TextView semantic, TinyVariant values,
                              const std::vector<TextView>& parameters) {
        CCOLLADATemplate& source = *m_animation.AddChild("source");
        const std::string id = m_ids.Assign(source, Join(m_prefix, name));
        CCOLLADATemplate& input = *m_sampler->AddChild("input");
        input.AddAttribute("semantic", semantic);
        input.AddAttribute("source", Join("#", id));

        const bool holdsNames = values.IsString();
        CCOLLADATemplate& array = *source.AddChild(holdsNames ? "Name_array" : "float_array");
        array.AddAttribute("count", FormatInt(m_keyCount * std::ssize(parameters)));
        const std::string arrayID = m_ids.Assign(array, Join(id, "-array"));
        array.AddParameter(nullptr, std::move(values));

        CCOLLADATemplate& accessor = *source.AddChild("technique_common")->AddChild("accessor");
        accessor.AddAttribute("source", Join("#", arrayID));
        accessor.AddAttribute("count", FormatInt(m_keyCount));
        accessor.AddAttribute("stride", FormatInt(std::ssize(parameters)));
        for (const TextView parameter : parameters) {
            CCOLLADATemplate& param = *accessor.AddChild("param");
            param.AddAttribute("name", parameter);
            param.AddAttribute("type", holdsNames ? "Name" : "float");
        }
    }

    /// Puts the sampler behind its sources, and returns its id.
    std::string Finish() {
        return m_ids.Assign(*m_animation.GetChildren().Add(std::move(m_sampler)), Join(m_prefix, "sampler"));
    }

private:
    CCOLLADATemplate& m_animation;
    std::string m_prefix;
    int m_keyCount;
    UniqueIDs& m_ids;
    std::unique_ptr<CCOLLADATemplate> m_sampler = CCOLLADATemplate::Create("sampler");
};

}  // namespace

std::string WriteSampler(CCOLLADATemplate& animation, const CSLBaseFCurve& curve, UniqueIDs& ids) {
    const EFCurveInterpolationType kind = curve.GetInterpolationType();
    const KeyData keys = GetKeyData(curve);
    SamplerWriter writer(animation, curve.GetKeyCount(), ids);

    writer.WriteAnimationSource("input", "INPUT", TinyVariant::FloatArray(keys.times), {"TIME"});
    writer.WriteAnimationSource("output", "OUTPUT", TinyVariant::FloatArray(keys.values), {"VALUE"});
    if (kind != kConstant && kind != kLinear) {
        const auto tangent = kind == kHermite ? std::vector<TextView>{"Y"} : std::vector<TextView>{"X", "Y"};
        writer.WriteAnimationSource("InTan", "IN_TANGENT", TinyVariant::FloatArray(keys.inTangents), tangent);
        writer.WriteAnimationSource("OutTan", "OUT_TANGENT", TinyVariant::FloatArray(keys.outTangents), tangent);
    }
    writer.WriteAnimationSource("interp", "INTERPOLATION", InterpolationNames(kind, curve.GetKeyCount()),
                                {"INTERPOLATION"});
    return writer.Finish();
}

}  // namespace lanthorn
