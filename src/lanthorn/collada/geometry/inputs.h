// The "input" elements of a mesh, and the tuples of indices that they give a meaning.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

/// The id of the geometry around a child of a "mesh"; null when there is none.
TextView GeometryIDOf(const CdotQELTemplate* part);

/// The child itself when it is an "input" element, else null: a way through the inputs without a list of them.
inline CCOLLADATemplate* AsInput(CdotQELTemplate* child) {
    CCOLLADATemplate* element = AsElement(child);
    return element && element->IsNamed("input") ? element : nullptr;
}

/// The number of "input" children.
int InputCountOf(const CCOLLADATemplate& parent);
/// A new last "input" child, without an offset.
CCOLLADATemplate* AddInput(CCOLLADATemplate& parent, TextView semantic, TextView url);
/// The id that the "source" attribute names; empty when there is none.
TextView SourceIDOf(const CCOLLADATemplate& input);
/// 0 when the input has none.
int OffsetOf(const CCOLLADATemplate& input);
/// The length of a tuple: the largest offset of the element's inputs, plus 1.
std::int64_t StrideOf(const CCOLLADATemplate& faces);

/// Rebuilds the tuples of every "p" and "h" at or below `top`: value k is what stood at `oldOffsets[k]`, or 0 where
/// that is negative.
void RearrangeTuples(CCOLLADATemplate& top, std::int64_t oldStride, std::span<const int> oldOffsets);

/// The id itself or, when something in the mesh has it, the first with a number appended that nothing has.
std::string UnusedID(CCOLLADATemplate* mesh, TextView id);

}  // namespace lanthorn
