/*
 * Turns stored keys into parameter values. The constructor picks one key list by interpolation
 * type, and later operations reach it by visiting the variant. Evaluation clamps times outside the
 * keys, finds the pair of keys around any other time, and calls the interpolation for that kind of
 * key. The index found is kept as the starting point of the next search, which the const lookups
 * share without moving it. Synchronizing writes the layout back beside the keys, unless the stored
 * layout was foreign.
 */
#include "lanthorn/scene/animation/fcurve.h"

#include <algorithm>
#include <cmath>

#include "lanthorn/base/scalar.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

/// Times that are closer than this count as one.
constexpr float kTimeTolerance = 0.0001f;

// The value between two neighbouring keys, at a time from the first one's up to the second one's.

double Interpolate(const CSLConstantKey& from, const CSLConstantKey& /*to*/, float /*time*/) {
    return from.value;
}

double Interpolate(const CSLLinearKey& from, const CSLLinearKey& to, float time) {
    const double duration = double{to.time} - from.time;
    // Avoids dividing by a duration at or near zero. Otherwise, keys of 10 at time 1 and 20 at
    // time 3 give 10 + 0.5 * 10 / 2 = 12.5 at time 1.5.
    if (duration < kTimeTolerance) return from.value;
    return from.value + (double{time} - from.time) * (double{to.value} - from.value) / duration;
}

double Interpolate(const CSLHermiteKey& from, const CSLHermiteKey& to, float time) {
    // Above zero, since the search picks a key not after the time and a successor that is after
    // it. Slopes are per unit of time, hence their scaling by the duration below.
    const double duration = double{to.time} - from.time;
    const double s = (double{time} - from.time) / duration;
    return (from.value * (2 * s + 1) + from.outSlope * duration * s) * (s - 1) * (s - 1) +
           (to.value * (3 - 2 * s) + to.inSlope * duration * (s - 1)) * s * s;
}

/// For the two kinds of key that have handles.
template <typename Key>
double Interpolate(const Key& from, const Key& to, float time) {
    // Handles are offsets from their own keys. Time is a curve in u as well, so u has to be solved
    // for before the value can be computed.
    const double u = DYFindBezierParameter(time, from.time, from.time + from.out.time, to.time + to.in.time, to.time);
    const double rise = double{to.value} - from.value;
    const double a = 3.0 * from.out.value;
    const double b = 3.0 * (rise + to.in.value - from.out.value);
    // The Bezier cubic in Horner form, relative to the first value. With a rise of 10 and both
    // handle values 0, a is 0 and b is 30, so u = 0.25 adds 0.0625 * (30 - 5) = 1.5625.
    return from.value + u * (a + u * ((b - a) + u * (rise - b)));
}

/// Looks around `hint` first, so that sampling in either direction costs a few comparisons, and then bisects. Even
/// among unsorted keys the result is not after the time, and its successor is.
template <typename Key>
int FindKey(std::span<Key> keys, float time, int hint) {
    int before = -1;
    int after = static_cast<int>(keys.size());
    const auto probe = [&](int index) {
        // Indices outside the open bounds are ignored, so a hint left from a longer list does no
        // harm. With keys at times 0 to 7, time 5.5 and hint 5, probing 5 and 6 settles the
        // search.
        if (index > before && index < after) (keys[index].time <= time ? before : after) = index;
    };
    for (const int offset : {0, 1, -1, 2}) probe(hint + offset);
    // NOLINTNEXTLINE(bugprone-infinite-loop): each probe moves one of the bounds.
    while (after - before > 1) probe(before + (after - before) / 2);
    return before;
}

/// There must be a key. The comparisons also keep a time that is no number away from the search.
template <typename Key>
float Sample(std::span<Key> keys, float time, int& lastKey) {
    if (!(time > keys.front().time)) return keys.front().value;
    if (!(time < keys.back().time)) return keys.back().value;
    // The time now lies strictly between the first and last key's times, so the result is neither
    // -1 nor the last index, and the successor read below exists.
    lastKey = FindKey(keys, time, lastKey);
    return static_cast<float>(Interpolate(keys[lastKey], keys[lastKey + 1], time));
}

}  // namespace

CSLBaseFCurve::CSLBaseFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                             EFCurveInterpolationType interpolation)
    : CSLTemplate(scene, parent, source) {
    using enum lanthorn::EFCurveInterpolationType;
    // The stored name wins over the argument. The list must be chosen before the layout check,
    // which compares the stored size with that of this kind of key.
    switch (kInterpolationNames.ToEnum(StoredText(kInterpolation)).value_or(interpolation)) {
        case kConstant: m_keys = KeyList<CSLConstantKey>(); break;
        case kLinear: m_keys = KeyList<CSLLinearKey>(); break;
        case kHermite: m_keys = KeyList<CSLHermiteKey>(); break;
        case kBezier: m_keys = KeyList<CSLBezierKey>(); break;
        default: m_keys = KeyList<CSLCubicKey>();
    }

    m_hasForeignLayout =
        StoredInt(kKeyCount) > 0 && (StoredInt(kChannelCount) != 1 || StoredInt(kValuesPerKey) != ValuesPerKey());
    if (!m_hasForeignLayout) std::visit([source](auto& list) { list.Connect(source, kKeys); }, m_keys);
    StoreLayout();
}

int CSLBaseFCurve::Synchronize() {
    const int status = TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
    StoreLayout();
    return status;
}

int CSLBaseFCurve::ValuesPerKey() const {
    // The time is not counted: a key of four floats gives 3. The operand of sizeof is not
    // evaluated, so an empty list is fine.
    return std::visit([](const auto& list) { return static_cast<int>(sizeof(list[0]) / sizeof(float)) - 1; }, m_keys);
}

void CSLBaseFCurve::StoreLayout() {
    if (m_hasForeignLayout) return;
    StoreText(kInterpolation, kInterpolationNames.ToText(GetInterpolationType()));
    StoreInt(kChannelCount, 1);
    StoreInt(kValuesPerKey, ValuesPerKey());
    StoreInt(kKeyCount, GetKeyCount());
}

int CSLBaseFCurve::Evaluate(float time) {
    // The last time starts as NaN, which fails this comparison, so the first call gets through.
    // Skipped calls leave it alone, so small steps add up: after 0, time 0.00006 is skipped but
    // 0.00012 is evaluated.
    if (m_parameter && std::fabs(time - m_lastTime) < kTimeTolerance) return kOk;
    m_lastTime = time;
    const auto drive = [&](const auto& list) {
        const auto keys = list.Records();
        if (m_parameter && !keys.empty()) m_parameter->SetFloatValue(Sample(keys, time, m_lastKey));
    };
    std::visit(drive, m_keys);
    return kOk;
}

CSLAnimatableType* CSLBaseFCurve::ConnectParameter(CSLAnimatableType* parameter) {
    if (m_parameter) return nullptr;
    m_parameter = parameter;
    return parameter;
}

int CSLBaseFCurve::AppendKeysOf(const CSLBaseFCurve& other) {
    const auto append = [&]<typename List>(List& list) {
        const List* added = std::get_if<List>(&other.m_keys);
        if (!added) return kWrongType;
        // Both counts are taken before the list grows, so appending a curve to itself copies just
        // the old keys. The pointers are fetched after growth, which may move the storage.
        const int kept = list.GetUsed();
        const int count = added->GetUsed();
        if (list.Extend(count) - kept != count) return kFailed;
        std::copy_n(added->ArrayPtr(), count, list.ArrayPtr() + kept);
        return kOk;
    };
    return std::visit(append, m_keys);
}

int CSLBaseFCurve::GetKeyCount() const {
    return std::visit([](const auto& list) { return list.GetUsed(); }, m_keys);
}

float CSLBaseFCurve::GetKeyTime(int index) const {
    if (index < 0 || index >= GetKeyCount()) return 0;
    return std::visit([index](const auto& list) { return list[index].time; }, m_keys);
}

int CSLBaseFCurve::FindKeyIndex(float time) const {
    return std::visit([&](const auto& list) { return FindKey(list.Records(), time, m_lastKey); }, m_keys);
}

float CSLBaseFCurve::NearestKeyValue(int index) const {
    const int count = GetKeyCount();
    // Clamping needs a non-empty range. With three keys, index -1 then becomes 0 and index 3
    // becomes 2.
    if (count == 0) return 0;
    return std::visit([&](const auto& list) { return list[std::clamp(index, 0, count - 1)].value; }, m_keys);
}

// A stored name that is no type's name leaves the choice to the argument, and an argument outside
// the dictionary becomes kParameter.
CSLFCurve::CSLFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveType type,
                     EFCurveInterpolationType interpolation)
    : CSLBaseFCurve(scene, parent, source, interpolation),
      m_type(kFCurveTypeNames.ToEnum(StoredText(kTargetName))
                 .value_or(kFCurveTypeNames.IsValid(type) ? type : EFCurveType::kParameter)) {}

int CSLFCurve::Synchronize() {
    const int status = TraceFailure(CSLBaseFCurve::Synchronize(), "CSLBaseFCurve::Synchronize");
    if (ParentModel()) StoreText(kObjectName, ParentModel()->GetName());
    // A stored name stays: it finds the parameter again, which the parameter's own name need not.
    if (m_type != EFCurveType::kParameter || StoredText(kTargetName).empty()) {
        StoreText(kTargetName, GetParameterName());
    }
    return status;
}

TextView CSLFCurve::GetParameterName() const {
    if (m_type != EFCurveType::kParameter) return kFCurveTypeNames.ToText(m_type);
    return m_parameter ? m_parameter->GetName() : StoredText(kTargetName);
}

int CSLActionFCurve::Synchronize() {
    const int status = CSLBaseFCurve::Synchronize();
    // The flag is read once at construction, where anything but "0" means active; a later change
    // reaches the template here.
    StoreText(kObjectName, m_active ? "1" : "0");
    return status;
}

}  // namespace lanthorn
