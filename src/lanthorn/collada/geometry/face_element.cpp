// What a face element is, and how it is read.
#include "lanthorn/collada/geometry/face_element.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <new>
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
std::unique_ptr<CdotQELTemplate> MakeColumnStorage(CSLScene& scene, bool isTriangles, int inputCount) {
    const TextView typeName = isTriangles ? "QEL_TriangleList" : "QEL_PolygonList";
    auto storage = CdotQELTemplate::Create();
    const CQELParser* parser = scene.Parser();
    if (const CdotQELTemplate* definition = parser ? parser->FindDefinition(typeName) : nullptr) {
        const int appendedArrays = isTriangles ? 1 : 2;
        const int columns = std::max(inputCount - 1, 0);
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

/// The source that indices of the input point into, when it holds floats.
const CSLCOLLADAShape::SourceList* FloatSourceOf(const CSLCOLLADAShape* shape, TextView url) {
    const CSLCOLLADAShape::SourceList* list = shape ? shape->FindSource(FragmentOf(url)) : nullptr;
    return list && list->HoldsFloats() ? list : nullptr;
}

/// The faces and nodes of a "triangles" or a "polylist" that its count and its values bear out.
struct FaceCount {
    int declared;
    std::int64_t faces = 0;
    std::int64_t nodes = 0;
};

/// `take` gets the number of nodes of each face of a "polylist" in turn, and returns the number of faces so far.
template <typename Take>
FaceCount CountFaces(const CCOLLADATemplate& element, std::int64_t present, bool isCounted, Take take) {
    FaceCount count{ParseInt(element.Attribute("count"))};
    if (!isCounted) {
        count.faces = std::clamp<std::int64_t>(count.declared, 0, present / 3);
        count.nodes = 3 * count.faces;
        return count;
    }
    for (const std::int32_t nodes : IntegersOf(element.Child("vcount"))) {
        if (count.faces >= count.declared || nodes < 0 || nodes > present - count.nodes) break;
        count.faces = take(nodes);
        count.nodes += nodes;
    }
    return count;
}

/// Empty when the count is borne out.
std::string CountProblem(const FaceCount& count) {
    if (count.faces == count.declared) return {};
    return Join("the count is ", FormatInt(count.declared), ", but ", FormatInt(count.faces), " are there");
}

/// Whether the value at the offset of each tuple lies from 0 to below the limit.
bool AreBelow(Values tuples, std::size_t stride, std::size_t offset, std::uint32_t limit) {
    for (std::size_t at = offset; at < tuples.size(); at += stride) {
        if (static_cast<std::uint32_t>(tuples[at]) >= limit) return false;
    }
    return true;
}

/// The most values that the "p" of an element may have for a load to leave its columns to be made when first asked
/// for: checking so few once more costs little beside the template and the arrays that each element saves.
constexpr std::size_t kMostOwedValues = 1024;

constexpr TextView kNegativeOffset = "an offset is negative; the faces are left out";
constexpr TextView kVertexIndexOutOfRange = "a vertex index is out of range; the faces are left out";

}  // namespace

bool FaceElement::IsFaceElement(const CdotQELTemplate& candidate) {
    return candidate.IsNamed("triangles") || candidate.IsNamed("polylist") || candidate.IsNamed("polygons");
}

FaceElement::FaceElement(CSLScene& scene, CCOLLADATemplate& element, const CSLCOLLADAShape* shape, int vertexCount)
    : m_scene(scene), m_element(&element), m_holdsTriangles(element.IsNamed("triangles")) {
    if (!shape || !MayOweColumns()) {
        MakeColumns(shape, vertexCount, shape ? Reading::kChecking : Reading::kNone);
        m_attributeCount = m_columns->shared.GetAttributeCount();
        return;
    }
    const Verdict verdict = Check(*shape, vertexCount);
    m_isShown = verdict != Verdict::kLeftOut;
    // Indices that are mended are mended against the shape as it was read.
    if (verdict == Verdict::kMended) MakeColumns(shape, vertexCount, Reading::kChecked);
}

bool FaceElement::MayOweColumns() const {
    return !m_element->IsNamed("polygons") && Symbol().empty() &&
           IntegersOf(m_element->Child("p")).size() <= kMostOwedValues;
}

void FaceElement::MakeOwedColumns() const {
    // Readers of a scene may share it between threads.
    static std::mutex making;
    const std::lock_guard lock(making);
    if (m_hasColumns.load(std::memory_order_relaxed)) return;
    // A load checked the indices, and mended what needed it; an element that is gone left nothing to read.
    const_cast<FaceElement&>(*this).MakeColumns(nullptr, 0, Element() ? Reading::kChecked : Reading::kNone);
}

void FaceElement::MakeColumns(const CSLCOLLADAShape* shape, int vertexCount, Reading reading) {
    auto made = std::make_unique<ColumnParts>();
    made->storage = MakeColumnStorage(m_scene, m_holdsTriangles, Element() ? InputCountOf(*Element()) : 0);
    // On the stack, as the arena of a load keeps the room of all that it gives until the load ends.
    const auto bind = [&](QELFaceList&& columns) {
        if (reading != Reading::kNone) {
            const bool isShown = Read(columns, *made, shape, vertexCount, reading);
            if (reading == Reading::kChecking) m_isShown = isShown;
        }
        made->shared = columns.Share();
    };
    if (m_holdsTriangles) {
        bind(CSLQELTriangleList(&m_scene, nullptr, made->storage.get()));
    } else {
        bind(CSLQELPolygonList(&m_scene, nullptr, made->storage.get()));
    }
    m_columns = std::move(made);
    m_hasColumns.store(true, std::memory_order_release);
}

CSLQELSubComponentList::IndexArray* FaceElement::NodeCounts(QELFaceList& columns) const {
    // The list is of one of the two classes that `MakeColumns` and `WithList` make.
    return HoldsTriangles() ? nullptr : &static_cast<CSLQELPolygonList&>(columns).GetPolygonNodeCounts();
}

void FaceElement::SetSymbol(TextView symbol, bool hasMaterial) {
    if (symbol != Symbol()) m_element->SetAttribute("material", symbol);
    m_symbolHasMaterial = hasMaterial;
}

GeometryTable& FaceElement::Geometries() const {
    return CheckedCast<CSLCOLLADAScene>(m_scene).Geometries();
}

void FaceElement::Report(TextView problem) const {
    Geometries().Report(*Element(), problem);
}

bool FaceElement::ReportIndicesOutOfRange(TextView sourceID, int limit) const {
    Report(Join("an index into \"", sourceID, "\" is out of range; ",
                limit > 0 ? "it is read as 0" : "the faces are left out"));
    return limit > 0;
}

FaceElement::Verdict FaceElement::Check(const CSLCOLLADAShape& shape, int vertexCount) {
    ShortListRoom<std::size_t, kFewColumns> offsetRoom;
    std::pmr::vector<std::size_t> offsets(&offsetRoom);
    ShortListRoom<const CSLCOLLADAShape::SourceList*, kFewColumns> sourceRoom;
    std::pmr::vector<const CSLCOLLADAShape::SourceList*> sources(&sourceRoom);
    CCOLLADATemplate* vertexInput = nullptr;
    const std::optional<std::int64_t> stride =
        WalkInputs(offsets, vertexInput, [&](const CCOLLADATemplate& input, TextView) {
            sources.push_back(FloatSourceOf(&shape, input.Attribute("source")));
            return true;
        });
    m_attributeCount = static_cast<int>(sources.size());
    if (!stride) {
        Report(kNegativeOffset);
        return Verdict::kLeftOut;
    }
    const Values values = IntegersOf(m_element->Child("p"));
    std::int64_t faces = 0;
    const FaceCount count =
        CountFaces(*Element(), std::ssize(values) / *stride, !m_holdsTriangles, [&](std::int32_t) { return ++faces; });
    if (const std::string problem = CountProblem(count); !problem.empty()) Report(problem);
    if (!Geometries().AffordIndices(count.nodes * (m_attributeCount + 1))) return Verdict::kLeftOut;
    if (count.nodes == 0) return Verdict::kSound;

    const Values tuples = values.first(count.nodes * *stride);
    const auto tupleLength = static_cast<std::size_t>(*stride);
    if (!AreBelow(tuples, tupleLength, offsets.front(), static_cast<std::uint32_t>(std::max(vertexCount, 0)))) {
        Report(kVertexIndexOutOfRange);
        return Verdict::kLeftOut;
    }
    Verdict verdict = Verdict::kSound;
    for (std::size_t attribute = 0; attribute < sources.size(); ++attribute) {
        const CSLCOLLADAShape::SourceList* source = sources[attribute];
        const auto limit = static_cast<std::uint32_t>(source ? source->GetCount() : 0);
        if (!source || AreBelow(tuples, tupleLength, offsets[attribute + 1], limit)) continue;
        if (!ReportIndicesOutOfRange(source->GetSourceID(), source->GetCount())) return Verdict::kLeftOut;
        verdict = Verdict::kMended;
    }
    return verdict;
}

/// Exporters write -1 for a corner that lacks an attribute, which is no reason to lose the faces.
bool FaceElement::Read(QELFaceList& columns, ColumnParts& parts, const CSLCOLLADAShape* shape, int vertexCount,
                       Reading reading) {
    const bool checks = reading == Reading::kChecking;
    ShortListRoom<std::size_t, kFewColumns> offsetRoom;
    std::pmr::vector<std::size_t> offsets(&offsetRoom);
    const std::optional<std::int64_t> checkedStride = ReadInputs(columns, parts, offsets);
    const std::vector<StoredInput>& inputs = parts.inputs;
    if (!checkedStride) {
        if (checks) Report(kNegativeOffset);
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
        counted = ReadCountedFaces(columns, stride, checks);
    }
    std::int64_t nodeCount = 0;
    for (const Values run : runs) nodeCount += std::ssize(run) / stride;

    if (checks && !Geometries().AffordIndices(nodeCount * (std::ssize(inputs) + 1))) return false;
    ShortListRoom<ColumnFill, kFewColumns> room;
    std::pmr::vector<ColumnFill> fills(&room);
    fills.reserve(inputs.size() + 1);
    fills.push_back({columns.GetVertexIndices().ParameterReference(), offsets.front(),
                     static_cast<std::uint32_t>(std::max(vertexCount, 0))});
    for (std::size_t attribute = 0; attribute < inputs.size(); ++attribute) {
        const StoredInput& stored = inputs[attribute];
        const CSLCOLLADAShape::SourceList* list = FloatSourceOf(shape, stored.url);
        const int limit = list ? list->GetCount() : std::numeric_limits<int>::max();
        fills.push_back({stored.column.Get(), offsets[attribute + 1], static_cast<std::uint32_t>(limit), list});
    }
    if (!std::in_range<int>(nodeCount) || !std::ranges::all_of(fills, [&](const ColumnFill& fill) {
            return MakeRoom(fill.column->GetValue(), static_cast<int>(nodeCount));
        })) {
        // What a load checked fits in an int, so only memory can fail it.
        if (!checks) throw std::bad_alloc();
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

    // Without a shape, the load that checked the vertex indices had one.
    if (checks && !fills.front().areBelow) {
        Report(kVertexIndexOutOfRange);
        return false;
    }
    for (const ColumnFill& fill : std::span(fills).subspan(1)) {
        if (fill.areBelow || !fill.source) continue;

        const int limit = fill.source->GetCount();
        if (!(checks ? ReportIndicesOutOfRange(fill.source->GetSourceID(), limit) : limit > 0)) return false;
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

Values FaceElement::ReadCountedFaces(QELFaceList& columns, std::int64_t stride, bool reports) {
    const Values values = IntegersOf(m_element->Child("p"));
    CSLQELSubComponentList::IndexArray* nodeCounts = NodeCounts(columns);
    const FaceCount count = CountFaces(*Element(), std::ssize(values) / stride, nodeCounts != nullptr,
                                       [&](std::int32_t nodes) { return nodeCounts->Add(nodes); });
    if (const std::string problem = CountProblem(count); reports && !problem.empty()) Report(problem);
    return values.first(count.nodes * stride);
}

template <typename Visit>
std::optional<std::int64_t> FaceElement::WalkInputs(std::pmr::vector<std::size_t>& offsets,
                                                    CCOLLADATemplate*& vertexInput, Visit visit) {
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
            vertexInput = input;
            offsets.front() = static_cast<std::size_t>(offset);
        } else if (visit(*input, semantic)) {
            offsets.push_back(static_cast<std::size_t>(offset));
        }
    }
    if (isNegative) return std::nullopt;
    return std::int64_t{largestOffset} + 1;
}

std::optional<std::int64_t> FaceElement::ReadInputs(QELFaceList& columns, ColumnParts& parts,
                                                    std::pmr::vector<std::size_t>& offsets) {
    CCOLLADATemplate* vertexInput = nullptr;
    const std::optional<std::int64_t> stride =
        WalkInputs(offsets, vertexInput, [&](CCOLLADATemplate& input, TextView semantic) {
            const TextView source = input.Attribute("source");
            const TextView id = FragmentOf(source);
            const int index =
                columns.AddAttribute(id.empty() ? semantic : AttributeNameOf(id, GeometryIDOf(Element())));
            if (index < 0) return false;
            columns.SetInputSemantic(index, semantic);
            columns.SetInputSource(index, source);
            parts.inputs.push_back(
                {Link(columns.GetAttributeByIndex(index)->ParameterReference()), Link(&input), Join(source)});
            return true;
        });
    if (vertexInput) parts.vertexInput = vertexInput;
    return stride;
}

}  // namespace lanthorn
