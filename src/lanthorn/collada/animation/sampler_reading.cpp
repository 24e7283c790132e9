/*
 * Turns the "sampler" and "source" elements of a document into keys of a curve. SamplerReader
 * resolves a channel to its sampler and fills a Sampler with pointers into its own cache of
 * sources. Sampler::AppendKeysTo then checks the arrays against one another, and a KeyReader
 * copies one component into the list that fits the curve's kind. The checks must come first,
 * because KeyReader indexes the arrays without testing bounds.
 */
#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/animation/sampler.h"
#include "lanthorn/scene/animation/fcurve.h"

namespace lanthorn {
namespace {

using enum EFCurveInterpolationType;

struct SamplerInput {
    TextView semantic;
    // A pointer to member lets SamplerOf set the field that belongs to a semantic without a branch
    // for each.
    const AnimationSource* Sampler::*source;
};

constexpr SamplerInput kSamplerInputs[] = {{"INPUT", &Sampler::times},
                                           {"OUTPUT", &Sampler::values},
                                           {"IN_TANGENT", &Sampler::inTangents},
                                           {"OUT_TANGENT", &Sampler::outTangents},
                                           {"INTERPOLATION", &Sampler::interpolations}};

/// A curve has one kind of key, so of mixed names the richest wins. Documents that we wrote before called a step
/// "CONSTANT".
EFCurveInterpolationType InterpolationOf(TextView names) {
    // The order is the ranking, and the first hit returns: a text that names both linear and
    // Bezier gives kBezier. The step name is tried after all of these, and a text without any
    // known name counts as linear.
    for (const EFCurveInterpolationType kind : {kBezier, kHermite, kCubic, kLinear, kConstant}) {
        if (names.Contains(kInterpolationNames.ToText(kind))) return kind;
    }
    return names.Contains(kStepName) ? kConstant : kLinear;
}

std::vector<std::string> ComponentsOf(const CCOLLADATemplate& accessor) {
    // Far beyond that of any member. Every channel of the sampler looks the name up.
    constexpr std::size_t kLongestName = 256;
    std::vector<std::string> components;
    for (const CCOLLADATemplate* param : accessor.Children("param")) {
        if (param->Attribute("type") == "float4x4") {
            for (int cell = 0; cell < kMatrixCellCount; ++cell) components.push_back(MatrixCellName(cell));
        } else {
            components.emplace_back(param->Attribute("name").substr(0, kLongestName));
        }
        // One matrix gives 16 names and passes, while a matrix and one more value give 17 and
        // empty the list. Checking after each "param" also keeps a long accessor from piling up
        // names.
        if (std::ssize(components) > kMatrixCellCount) return {};
    }
    return components;
}

AnimationSource ReadSource(const CCOLLADATemplate& element) {
    AnimationSource source;
    if (const CCOLLADATemplate* array = element.Child("float_array"); array && array->Value().IsArrayOf<float>()) {
        source.floats = array->Value().Elements<float>();
    }
    if (const CCOLLADATemplate* names = element.FindDescendant("Name_array")) {
        source.interpolation = InterpolationOf(names->Text());
    }
    if (const CCOLLADATemplate* accessor = element.FindDescendant("accessor")) {
        // A missing stride keeps the default of 1. One below 1 is stored as it is, and KeyCount
        // refuses it when the source serves as values.
        if (const TextView stride = accessor->Attribute("stride"); !stride.IsNull()) source.stride = ParseInt(stride);
        source.components = ComponentsOf(*accessor);
    }
    return source;
}

// A missing source and one without floats both give an empty span.
std::span<const float> FloatsOf(const AnimationSource* source) {
    return source && source->floats ? *source->floats : std::span<const float>();
}

/// Makes the keys of one component of a sampler whose arrays have been checked, and that has keys.
class KeyReader {
public:
    KeyReader(const Sampler& sampler, int component)
        : m_times(FloatsOf(sampler.times)),
          m_values(FloatsOf(sampler.values)),
          m_in(FloatsOf(sampler.inTangents)),
          m_out(FloatsOf(sampler.outTangents)),
          m_stride(sampler.values->stride),
          m_component(component) {}

    template <typename Key>
    int AppendTo(CSLBaseFCurve::KeyList<Key>& list) const {
        const int kept = list.GetUsed();
        if (!std::in_range<int>(kept + m_times.size())) return kRefused;
        // An unchanged count is taken as a failed resize. This works only because AppendKeysTo
        // returns early for a sampler without keys; otherwise adding nothing would look like a
        // failure.
        if (list.ResizeExact(static_cast<int>(kept + m_times.size())) == kept) return kRefused;

        const std::span<Key> keys = list.Records().subspan(kept);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Shape may leave the tangents untouched, so the record is reset first.
            keys[i] = {};
            keys[i].time = m_times[i];
            keys[i].value = m_values[PlaceOf(i)];
            // Handles are computed relative to the key's time and value, so Shape has to run after
            // both are set.
            Shape(keys[i], i);
        }
        return kOk;
    }

    /// Tangents that are there must cover every key.
    bool HasSlopesOrNone() const { return m_in.empty() || TangentWidth() > 0; }

private:
    // Values lie key by key: with a stride of 3, component 1 of key 2 is at 2 * 3 + 1 = 7.
    std::size_t PlaceOf(std::size_t key) const { return key * m_stride + m_component; }
    // Numbers per tangent, rounded down. With 4 keys and a stride of 3, 12 floats give 1 (a
    // slope), 24 give 2 (a point), and 8 give 0, which is too few to cover every key.
    std::size_t TangentWidth() const { return m_in.size() / m_times.size() / m_stride; }

    void Shape(CSLConstantKey& /*key*/, std::size_t /*index*/) const {}
    void Shape(CSLLinearKey& /*key*/, std::size_t /*index*/) const {}

    void Shape(CSLHermiteKey& key, std::size_t index) const {
        if (m_in.empty()) return;
        // The curve holds the incoming slope with the opposite sign to the document's. GetKeyData
        // turns it back when writing. Reading m_out at the same place relies on KeyCount, which
        // demands tangent arrays of equal size.
        key.inSlope = -m_in[PlaceOf(index)];
        key.outSlope = m_out[PlaceOf(index)];
    }

    void Shape(CSLCubicKey& key, std::size_t index) const {
        // Cubic keys take tangents only as points and only when the size matches exactly. In any
        // other case the handles keep their defaults and the key is still read.
        if (m_in.size() == 2 * m_times.size() * m_stride) TakeHandlesFromPoints(key, index);
    }

    /// A tangent of one value reaches a third of the way to the neighbouring key.
    void Shape(CSLBezierKey& key, std::size_t index) const {
        if (TangentWidth() == 2) TakeHandlesFromPoints(key, index);
        if (TangentWidth() != 1) return;
        // The first and the last key lack a neighbour on one side and use a distance of 1 there.
        // With keys at 0, 3 and 9, the middle one gets handle times of -1 and 2.
        const float before = index > 0 ? key.time - m_times[index - 1] : 1;
        const float after = index + 1 < m_times.size() ? m_times[index + 1] - key.time : 1;
        key.in = {-before / 3, -m_in[PlaceOf(index)]};
        key.out = {after / 3, m_out[PlaceOf(index)]};
    }

    template <typename Key>
    void TakeHandlesFromPoints(Key& key, std::size_t index) const {
        // Each tangent is a pair of time and value, hence the factor of 2. The document's points
        // are absolute and the handles relative: for a key at time 3 with value 5, the point (2,
        // 4) becomes (-1, -1).
        const std::size_t at = 2 * PlaceOf(index);
        key.in = {m_in[at] - key.time, m_in[at + 1] - key.value};
        key.out = {m_out[at] - key.time, m_out[at + 1] - key.value};
    }

    std::span<const float> m_times;
    std::span<const float> m_values;
    std::span<const float> m_in;
    std::span<const float> m_out;
    std::size_t m_stride;
    std::size_t m_component;
};

}  // namespace

// Cell 7 is "(1)(3)": row 7 / 4 = 1, column 7 % 4 = 3.
std::string MatrixCellName(int cell) {
    return Join("(", FormatInt(cell / 4), ")(", FormatInt(cell % 4), ")");
}

std::optional<std::size_t> Sampler::KeyCount() const {
    if (!times || !values || values->stride < 1) return std::nullopt;
    // Tangents may be absent, but a tangent source that is named must have floats.
    for (const AnimationSource* source : {times, values, inTangents, outTangents}) {
        if (source && !source->floats) return std::nullopt;
    }
    const std::size_t count = times->floats->size();
    const bool fits =
        values->floats->size() / values->stride >= count && FloatsOf(inTangents).size() == FloatsOf(outTangents).size();
    return fits ? std::optional(count) : std::nullopt;
}

int Sampler::AppendKeysTo(CSLBaseFCurve& curve, int component) const {
    const std::optional<std::size_t> count = KeyCount();
    if (!count || component < 0 || component >= values->stride) return kRefused;
    if (*count == 0) return kOk;

    const KeyReader keys(*this, component);
    switch (curve.GetInterpolationType()) {
        case kConstant: return keys.AppendTo(*curve.GetConstantKeyList());
        case kLinear: return keys.AppendTo(*curve.GetLinearKeyList());
        // Hermite keys need this test because their Shape reads the slopes without looking at the
        // width. The Bezier and cubic ones check it themselves.
        case kHermite: return keys.HasSlopesOrNone() ? keys.AppendTo(*curve.GetHermiteKeyList()) : kRefused;
        case kBezier: return keys.AppendTo(*curve.GetBezierKeyList());
        default: return keys.AppendTo(*curve.GetCubicKeyList());
    }
}

const Sampler& SamplerReader::SamplerOf(const CCOLLADATemplate& channel) {
    const CCOLLADATemplate* element = m_resolve(&channel);
    // A null element gets an entry too, so all channels without a sampler share one empty Sampler.
    const auto [entry, isNew] = m_samplers.try_emplace(element);
    if (!isNew || !element) return entry->second;

    for (const CCOLLADATemplate* input : element->Children("input")) {
        const auto* row = std::ranges::find(kSamplerInputs, input->Attribute("semantic"), &SamplerInput::semantic);
        // Inputs with an unknown semantic are skipped, and of two with the same semantic the later
        // one counts.
        if (row != std::end(kSamplerInputs)) entry->second.*row->source = SourceOf(m_resolve(input));
    }
    return entry->second;
}

std::optional<EFCurveInterpolationType> SamplerReader::InterpolationBelow(const CCOLLADATemplate& element) {
    return SourceOf(&element)->interpolation;
}

const AnimationSource* SamplerReader::SourceOf(const CCOLLADATemplate* element) {
    if (!element) return nullptr;
    // Elements of an unordered_map stay in place when it grows, so the pointers that samplers hold
    // into this cache remain valid as it fills.
    const auto [entry, isNew] = m_sources.try_emplace(element);
    if (isNew) entry->second = ReadSource(*element);
    return &entry->second;
}

}  // namespace lanthorn
