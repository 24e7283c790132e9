#pragma once

#include <cstdint>

#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

/// An envelope has a weight for every vertex, so a skin takes joints times vertices of them, at 8 bytes each, for each
/// node that instances it. A document may ask for this many...
inline constexpr std::int64_t kSkinWeightAllowance = 1 << 23;
/// ...and this many more for each number in the "vcount" and "v" of its skins. A skin that would go beyond that is
/// reported and gets no envelopes; it stays in the document.
inline constexpr std::int64_t kSkinWeightAllowancePerNumber = 256;

/// Gives each of the load's pending skins its envelopes, and its models their base poses. Needs all nodes.
void ReadPendingSkins(SLLoadContext& context);

}  // namespace lanthorn
