/*
 * Turns a "vertices" element into a vertex list in two steps. `Read` takes the vertex count from
 * one source and gathers the semantics that get a column, checking the room for indices with the
 * scene's geometry table on the way. The constructor then builds the columns from that result
 * alone and numbers each of them from 0 up. `IsReordered` later tests whether the columns still
 * have that numbering.
 */
#include "lanthorn/collada/geometry/collada_vertex_list.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "lanthorn/base/short_list_room.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_attribute_list.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"

namespace lanthorn {
namespace {

struct ShownInput {
    TextView semantic;
    /// The url of the source; null when the input has none.
    TextView source;
};

/// Of the vertices of most meshes.
constexpr std::size_t kFewInputs = 4;

std::pmr::vector<ShownInput> ShownInputs(const CCOLLADATemplate& vertices, std::pmr::memory_resource& room) {
    std::pmr::vector<ShownInput> shown(&room);
    shown.reserve(kFewInputs);
    bool isFirstNormal = true;
    for (CdotQELTemplate* child : vertices.GetChildren()) {
        const CCOLLADATemplate* input = AsInput(child);
        if (!input) continue;
        const TextView semantic = input->Attribute("semantic");
        // The flag is cleared only when a normal is met, so a second "NORMAL" input is kept:
        // POSITION, NORMAL, NORMAL gives POSITION, NORMAL.
        if (semantic == CSLQELShape::kNormal && std::exchange(isFirstNormal, false)) continue;
        if (!semantic.empty()) shown.push_back({semantic, input->Attribute("source")});
    }
    return shown;
}

}  // namespace

CSLCOLLADAVertexList::Shown CSLCOLLADAVertexList::Read(const CCOLLADATemplate* vertices, const CSLCOLLADAShape& shape) {
    Shown read;
    if (!vertices) return read;
    ShortListRoom<ShownInput, kFewInputs> room;
    const std::pmr::vector<ShownInput> inputs = ShownInputs(*vertices, room);
    // The first input that has a source decides the count. If that source is not found or its
    // accessor has no count, the result stays empty and no later input is tried.
    const auto first = std::ranges::find_if(inputs, [](const ShownInput& shown) { return !shown.source.IsNull(); });
    const CSLCOLLADAShape::SourceList* counted =
        first == inputs.end() ? nullptr : shape.FindSource(FragmentOf(first->source));
    if (!counted || AttributeOf(counted->Accessor(), "count").IsNull()) return read;

    GeometryTable& geometries = COLLADASceneOf(shape).Geometries();
    // Asks for one index per vertex and input, before short sources are dropped: 8 vertices with 2
    // inputs need 16. The count is still 0 if this is refused.
    if (!geometries.AffordIndices(counted->GetCount() * std::ssize(inputs))) return read;
    read.count = counted->GetCount();
    read.semantics.reserve(inputs.size());
    for (auto shown = inputs.begin(); shown != inputs.end(); ++shown) {
        const CSLCOLLADAShape::SourceList* list =
            shown == first ? counted : shape.FindSource(FragmentOf(shown->source));
        // Only a float source that was found can be too short. With 8 vertices, one of 6 is
        // dropped and one of 10 stays; an input whose source is missing keeps its attribute.
        if (list && list->HoldsFloats() && list->GetCount() < read.count) {
            geometries.Report(*vertices, Join("\"", list->GetSourceID(), "\" is too short, and is left out"));
            continue;
        }
        read.semantics.push_back(SemanticText(shown->semantic));
    }
    return read;
}

CSLCOLLADAVertexList::CSLCOLLADAVertexList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* storage,
                                           const Shown& shown)
    : CSLQELVertexList(scene, parent, storage) {
    CSLQELVertexList::SetCount(shown.count);
    for (const CDYBCString& semantic : shown.semantics) {
        if (const IndexArray* column = GetAttributeByIndex(AddAttribute(semantic))) {
            const std::span<std::int32_t> indices = column->Records();
            std::iota(indices.begin(), indices.end(), 0);
        }
    }
}

bool CSLCOLLADAVertexList::IsReordered() const {
    return std::ranges::any_of(IndexLists(), [](const IndexArray* column) {
        const std::span<const std::int32_t> indices = column->Records();
        std::int32_t next = 0;
        // 0, 2, 1 counts as reordered; 0, 1, 2 and 0, 0, 0 do not, nor does an empty column, where
        // both counts are 0.
        return std::ranges::count(indices, 0) != std::ssize(indices) &&
               !std::ranges::all_of(indices, [&](std::int32_t index) { return index == next++; });
    });
}

}  // namespace lanthorn
