// What a face element is, and how it is read.
#include "lanthorn/collada/geometry/face_element.h"

#include <algorithm>
#include <array>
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

/// A column that the tuples fill: the value at the offset of each, and whether all of them lie from 0 to below the
/// limit.
struct ColumnFill {
    std::int32_t* out;
    std::size_t offset;
    std::uint32_t limit;
    bool areBelow = true;
};

/// Empties the column and gives it room for exactly `count` indices, which are left unset for the tuples to fill:
/// so that a column is not zeroed just before it is overwritten. False when the column holds no indices or there is
/// no memory.
bool MakeRoom(TinyVariant& column, int count) {
    return column.Resize(0) && column.Reserve(count) && std::ssize(column.SpareRoom<std::int32_t>()) >= count;
}

/// One pass over the tuples fills every column. A fixed number of columns lets the compiler unroll the inner loop
/// and keep the columns in registers, where no store of an index can change them.
template <std::size_t kColumns>
void FillFixedColumns(std::span<const Values> runs, std::size_t stride, std::span<ColumnFill> columns) {
    std::array<std::int32_t*, kColumns> outs;
    std::array<std::size_t, kColumns> offsets;
    std::array<std::uint64_t, kColumns> limits;
    std::array<bool, kColumns> areBelow;
    for (std::size_t column = 0; column < kColumns; ++column) {
        outs[column] = columns[column].out;
        offsets[column] = columns[column].offset;
        limits[column] = columns[column].limit;
        areBelow[column] = true;
    }
    std::size_t node = 0;
    for (const Values run : runs) {
        for (std::size_t first = 0; first + stride <= run.size(); first += stride, ++node) {
#pragma GCC unroll 4
            for (std::size_t column = 0; column < kColumns; ++column) {
                const std::int32_t value = run[first + offsets[column]];
                // A negative index is a large unsigned one.
                areBelow[column] &= static_cast<std::uint32_t>(value) < limits[column];
                outs[column][node] = value;
            }
        }
    }
    for (std::size_t column = 0; column < kColumns; ++column) columns[column].areBelow = areBelow[column];
}

/// Many columns are filled one after another.
void FillEachColumn(std::span<const Values> runs, std::size_t stride, std::span<ColumnFill> columns) {
    for (ColumnFill& column : columns) {
        for (const Values run : runs) {
            for (std::size_t at = column.offset; at < run.size(); at += stride) {
                column.areBelow &= static_cast<std::uint32_t>(run[at]) < column.limit;
                *column.out++ = run[at];
            }
        }
    }
}

void FillColumns(std::span<const Values> runs, std::size_t stride, std::span<ColumnFill> columns) {
    switch (columns.size()) {
        case 1: return FillFixedColumns<1>(runs, stride, columns);
        case 2: return FillFixedColumns<2>(runs, stride, columns);
        case 3: return FillFixedColumns<3>(runs, stride, columns);
        case 4: return FillFixedColumns<4>(runs, stride, columns);
        default: return FillEachColumn(runs, stride, columns);
    }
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
    std::vector<TinyVariant*> columns;
    columns.reserve(m_inputs.size() + 1);
    columns.push_back(&m_columns->GetVertexIndices().ParameterReference()->GetValue());
    for (const StoredInput& stored : m_inputs) columns.push_back(&stored.column->GetValue());
    if (!std::in_range<int>(nodeCount) || !std::ranges::all_of(columns, [&](TinyVariant* column) {
            return MakeRoom(*column, static_cast<int>(nodeCount));
        })) {
        Report("there is not enough memory; the faces are left out");
        return false;
    }

    const auto offsetOf = [](const CCOLLADATemplate* input) {
        return static_cast<std::size_t>(input ? OffsetOf(*input) : 0);
    };
    std::vector<ColumnFill> fills;
    fills.reserve(columns.size());
    fills.push_back({columns.front()->SpareRoom<std::int32_t>().data(), offsetOf(m_vertexInput.Get()),
                     static_cast<std::uint32_t>(std::max(vertexCount, 0))});
    std::vector<const CSLCOLLADAShape::SourceList*> checked;
    checked.reserve(m_inputs.size());
    for (std::size_t attribute = 0; attribute < m_inputs.size(); ++attribute) {
        const StoredInput& stored = m_inputs[attribute];
        const CSLCOLLADAShape::SourceList* list = shape.FindSource(SourceIDOf(*stored.input.Get()));
        checked.push_back(list && list->HoldsFloats() ? list : nullptr);
        const int limit = checked.back() ? list->GetCount() : std::numeric_limits<int>::max();
        fills.push_back({columns[attribute + 1]->SpareRoom<std::int32_t>().data(), offsetOf(stored.input.Get()),
                         static_cast<std::uint32_t>(limit)});
    }
    if (nodeCount > 0) FillColumns(runs, static_cast<std::size_t>(stride), fills);
    for (TinyVariant* column : columns) column->Commit(static_cast<int>(nodeCount));
    // Every column holds its indices now, so this only sets the count of the table, and cannot fail.
    m_columns->SetCount(static_cast<int>(nodeCount));
    if (nodeCount == 0) return true;

    if (!fills.front().areBelow) {
        Report("a vertex index is out of range; the faces are left out");
        return false;
    }
    for (std::size_t attribute = 0; attribute < m_inputs.size(); ++attribute) {
        const CSLCOLLADAShape::SourceList* list = checked[attribute];
        if (fills[attribute + 1].areBelow || !list) continue;

        const int limit = list->GetCount();
        Report(Join("an index into \"", list->GetSourceID(), "\" is out of range; ",
                    limit > 0 ? "it is read as 0" : "the faces are left out"));
        if (limit == 0) return false;
        std::ranges::replace_if(
            m_inputs[attribute].column->GetValue().Elements<std::int32_t>(),
            [=](std::int32_t index) { return index < 0 || index >= limit; }, 0);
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
