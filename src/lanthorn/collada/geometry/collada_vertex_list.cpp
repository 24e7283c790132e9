#include "lanthorn/collada/geometry/collada_vertex_list.h"

#include <algorithm>
#include <numeric>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"

namespace lanthorn {
namespace {

std::vector<CCOLLADATemplate*> ShownInputs(const CCOLLADATemplate& vertices) {
    const CCOLLADATemplate* firstNormal = FindInput(vertices, CSLQELShape::kNormal);
    std::vector<CCOLLADATemplate*> inputs = vertices.Children("input");
    std::erase_if(inputs, [&](const CCOLLADATemplate* input) {
        return input == firstNormal || input->Attribute("semantic").empty();
    });
    return inputs;
}

}  // namespace

CSLCOLLADAVertexList::CSLCOLLADAVertexList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* storage,
                                           const CCOLLADATemplate* vertices, const CSLCOLLADAShape& shape)
    : CSLQELVertexList(scene, parent, storage) {
    if (!vertices) return;
    const std::vector<CCOLLADATemplate*> inputs = ShownInputs(*vertices);
    const auto first = std::ranges::find_if(
        inputs, [](const CCOLLADATemplate* input) { return !input->Attribute("source").IsNull(); });
    const CSLCOLLADAShape::SourceList* counted =
        first == inputs.end() ? nullptr : shape.FindSource(SourceIDOf(**first));
    if (!counted || AttributeOf(counted->Accessor(), "count").IsNull()) return;

    GeometryTable& geometries = COLLADASceneOf(*this).Geometries();
    if (!geometries.AffordIndices(counted->GetCount() * std::ssize(inputs))) return;
    CSLQELVertexList::SetCount(counted->GetCount());
    for (const CCOLLADATemplate* input : inputs) {
        const CSLCOLLADAShape::SourceList* list = shape.FindSource(SourceIDOf(*input));
        if (list && list->HoldsFloats() && list->GetCount() < GetCount()) {
            geometries.Report(*vertices, Join("\"", list->GetSourceID(), "\" is too short, and is left out"));
            continue;
        }
        if (const IndexArray* column = GetAttributeByIndex(AddAttribute(input->Attribute("semantic")))) {
            const std::span<std::int32_t> indices = column->Records();
            std::iota(indices.begin(), indices.end(), 0);
        }
    }
}

bool CSLCOLLADAVertexList::IsReordered() const {
    return std::ranges::any_of(IndexLists(), [](const IndexArray* column) {
        const std::span<const std::int32_t> indices = column->Records();
        std::int32_t next = 0;
        return std::ranges::count(indices, 0) != std::ssize(indices) &&
               !std::ranges::all_of(indices, [&](std::int32_t index) { return index == next++; });
    });
}

}  // namespace lanthorn
