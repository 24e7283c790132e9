/*
 * Reads and adds the "input" children of an element, and works out from their offsets how long a
 * tuple of indices is. When inputs move, `RearrangeTuples` carries existing tuples over to the new
 * layout, for which the caller must have taken the stride and the offsets before changing them.
 * The remaining helpers deal with ids, such as finding one that nothing in a mesh has.
 */
#include "lanthorn/collada/geometry/inputs.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/elements.h"

namespace lanthorn {

TextView GeometryIDOf(const CdotQELTemplate* part) {
    const CdotQELTemplate* mesh = part ? part->GetParent() : nullptr;
    return AttributeOf(mesh ? mesh->GetParent() : nullptr, "id");
}

int InputCountOf(const CCOLLADATemplate& parent) {
    int count = 0;
    for (CdotQELTemplate* child : parent.GetChildren()) count += AsInput(child) ? 1 : 0;
    return count;
}

CCOLLADATemplate* AddInput(CCOLLADATemplate& parent, TextView semantic, TextView url) {
    CCOLLADATemplate* input = AddEmptyElement(parent, "input");
    input->AddAttribute("semantic", semantic);
    input->AddAttribute("source", url);
    return input;
}

TextView SourceIDOf(const CCOLLADATemplate& input) {
    return FragmentOf(input.Attribute("source"));
}

int OffsetOf(const CCOLLADATemplate& input) {
    return ParseInt(input.Attribute("offset"));
}

std::int64_t StrideOf(const CCOLLADATemplate& faces) {
    // Starting at 0 gives a stride of 1 when there are no inputs, and leaves negative offsets out
    // of account.
    int largest = 0;
    for (CdotQELTemplate* child : faces.GetChildren()) {
        if (const CCOLLADATemplate* input = AsInput(child)) largest = std::max(largest, OffsetOf(*input));
    }
    // Widened before the addition, so that the largest int does not overflow.
    return std::int64_t{largest} + 1;
}

void RearrangeTuples(CCOLLADATemplate& top, std::int64_t oldStride, std::span<const int> oldOffsets) {
    // Goes down first, so a "ph" has its "p" and "h" children rebuilt although it holds no tuples
    // itself.
    for (CCOLLADATemplate* child : top.Children()) RearrangeTuples(*child, oldStride, oldOffsets);
    if (!top.IsNamed("p") && !top.IsNamed("h")) return;

    const std::vector<std::int32_t> old = top.Integers();
    std::vector<std::int32_t> tuples;
    // An incomplete last tuple is dropped: 7 values with a stride of 3 give 2 tuples. Each old
    // offset must be less than the stride, or the read would leave its tuple.
    for (std::int64_t first = 0; first + oldStride <= std::ssize(old); first += oldStride) {
        for (const int offset : oldOffsets) tuples.push_back(offset < 0 ? 0 : old[first + offset]);
    }
    top.Params().Clear();
    top.AddParameter("indices", TinyVariant::IntArray(tuples, static_cast<int>(oldOffsets.size())));
}

std::string UnusedID(CCOLLADATemplate* mesh, TextView id) {
    std::unordered_set<std::string_view> taken;
    if (mesh) {
        for (const CCOLLADATemplate* element : WithDescendants(*mesh)) taken.insert(element->Attribute("id"));
    }
    std::string unused(id);
    // With "a" and "a1" taken, "a" becomes "a2". Without a mesh nothing is taken, and the id comes
    // back unchanged.
    for (int number = 1; taken.contains(unused); ++number) unused = Join(id, FormatInt(number));
    return unused;
}

}  // namespace lanthorn
