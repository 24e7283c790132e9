/*
 * Moves index and float arrays between the parser's rows and the parameters of mesh templates. A
 * reader lets BodyReader take the fixed leading parameters, appends empty integer columns to the
 * target and then fills them together, so the order of appending decides where each column lies. A
 * writer walks a BodyWriter over the same parameters in order and fetches the columns by the
 * positions in the enums. Strips pass through the polygon functions unchanged.
 */
#include "lanthorn/fileio/bodies/indexed_geometry.h"

#include <algorithm>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/body_reader.h"
#include "lanthorn/fileio/bodies/body_writer.h"

namespace lanthorn {
namespace {

// Positions of parameters within each template. They must match the order in the template's
// definition and the order in which the readers append columns. Positions without a name, such as
// 0 here, are written in passing.
enum AttributeListParameter { kTupleType = 1, kTupleCount, kTuples };
enum ListParameter { kAttributes };
enum VertexListParameter { kVertexCount = 1, kFirstVertexColumn };
enum TriangleListParameter { kTriangleCount = 2, kFirstTriangleColumn };
enum PolygonListParameter { kNodeTotal = 2, kFaceCount, kNodeCounts, kFirstPolygonColumn };

constexpr std::size_t kCorners = 3;
// The order matters, because a name's place gives its width: "FLOAT3" stands at index 2 and so has
// 3 floats.
constexpr std::string_view kTupleTypes[] = {"FLOAT", "FLOAT2", "FLOAT3", "FLOAT4", "FLOAT5"};
constexpr std::size_t kWidestTuple = std::size(kTupleTypes);

/// 0 for an unknown type.
std::size_t TupleSize(std::string_view type) {
    const auto found = std::ranges::find(kTupleTypes, type);
    return found == std::end(kTupleTypes) ? 0 : found - kTupleTypes + 1;
}

/// Unlike the lines of narrower tuples, these end without a comma.
void WriteWidestTuples(BodyWriter& body, std::span<const float> floats) {
    // Each step cuts off five floats, so the length must be a multiple of five; subspan has no
    // valid result for a shorter rest.
    for (; !floats.empty(); floats = floats.subspan(kWidestTuple)) {
        TokenWriter& line = body.Line().Float(floats[0]);
        for (std::size_t i = 1; i < kWidestTuple; ++i) line.Char(',').Float(floats[i]);
        line.Char('\n');
    }
}

// The callers keep pointers to these values while they add more columns, so a parameter has to
// stay in place when the list grows.
TinyVariant& AddColumn(CdotQELTemplate& list, TextView name) {
    return list.Params().Add(name, TinyVariant(EVariantType::kIntArray))->GetValue();
}

/// Appends an empty column for each attribute, and returns them behind the given ones.
std::vector<TinyVariant*> AddAttributeColumns(CdotQELTemplate& list, std::vector<TinyVariant*> columns = {}) {
    for (const std::string& name : list.Params().Value(kAttributes).Strings()) {
        columns.push_back(&AddColumn(list, name));
    }
    return columns;
}

std::vector<TinyVariant*> AddFaceColumns(CdotQELTemplate& list) {
    // The argument is evaluated before the attribute columns are added, which puts the vertex
    // indices in front of them, where the writers look for them.
    return AddAttributeColumns(list, {&AddColumn(list, "vertexIndices")});
}

std::vector<std::span<const std::int32_t>> Columns(BodyWriter& body, int first, std::size_t count, std::size_t rows) {
    std::vector<std::span<const std::int32_t>> columns(count);
    for (auto& column : columns) column = body.Indices(first++, rows);
    return columns;
}

}  // namespace

int ReadTemplate_QEL_SubComponentAttributeList(CQELParser& parser, const CdotQELTemplate& definition,
                                               CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kTuples);
    const std::size_t width = TupleSize(body.TextAt(kTupleType));
    // Ten tuples of "FLOAT3" make 30 floats. For an unknown type the width is 0 and no array is
    // added.
    if (width > 0) body.Floats(MultiplyCounts(body.IntAt(kTupleCount), width), "AttributeArray");
    return body.Status();
}

int WriteTemplate_QEL_SubComponentAttributeList(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.String();
    const std::size_t width = TupleSize(body.String());
    std::span<const float> floats;
    if (width > 0) {
        floats = body.CountedArray<float>(kTuples, width);
    } else {
        // Without a width there is no array to measure, and `floats` stays empty for the call of
        // Rows below.
        body.Count();
    }
    body.EmptyLine();

    if (width == kWidestTuple) {
        WriteWidestTuples(body, floats);
    } else {
        body.Rows(floats, width);
    }
    return kOk;
}

int ReadTemplate_QEL_VertexList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    const BodyReader body(parser, definition, target, kFirstVertexColumn);
    return parser.ReadColumns(AddAttributeColumns(target), body.IntAt(kVertexCount));
}

int WriteTemplate_QEL_VertexList(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    const std::size_t attributes = body.StringList().size();
    std::size_t longestColumn = 0;
    for (int i = 0; i < static_cast<int>(attributes); ++i) {
        longestColumn = std::max(longestColumn, body.Array<std::int32_t>(kFirstVertexColumn + i).size());
    }
    // Columns of 4 and 6 entries give a limit of 6, so the longer one is not cut to the shorter.
    // Without attributes there is no column to measure, and Count gets no limit.
    const std::size_t vertices = attributes > 0 ? body.Count(longestColumn) : body.Count();
    body.EmptyLine();
    body.ColumnRows(Columns(body, kFirstVertexColumn, attributes, vertices), 0, vertices);
    return kOk;
}

int ReadTemplate_QEL_TriangleList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    const BodyReader body(parser, definition, target, kFirstTriangleColumn);
    return parser.ReadColumns(AddFaceColumns(target), MultiplyCounts(body.IntAt(kTriangleCount), kCorners));
}

int WriteTemplate_QEL_TriangleList(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    const std::size_t attributes = body.StringList().size();
    body.String();
    // The vertex indices alone set the number of nodes. It must be a multiple of three for the
    // loop below, and the attribute columns are fetched at the same length.
    const std::size_t nodes = body.CountedArray<std::int32_t>(kFirstTriangleColumn, kCorners).size();
    body.EmptyLine();

    const auto columns = Columns(body, kFirstTriangleColumn, 1 + attributes, nodes);
    for (std::size_t node = 0; node < nodes; node += kCorners) {
        body.ColumnRows(columns, node, kCorners);
        body.EmptyLine();
    }
    return kOk;
}

int ReadTemplate_QEL_PolygonList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kNodeCounts);
    TinyVariant& nodeCounts = AddColumn(target, "polygoneNodeCounts");  // Files and callers spell it this way.
    const std::vector<TinyVariant*> columns = AddFaceColumns(target);

    // Counts down the nodes that the total still allows. With a total of 7, faces of 3 and 4 nodes
    // leave 4 and then 0; faces of 3 and 5 fail at -1, and faces of 3 and 3 fail after the loop
    // with 1 left.
    std::int64_t nodesLeft = body.IntAt(kNodeTotal);
    body.Repeat(body.IntAt(kFaceCount), [&] {
        // After a failed read the array may still be empty, and back() would then be undefined.
        if (parser.ReadNumbers(nodeCounts, 1) != kOk) return;
        const std::int32_t nodes = nodeCounts.Elements<std::int32_t>().back();
        nodesLeft -= nodes;
        body.Require(nodesLeft >= 0);
        parser.ReadColumns(columns, nodes);
    });
    body.Require(nodesLeft == 0);
    return body.Status();
}

int WriteTemplate_QEL_PolygonList(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    // Both counts written below come from this result and not from the stored parameters, because
    // the reader rejects node counts that do not add up to the total.
    const BodyWriter::Faces faces = body.WholeFaces(kFaceCount, kNodeCounts);
    const std::size_t attributes = body.StringList().size();
    body.String();
    body.ExactCount(faces.nodes);
    body.ExactCount(faces.nodeCounts.size());
    body.EmptyLine();

    const auto columns = Columns(body, kFirstPolygonColumn, 1 + attributes, faces.nodes);
    std::size_t node = 0;
    for (const std::int32_t nodeCount : faces.nodeCounts) {
        body.Line().Int(nodeCount).Text(",\n");
        body.ColumnRows(columns, node, nodeCount);
        body.EmptyLine();
        node += nodeCount;
    }
    return kOk;
}

int ReadTemplate_QEL_TriangleStripList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadTemplate_QEL_PolygonList(parser, definition, target);
}

int WriteTemplate_QEL_TriangleStripList(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteTemplate_QEL_PolygonList(parser, source, indentation);
}

}  // namespace lanthorn
