/*
 * Writes one or more curves as a single "sampler" with its "source" elements. GetKeyData first
 * gathers the keys into flat lists, and the layout functions describe how each list divides into
 * parameters. SamplerWriter then adds a source and a matching input for each list, and Finish puts
 * the sampler behind them. Callers must make sure through CanShareSampler that the curves go
 * together, since times, kind and key count are taken from the first one alone.
 */
#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/animation/sampler.h"
#include "lanthorn/collada/document/unique_ids.h"
#include "lanthorn/scene/animation/fcurve.h"

namespace lanthorn {
namespace {

using enum EFCurveInterpolationType;

/// Keys as a document holds them: one list for each source.
struct KeyData {
    std::vector<float> times;
    std::vector<float> values;
    // Both stay empty for constant and linear keys. Otherwise each value comes with one number per
    // side for a slope, or two for a handle.
    std::vector<float> inTangents;
    std::vector<float> outTangents;

    /// Does nothing without keys.
    template <typename Key>
    void AddValue(const Key* keys, int index) {
        if (!keys) return;
        const Key& key = keys[index];
        values.push_back(key.value);
        if constexpr (requires { key.inSlope; }) {
            // Unlike a negation, the difference leaves a zero without a sign.
            inTangents.push_back(0 - key.inSlope);
            outTangents.push_back(key.outSlope);
        } else if constexpr (requires { key.in; }) {
            // Handles are relative to their key and become absolute points here, the reverse of
            // TakeHandlesFromPoints: time 3, value 5 and a handle of (-1, -1) give (2, 4).
            inTangents.insert(inTangents.end(), {key.time + key.in.time, key.value + key.in.value});
            outTangents.insert(outTangents.end(), {key.time + key.out.time, key.value + key.out.value});
        }
    }
};

// Keys form the outer loop and components the inner one, so two curves give x0, y0, x1, y1.
// KeyReader::PlaceOf counts on this order.
KeyData GetKeyData(std::span<const SamplerComponent> components) {
    const CSLBaseFCurve& first = *components.front().curve;
    KeyData data;
    for (int index = 0, count = first.GetKeyCount(); index < count; ++index) {
        data.times.push_back(first.GetKeyTime(index));
        for (const SamplerComponent& component : components) {
            // All five lists are tried, and AddValue skips the null ones. A curve must offer just
            // one, or a key would get several values and the arrays would no longer match the
            // stride.
            data.AddValue(component.curve->GetConstantKeyListPtr(), index);
            data.AddValue(component.curve->GetLinearKeyListPtr(), index);
            data.AddValue(component.curve->GetHermiteKeyListPtr(), index);
            data.AddValue(component.curve->GetBezierKeyListPtr(), index);
            data.AddValue(component.curve->GetCubicKeyListPtr(), index);
        }
    }
    return data;
}

/// The "param" elements of an accessor.
struct AccessorLayout {
    // These are views into the components' names or into literals, so a layout must not outlive
    // the components.
    std::vector<TextView> names;
    TextView type = "float";

    // A matrix is one name but 16 numbers; three plain components have a stride of 3.
    std::int64_t Stride() const { return std::ssize(names) * (type == "float4x4" ? kMatrixCellCount : 1); }
};

AccessorLayout ValueLayout(std::span<const SamplerComponent> components) {
    // A lone component is called "VALUE", whatever its own name is.
    if (components.size() == 1) return {{"VALUE"}};
    AccessorLayout layout;
    bool isMatrix = std::ssize(components) == kMatrixCellCount;
    for (const SamplerComponent& component : components) {
        // The size of the list is the index of the present component, so each of the 16 must have
        // the name of its own cell. One out of order, and all are written as separate floats.
        isMatrix = isMatrix && component.name == MatrixCellName(static_cast<int>(layout.names.size()));
        layout.names.emplace_back(component.name);
    }
    return isMatrix ? AccessorLayout{{"TRANSFORM"}, "float4x4"} : layout;
}

/// A slope is one number, and a handle a point.
AccessorLayout TangentLayout(EFCurveInterpolationType kind, std::size_t componentCount) {
    AccessorLayout layout;
    for (std::size_t component = 0; component < componentCount; ++component) {
        // Two Hermite components give Y Y with a stride of 2, and two Bezier ones X Y X Y with a
        // stride of 4, just as AddValue pushes them.
        if (kind != kHermite) layout.names.emplace_back("X");
        layout.names.emplace_back("Y");
    }
    return layout;
}

TinyVariant InterpolationNames(EFCurveInterpolationType kind, int keyCount) {
    // Cubic keys are written under the Bezier name, since their handles are points as well.
    // InterpolationOf therefore reads them back as kBezier.
    const TextView name = kind == kConstant ? kStepName : kInterpolationNames.ToText(kind == kCubic ? kBezier : kind);
    std::string names;
    for (int key = 0; key < keyCount; ++key) names.append(key > 0 ? " " : "").append(name);
    return TinyVariant::String(names);
}

class SamplerWriter {
public:
    SamplerWriter(CCOLLADATemplate& animation, int keyCount, UniqueIDs& ids)
        : m_animation(animation), m_prefix(Join(animation.Attribute("id"), "-")), m_keyCount(keyCount), m_ids(ids) {}

    /// `values` are floats or a text of names.
    void WriteAnimationSource(TextView name, TextView semantic, TinyVariant values, const AccessorLayout& layout) {
        CCOLLADATemplate& source = *m_animation.AddChild("source");
        // References are built from what Assign returns and not from the name that was asked for,
        // so that they follow the id the element really has.
        const std::string id = m_ids.Assign(source, Join(m_prefix, name));
        CCOLLADATemplate& input = *m_sampler->AddChild("input");
        input.AddAttribute("semantic", semantic);
        input.AddAttribute("source", Join("#", id));

        // The kind of array has to be chosen before the values are moved away below.
        CCOLLADATemplate& array = *source.AddChild(values.IsString() ? "Name_array" : "float_array");
        // This counts single numbers, while the accessor's count is in keys: 5 keys of three
        // Bezier components have 5 * 6 = 30 tangent numbers.
        array.AddAttribute("count", FormatInt(m_keyCount * layout.Stride()));
        const std::string arrayID = m_ids.Assign(array, Join(id, "-array"));
        array.AddParameter(nullptr, std::move(values));

        CCOLLADATemplate& accessor = *source.AddChild("technique_common")->AddChild("accessor");
        accessor.AddAttribute("source", Join("#", arrayID));
        accessor.AddAttribute("count", FormatInt(m_keyCount));
        accessor.AddAttribute("stride", FormatInt(layout.Stride()));
        for (const TextView parameter : layout.names) {
            CCOLLADATemplate& param = *accessor.AddChild("param");
            param.AddAttribute("name", parameter);
            param.AddAttribute("type", layout.type);
        }
    }

    /// Puts the sampler behind its sources, and returns its id.
    std::string Finish() {
        // The move leaves m_sampler null, so no source can be written after this.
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

bool CanShareSampler(const CSLBaseFCurve& a, const CSLBaseFCurve& b) {
    const int count = a.GetKeyCount();
    // Equal counts are established first, which makes each index below valid for both curves.
    if (a.GetInterpolationType() != b.GetInterpolationType() || b.GetKeyCount() != count) return false;
    for (int index = 0; index < count; ++index) {
        // Times are compared exactly, because only the first curve's times are written and the
        // other curves would silently take them over.
        if (a.GetKeyTime(index) != b.GetKeyTime(index)) return false;
    }
    return true;
}

std::string WriteSampler(CCOLLADATemplate& animation, std::span<const SamplerComponent> components, UniqueIDs& ids) {
    const EFCurveInterpolationType kind = components.front().curve->GetInterpolationType();
    const int keyCount = components.front().curve->GetKeyCount();
    const KeyData keys = GetKeyData(components);
    SamplerWriter writer(animation, keyCount, ids);

    writer.WriteAnimationSource("input", "INPUT", TinyVariant::FloatArray(keys.times), {{"TIME"}});
    writer.WriteAnimationSource("output", "OUTPUT", TinyVariant::FloatArray(keys.values), ValueLayout(components));
    // Constant and linear keys have left the tangent lists empty, so no sources are written for
    // them.
    if (kind != kConstant && kind != kLinear) {
        const AccessorLayout layout = TangentLayout(kind, components.size());
        writer.WriteAnimationSource("InTan", "IN_TANGENT", TinyVariant::FloatArray(keys.inTangents), layout);
        writer.WriteAnimationSource("OutTan", "OUT_TANGENT", TinyVariant::FloatArray(keys.outTangents), layout);
    }
    writer.WriteAnimationSource("interp", "INTERPOLATION", InterpolationNames(kind, keyCount),
                                {{"INTERPOLATION"}, "Name"});
    return writer.Finish();
}

}  // namespace lanthorn
