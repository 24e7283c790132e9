// The keys of f-curves, to and from the "sampler" and "source" elements of an "animation".
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/fcurve_type.h"

namespace lanthorn {

class CSLBaseFCurve;
class UniqueIDs;

inline constexpr int kMatrixCellCount = 16;
/// The name of constant interpolation in a document.
inline constexpr TextView kStepName = "STEP";

/// The name of a matrix's value as a component. They come row by row, like those of a "matrix" element.
std::string MatrixCellName(int cell);

/// What a "source" element offers to a sampler. It looks into the document, and is valid until that changes.
struct AnimationSource {
    /// Nothing without a "float_array" that has content.
    std::optional<std::span<const float>> floats;
    int stride = 1;
    /// The names of the values of one key. None when there are more than any target has.
    std::vector<std::string> components;
    /// Nothing without a "Name_array".
    std::optional<EFCurveInterpolationType> interpolation;
};

/// The sources that a "sampler" names, each null when absent.
struct Sampler {
    const AnimationSource* times = nullptr;
    const AnimationSource* values = nullptr;
    const AnimationSource* inTangents = nullptr;
    const AnimationSource* outTangents = nullptr;
    const AnimationSource* interpolations = nullptr;

    /// Nothing unless the arrays are there and long enough for one another.
    std::optional<std::size_t> KeyCount() const;
    /// Appends the keys of one component, in the curve's own kind. 2, with nothing appended, when they cannot be read.
    int AppendKeysTo(CSLBaseFCurve& curve, int component) const;
};

/// Finds the samplers of channels. It reads each element once, however many others share it.
class SamplerReader {
public:
    /// Gives the element that the "source" attribute of another one names, or null.
    using Resolver = std::function<CCOLLADATemplate*(const CCOLLADATemplate* referrer)>;

    explicit SamplerReader(Resolver resolve = &CCOLLADATemplate::ResolveSource) : m_resolve(std::move(resolve)) {}

    /// Has no sources when the channel names no sampler. Valid as long as the reader.
    const Sampler& SamplerOf(const CCOLLADATemplate& channel);
    /// The kind that the first "Name_array" below the element gives to all keys; nothing when there is none.
    std::optional<EFCurveInterpolationType> InterpolationBelow(const CCOLLADATemplate& element);

private:
    const AnimationSource* SourceOf(const CCOLLADATemplate* element);

    Resolver m_resolve;
    std::unordered_map<const CCOLLADATemplate*, Sampler> m_samplers;
    std::unordered_map<const CCOLLADATemplate*, AnimationSource> m_sources;
};

/// A curve as one of the values of a sampler's keys.
struct SamplerComponent {
    CSLBaseFCurve* curve;
    /// Such as "X" or "(0)(3)". A curve that has the sampler to itself needs none.
    std::string name;
};

/// Whether the curves have keys of one kind at the same times.
bool CanShareSampler(const CSLBaseFCurve& a, const CSLBaseFCurve& b);

/// Appends a sampler and its sources, with ids that are derived from the animation's, and returns the sampler's id.
/// There must be a component, and all must be able to share.
std::string WriteSampler(CCOLLADATemplate& animation, std::span<const SamplerComponent> components, UniqueIDs& ids);

}  // namespace lanthorn
