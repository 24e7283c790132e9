// What a face element is, and how it is read.
#include "lanthorn/collada/geometry/face_element.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/short_list_room.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/geometry/collada_face_lists.h"
#include "lanthorn/collada/geometry/collada_shape.h"
#include "lanthorn/collada/geometry/geometry_table.h"
#include "lanthorn/collada/geometry/inputs.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {
namespace {

using Values = std::span<const std::int32_t>;

/// The template of the columns, which stays outside the document. Its parameters get room once: for those of the
/// definition, the arrays that the list appends to them (the vertex indices, after the node counts of polygons), and
/// a column for each input of the element but that of the vertices.
std::unique_ptr<CdotQELTemplate> MakeColumnStorage(CSLScene& scene, const CCOLLADATemplate& element) {
    const bool isTriangles = element.IsNamed("triangles");
    const TextView typeName = isTriangles ? "QEL_TriangleList" : "QEL_PolygonList";
    auto storage = CdotQELTemplate::Create();
    const CQELParser* parser = scene.Parser();
    if (const CdotQELTemplate* definition = parser ? parser->FindDefinition(typeName) : nullptr) {
        const int appendedArrays = isTriangles ? 1 : 2;
        const int columns = std::max(InputCountOf(element) - 1, 0);
        storage->Params().Reserve(definition->Params().GetCount() + appendedArrays + columns);
        storage->InitFromDefinition(*definition);
    } else {
        storage->InitFromSchema(typeName, parser);
    }
    return storage;
}

Values IntegersOf(const CCOLLADATemplate* element) {
    return element ? element->Value().Elements<std::int32_t>() : Values();
}

/// A column that the tuples fill: the value at the offset of each, and whether all of them lie from 0 to below the
/// limit.
struct ColumnFill {
    CdotQELParam* column;
    std::size_t offset;
    std::uint32_t limit;
    /// The source that the indices point into, when it holds floats; null for the vertex indices.
    const CSLCOLLADAShape::SourceList* source = nullptr;
    std::int32_t* out = nullptr;
    bool areBelow = true;
};

/// Most elements have no more columns than this: the vertex indices, a normal, a texture coordinate and a colour.
constexpr std::size_t kFewColumns = 4;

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

/// The fewest nodes whose columns are worth holding once: the allocator gives larger blocks pages of their own, and
/// a page that is never written costs no memory.
constexpr std::int64_t kLeastSharedNodes = std::int64_t{1} << 16;

/// Whether each tuple holds the same value for the column as for the other, which lies below the column's limit.
bool HoldsSameIndices(std::span<const Values> runs, std::size_t stride, const ColumnFill& column,
                      const ColumnFill& other) {
    for (const Values run : runs) {
        for (std::size_t first = 0; first + stride <= run.size(); first += stride) {
            const std::int32_t value = run[first + column.offset];
            if (value != run[first + other.offset] || static_cast<std::uint32_t>(value) >= column.limit) return false;
        }
    }
    return true;
}

}  // namespace

bool FaceElement::IsFaceElement(const CdotQELTemplate& candidate) {
    return candidate.IsNamed("triangles") || candidate.IsNamed("polylist") || candidate.IsNamed("polygons");
}

FaceElement::FaceElement(CSLScene& scene, CCOLLADATemplate& element, const CSLCOLLADAShape* shape, int vertexCount)
    : m_scene(scene),
      m_element(&element),
      m_storage(MakeColumnStorage(scene, element)),
      m_holdsTriangles(element.IsNamed("triangles")) {
    Bind(shape, vertexCount);
}

void FaceElement::Bind(const CSLCOLLADAShape* shape, int vertexCount) {
    // On the stack, as the arena of a load keeps the room of all that it gives until the load ends.
    const auto bind = [&](QELFaceList&& columns) {
        if (shape) m_isShown = Read(columns, *shape, vertexCount);
        m_columns = columns.Share();
    };
    if (m_holdsTriangles) return bind(CSLQELTriangleList(&m_scene, nullptr, m_storage.get()));
    bind(CSLQELPolygonList(&m_scene, nullptr, m_storage.get()));
}

CSLQELSubComponentList::IndexArray* FaceElement::NodeCounts(QELFaceList& columns) const {
    // The list is of one of the two classes that `Bind` and `WithList` make.
    return HoldsTriangles() ? nullptr : &static_cast<CSLQELPolygonList&>(columns).GetPolygonNodeCounts();
}

void FaceElement::SetSymbol(TextView symbol, bool hasMaterial) {
    if (symbol != Symbol()) m_element->SetAttribute("material", symbol);
    m_symbolHasMaterial = hasMaterial;
}

void FaceElement::Report(TextView problem) const {
    CheckedCast<CSLCOLLADAScene>(m_scene).Geometries().Report(*Element(), problem);
}

/// Exporters write -1 for a corner that lacks an attribute, which is no reason to lose the faces.
bool FaceElement::Read(QELFaceList& columns, const CSLCOLLADAShape& shape, int vertexCount) {
    ShortListRoom<std::size_t, kFewColumns> offsetRoom;
    std::pmr::vector<std::size_t> offsets(&offsetRoom);
    const std::optional<std::int64_t> checkedStride = ReadInputs(columns, offsets);
    if (!checkedStride) {
        Report("an offset is negative; the faces are left out");
        return false;
    }
    const std::int64_t stride = *checkedStride;
    // Triangles and counted polygons have one run of values, which needs no list.
    std::vector<Values> polygons;
    Values counted;
    std::span<const Values> runs(&counted, 1);
    if (m_element->IsNamed("polygons")) {
        polygons = ReadPolygons(columns, stride);
        runs = polygons;
    } else {
        counted = ReadCountedFaces(columns, stride);
    }
    std::int64_t nodeCount = 0;
    for (const Values run : runs) nodeCount += std::ssize(run) / stride;

    GeometryTable& geometries = COLLADASceneOf(shape).Geometries();
    if (!geometries.AffordIndices(nodeCount * (std::ssize(m_inputs) + 1))) return false;
    ShortListRoom<ColumnFill, kFewColumns> room;
    std::pmr::vector<ColumnFill> fills(&room);
    fills.reserve(m_inputs.size() + 1);
    fills.push_back({columns.GetVertexIndices().ParameterReference(), offsets.front(),
                     static_cast<std::uint32_t>(std::max(vertexCount, 0))});
    for (std::size_t attribute = 0; attribute < m_inputs.size(); ++attribute) {
        const StoredInput& stored = m_inputs[attribute];
        const CSLCOLLADAShape::SourceList* list = shape.FindSource(FragmentOf(stored.url));
        if (list && !list->HoldsFloats()) list = nullptr;
        const int limit = list ? list->GetCount() : std::numeric_limits<int>::max();
        fills.push_back({stored.column.Get(), offsets[attribute + 1], static_cast<std::uint32_t>(limit), list});
    }
    if (!std::in_range<int>(nodeCount) || !std::ranges::all_of(fills, [&](const ColumnFill& fill) {
            return MakeRoom(fill.column->GetValue(), static_cast<int>(nodeCount));
        })) {
        Report("there is not enough memory; the faces are left out");
        return false;
    }

    // The columns that repeat the vertex indices go last, and are not filled: each takes them once it is reached.
    const auto copies = std::stable_partition(fills.begin() + 1, fills.end(), [&](const ColumnFill& fill) {
        return nodeCount < kLeastSharedNodes ||
               !HoldsSameIndices(runs, static_cast<std::size_t>(stride), fill, fills.front());
    });
    for (ColumnFill& fill : fills) fill.out = fill.column->GetValue().SpareRoom<std::int32_t>().data();
    if (nodeCount > 0) FillColumns(runs, static_cast<std::size_t>(stride), std::span(fills.begin(), copies));
    for (const ColumnFill& fill : fills) fill.column->GetValue().Commit(static_cast<int>(nodeCount));
    // Every column holds its indices now, so this only sets the count of the table, and cannot fail.
    columns.SetCount(static_cast<int>(nodeCount));
    CdotQELParam& vertexIndices = *fills.front().column;
    for (const ColumnFill& copy : std::span(copies, fills.end())) {
        if (CdotQELParam::AwaitCopy(vertexIndices, *copy.column)) continue;
        std::ranges::copy(vertexIndices.GetValue().Elements<std::int32_t>(),
                          copy.column->GetValue().Elements<std::int32_t>().begin());
    }
    if (nodeCount == 0) return true;

    if (!fills.front().areBelow) {
        Report("a vertex index is out of range; the faces are left out");
        return false;
    }
    for (const ColumnFill& fill : std::span(fills).subspan(1)) {
        if (fill.areBelow || !fill.source) continue;

        const int limit = fill.source->GetCount();
        Report(Join("an index into \"", fill.source->GetSourceID(), "\" is out of range; ",
                    limit > 0 ? "it is read as 0" : "the faces are left out"));
        if (limit == 0) return false;
        std::ranges::replace_if(
            fill.column->GetValue().Elements<std::int32_t>(),
            [=](std::int32_t index) { return index < 0 || index >= limit; }, 0);
    }
    return true;
}

std::vector<Values> FaceElement::ReadPolygons(QELFaceList& columns, std::int64_t stride) {
    std::vector<Values> runs;
    for (const CCOLLADATemplate* polygon : m_element->Children("p")) {
        const Values values = IntegersOf(polygon);
        const std::int64_t nodes = std::ssize(values) / stride;
        NodeCounts(columns)->Add(static_cast<std::int32_t>(nodes));
        runs.push_back(values.first(nodes * stride));
    }
    return runs;
}

Values FaceElement::ReadCountedFaces(QELFaceList& columns, std::int64_t stride) {
    const Values values = IntegersOf(m_element->Child("p"));
    const std::int64_t present = std::ssize(values) / stride;
    const int declared = ParseInt(m_element->Attribute("count"));
    std::int64_t faces = 0;
    std::int64_t nodes = 0;
    if (CSLQELSubComponentList::IndexArray* nodeCounts = NodeCounts(columns)) {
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

std::optional<std::int64_t> FaceElement::ReadInputs(QELFaceList& columns, std::pmr::vector<std::size_t>& offsets) {
    // The vertex input goes first, and is 0 without one.
    offsets.assign(1, 0);
    int largestOffset = 0;
    bool isNegative = false;
    for (CdotQELTemplate* child : m_element->GetChildren()) {
        CCOLLADATemplate* input = AsInput(child);
        if (!input) continue;
        const int offset = OffsetOf(*input);
        isNegative |= offset < 0;
        largestOffset = std::max(largestOffset, offset);
        const TextView semantic = input->Attribute("semantic");
        if (semantic == "VERTEX") {
            m_vertexInput = input;
            offsets.front() = static_cast<std::size_t>(offset);
            continue;
        }
        const TextView source = input->Attribute("source");
        const TextView id = FragmentOf(source);
        const int index = columns.AddAttribute(id.empty() ? semantic : AttributeNameOf(id, GeometryIDOf(Element())));
        if (index < 0) continue;
        columns.SetInputSemantic(index, semantic);
        columns.SetInputSource(index, source);
        m_inputs.push_back({Link(columns.GetAttributeByIndex(index)->ParameterReference()), Link(input), Join(source)});
        offsets.push_back(static_cast<std::size_t>(offset));
    }
    if (isNegative) return std::nullopt;
    return std::int64_t{largestOffset} + 1;
}

}  // namespace lanthorn
