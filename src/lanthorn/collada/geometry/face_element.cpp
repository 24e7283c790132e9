// What a face element is, and how it is read.
#include "lanthorn/collada/geometry/face_element.h"

#include <algorithm>
#include <limits>

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"

namespace lanthorn {
namespace {

using Values = std::span<const std::int32_t>;

template <typename List>
std::unique_ptr<QELFaceList> MakeColumns(CSLScene& scene, TextView typeName) {
    auto storage = CdotQELTemplate::Create();
    storage->InitFromSchema(typeName, scene.Parser());
    auto list = std::make_unique<List>(&scene, nullptr, storage.get());
    list->AdoptTemplate(std::move(storage));
    return list;
}

Values IntegersOf(const CCOLLADATemplate* element) {
    return element ? element->Value().Elements<std::int32_t>() : Values();
}

/// Copies the value at the offset of each tuple, and tells whether all of them lie from 0 to below the limit.
bool FillColumn(std::span<std::int32_t> column, std::span<const Values> runs, std::size_t stride, std::size_t offset,
                int limit) {
    const auto unsignedLimit = static_cast<std::uint32_t>(limit);
    auto out = column.begin();
    bool areBelow = true;
    for (const Values run : runs) {
        for (std::size_t at = offset; at < run.size(); at += stride) {
            // A negative index is a large unsigned one.
            areBelow &= static_cast<std::uint32_t>(run[at]) < unsignedLimit;
            *out++ = run[at];
        }
    }
    return areBelow;
}

}  // namespace

bool FaceElement::IsFaceElement(const CdotQELTemplate& candidate) {
    return candidate.IsNamed("triangles") || candidate.IsNamed("polylist") || candidate.IsNamed("polygons");
}

FaceElement::FaceElement(CSLScene& scene, CCOLLADATemplate& element)
    : m_element(&element),
      m_columns(element.IsNamed("triangles") ? MakeColumns<CSLQELTriangleList>(scene, "QEL_TriangleList")
                                             : MakeColumns<CSLQELPolygonList>(scene, "QEL_PolygonList")) {}

CSLQELSubComponentList::IndexArray* FaceElement::NodeCounts() const {
    auto* polygons = dynamic_cast<CSLQELPolygonList*>(m_columns.get());
    return polygons ? &polygons->GetPolygonNodeCounts() : nullptr;
}

void FaceElement::SetSymbol(TextView symbol, bool hasMaterial) {
    if (symbol != Symbol()) m_element->SetAttribute("material", symbol);
    m_symbolHasMaterial = hasMaterial;
}

void FaceElement::Report(TextView problem) const {
    COLLADASceneOf(*m_columns).Geometries().Report(*Element(), problem);
}

/// Exporters write -1 for a corner that lacks an attribute, which is no reason to lose the faces.
bool FaceElement::Read(const CSLCOLLADAShape& shape, int vertexCount) {
    const std::vector<CCOLLADATemplate*> inputs = m_element->Children("input");
    if (std::ranges::any_of(inputs, [](const CCOLLADATemplate* input) { return OffsetOf(*input) < 0; })) {
        Report("an offset is negative; the faces are left out");
        return false;
    }
    const std::int64_t stride = StrideOf(inputs);
    const std::vector<Values> runs = ReadFaces(stride);
    std::int64_t nodeCount = 0;
    for (const Values run : runs) nodeCount += std::ssize(run) / stride;

    ReadInputs(inputs);
    GeometryTable& geometries = COLLADASceneOf(shape).Geometries();
    if (!geometries.AffordIndices(nodeCount * (std::ssize(m_inputs) + 1))) return false;
    if (!std::in_range<int>(nodeCount) || m_columns->SetCount(static_cast<int>(nodeCount)) != kOk) {
        Report("there is not enough memory; the faces are left out");
        return false;
    }
    if (nodeCount == 0) return true;

    const int vertexOffset = m_vertexInput ? OffsetOf(*m_vertexInput.Get()) : 0;
    if (!FillColumn(m_columns->GetVertexIndices().Records(), runs, stride, vertexOffset, std::max(vertexCount, 0))) {
        Report("a vertex index is out of range; the faces are left out");
        return false;
    }
    for (const StoredInput& stored : m_inputs) {
        const CSLCOLLADAShape::SourceList* list = shape.FindSource(SourceIDOf(*stored.input.Get()));
        const bool isChecked = list && list->HoldsFloats();
        const int limit = isChecked ? list->GetCount() : std::numeric_limits<int>::max();
        const Indices indices = stored.column->GetValue().Elements<std::int32_t>();
        if (FillColumn(indices, runs, stride, OffsetOf(*stored.input.Get()), limit) || !isChecked) continue;

        Report(Join("an index into \"", list->GetSourceID(), "\" is out of range; ",
                    limit > 0 ? "it is read as 0" : "the faces are left out"));
        if (limit == 0) return false;
        std::ranges::replace_if(
            indices, [=](std::int32_t index) { return index < 0 || index >= limit; }, 0);
    }
    return true;
}

std::vector<Values> FaceElement::ReadFaces(std::int64_t stride) {
    if (!m_element->IsNamed("polygons")) return {ReadCountedFaces(stride)};
    std::vector<Values> runs;
    for (const CCOLLADATemplate* polygon : m_element->Children("p")) {
        const Values values = IntegersOf(polygon);
        const std::int64_t nodes = std::ssize(values) / stride;
        NodeCounts()->Add(static_cast<std::int32_t>(nodes));
        runs.push_back(values.first(nodes * stride));
    }
    return runs;
}

Values FaceElement::ReadCountedFaces(std::int64_t stride) {
    const Values values = IntegersOf(m_element->Child("p"));
    const std::int64_t present = std::ssize(values) / stride;
    const int declared = ParseInt(m_element->Attribute("count"));
    std::int64_t faces = 0;
    std::int64_t nodes = 0;
    if (CSLQELSubComponentList::IndexArray* nodeCounts = NodeCounts()) {
        for (const std::int32_t count : IntegersOf(m_element->Child("vcount"))) {
            if (faces >= declared || count < 0 || count > present - nodes) break;
            faces = nodeCounts->Add(count);
            nodes += count;
        }
    } else {
        faces = std::clamp<std::int64_t>(declared, 0, present / 3);
        nodes = 3 * faces;
    }
    if (faces != declared) Report(Join("the count is ", FormatInt(declared), ", but ", FormatInt(faces), " are there"));
    return values.first(nodes * stride);
}

void FaceElement::ReadInputs(std::span<CCOLLADATemplate* const> inputs) {
    for (CCOLLADATemplate* input : inputs) {
        const TextView semantic = input->Attribute("semantic");
        if (semantic == "VERTEX") {
            m_vertexInput = input;
            continue;
        }
        const TextView id = SourceIDOf(*input);
        const int index = m_columns->AddAttribute(id.empty() ? semantic : AttributeNameOf(id, GeometryIDOf(Element())));
        if (index < 0) continue;
        m_columns->SetInputSemantic(index, semantic);
        m_columns->SetInputSource(index, input->Attribute("source"));
        m_inputs.push_back({Link(m_columns->GetAttributeByIndex(index)->ParameterReference()), Link(input),
                            Join(input->Attribute("source"))});
    }
}

}  // namespace lanthorn
