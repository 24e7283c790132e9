/*
 * Reads and writes shapes, polygon lists, triangle lists and strips in two closely related forms,
 * with one shared function per direction that takes the form as an argument. Shapes store a run of
 * parameters for each array, which the reader appends and ShapeGroupsOf finds again for the
 * writer. The index lists store one array after another, and the information text alone decides
 * which arrays there are, so reading and writing both derive the list from it through
 * IndexArrayNames. A strip has no such text of its own and takes it from its parent.
 */
#include "lanthorn/fileio/bodies/legacy_geometry.h"

#include <algorithm>
#include <numeric>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/body_reader.h"
#include "lanthorn/fileio/bodies/body_writer.h"

namespace lanthorn {
namespace {

// The 30 form knows one texture set. The 35 form adds set names in shapes and numbered sets in
// index lists, drops some empty lines from polygon lists that are not text, and leaves out the
// comma after the single indices of a strip.
enum class EForm { k30, k35 };

enum ShapeParameter { kArrayCount, kShapeType, kFirstArray };
// Shared by polygon and triangle lists. A strip looks up kInformation in its parent, so the
// position has to be the same in both kinds of list.
enum ListParameter { kFaceCount, kInformation };
enum PolygonListParameter { kNodeTotal = 3, kNodeCounts, kPolygonPositions };
enum TriangleListParameter { kTrianglePositions = 3 };
enum StripParameter { kStripLength, kStripPositions };

constexpr std::size_t kCorners = 3;

// Shapes

bool HasArrays(TextView shapeType) {
    // For any other type, reading and writing both stop after the fixed parameters.
    return shapeType == "ORDERED" || shapeType == "INDEXED";
}

// The exact semantic is the plain set without a name: in the 35 form "TEX_COORD_UV0" is followed
// by a set name, but "TEX_COORD_UV" is not.
bool HasSetName(TextView semantic, EForm form) {
    return form == EForm::k35 && semantic.Contains(kTextureSemantic) && semantic != kTextureSemantic;
}

// An indexed shape has one more number per element. A position thus takes 3 floats when ordered
// and 4 when indexed, a color 4 or 5, and a texture coordinate 2 or 3. An unknown semantic counts
// as 1 in both cases.
int FloatsPerElement(TextView semantic, TextView shapeType, EForm form) {
    const int index = shapeType == "INDEXED" ? 1 : 0;
    if (semantic == kPositionSemantic || semantic == kNormalSemantic) return index + 3;
    if (semantic == kColorSemantic) return index + 4;
    if (semantic == kTextureSemantic || HasSetName(semantic, form)) return index + 2;
    return 1;
}

std::string ReadSelfNamedString(BodyReader& body, CdotQELParams& params) {
    std::string text = body.NextText();
    if (body.Ok()) params.Add(text, TinyVariant::String(text));
    return text;
}

// Appends the count, the semantic, the set name if there is one, and the floats for each array. In
// the 35 form, an indexed shape with 8 elements of "TEX_COORD_UV0" reads 8 * 3 = 24 floats, and
// their parameter is named after the set instead of the semantic.
int ReadShape(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, EForm form) {
    BodyReader body(parser, definition, target, kFirstArray);
    const TextView type = body.TextAt(kShapeType);
    if (!HasArrays(type)) return body.Status();

    CdotQELParams& params = target.Params();
    body.Repeat(body.IntAt(kArrayCount), [&] {
        body.Value("nbVertices", TinyVariant::Int(0));
        // Has to come before the strings are added, while the element count is still the last
        // parameter.
        const std::int32_t elements = body.IntAt(params.GetCount() - 1);
        const std::string semantic = ReadSelfNamedString(body, params);
        const std::string name = HasSetName(semantic, form) ? ReadSelfNamedString(body, params) : semantic;
        body.Floats(MultiplyCounts(elements, FloatsPerElement(semantic, type, form)), name);
    });
    return body.Status();
}

void WriteShapeArray(BodyWriter& body, const ShapeGroup& group, TextView shapeType, EForm form) {
    const int width = FloatsPerElement(group.semantic, shapeType, form);
    const auto floats = body.CountedArray<float>(group.floats, width);
    body.Strings(HasSetName(group.semantic, form) ? 2 : 1);
    // Ends behind the floats, however many strings were written. For a group at 2 with a set name,
    // the floats lie at 5: two strings lead to position 5 and the skip is 1, while the 30 form
    // writes one string, stands at 4 and skips 2.
    body.Skip(group.floats + 1 - body.Position());
    body.Rows(floats, width);
    body.EmptyLine();
}

int WriteShape(CQELParser& parser, CdotQELTemplate& source, int indentation, EForm form) {
    BodyWriter body(parser, source, indentation);
    const TextView type = source.Params().Value(kShapeType).Text();
    const std::vector<ShapeGroup> groups = ShapeGroupsOf(source);
    const bool hasArrays = HasArrays(type);
    // The limit has to keep `arrays` within the groups, since the loop below indexes them with it.
    const std::size_t arrays = hasArrays ? body.Count(groups.size()) : body.Count();
    body.String();
    body.EmptyLine();
    for (std::size_t i = 0; hasArrays && i < arrays; ++i) WriteShapeArray(body, groups[i], type, form);
    return kOk;
}

// Index lists

/// How many of the texts "TEX_COORD_UV0", "TEX_COORD_UV1" and so on occur in the information, up to the first that
/// does not. They count as substrings, so "TEX_COORD_UV12" names set 1 as well.
std::size_t CountNumberedSets(std::string_view information) {
    // One entry longer than the numbers that can be marked, so the last stays false and the final
    // search finds an end.
    std::vector<bool> named(information.size() + 1);
    for (std::size_t at = 0; (at = information.find(kTextureSemantic, at)) != information.npos;) {
        at += kTextureSemantic.size();
        std::size_t set = 0;
        for (const char digit : information.substr(at)) {
            set = 10 * set + (digit - '0');
            // The sum is formed before the character is tested, but the break comes before it is
            // used. A set that passes is below the text's length, so it fits in `named` and the
            // next multiplication by ten stays small.
            if (digit < '0' || digit > '9' || set >= information.size()) break;
            named[set] = true;
            // Nothing can follow a leading zero, as "TEX_COORD_UV01" contains the text of set 0
            // but not that of set 1. In "TEX_COORD_UV0TEX_COORD_UV12" the entries 0, 1 and 12 get
            // marked, and the result is 2.
            if (set == 0) break;
        }
    }
    return std::find(named.begin(), named.end(), false) - named.begin();
}

/// The names of the index arrays of a list, in order.
std::vector<const char*> IndexArrayNames(TextView information, EForm form) {
    // "NORMAL TEX_COORD_UV0 TEX_COORD_UV1" gives positions, normals and two texture arrays in the
    // 35 form, but one texture array in the 30 form. The texture arrays share a name, so they can
    // be told apart only by position.
    const OptionalIndices optional = OptionalIndicesOf(information, form == EForm::k35);
    std::vector<const char*> names = {kPositionIndices};
    if (optional.hasNormals) names.push_back(kNormalIndices);
    if (optional.hasColors) names.push_back(kColorIndices);
    names.insert(names.end(), optional.textureSets, kTextureIndices);
    return names;
}

int ReadIndexArrays(BodyReader& body, TextView information, EForm form, std::int64_t nodes) {
    for (const char* name : IndexArrayNames(information, form)) body.Integers(nodes, name);
    return body.Status();
}

/// The index arrays from the parameter `first` on, each as long as `nodes`.
std::vector<std::span<const std::int32_t>> IndexArrays(BodyWriter& body, int first, TextView information, EForm form,
                                                       std::size_t nodes) {
    std::vector<std::span<const std::int32_t>> arrays(IndexArrayNames(information, form).size());
    for (auto& array : arrays) array = body.Indices(first++, nodes);
    return arrays;
}

int ReadPolygonList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, EForm form) {
    BodyReader body(parser, definition, target, kNodeCounts);
    body.Integers(body.IntAt(kFaceCount), "polygonData");
    const auto nodeCounts = target.Params().Value(kNodeCounts).Elements<std::int32_t>();
    // The sum alone would not do: counts of 5 and -2 add up to a valid total of 3.
    body.Require(std::ranges::all_of(nodeCounts, [](std::int32_t count) { return count >= 0; }));
    // Summed in 64 bits, since a few large counts would overflow 32.
    body.Require(std::accumulate(nodeCounts.begin(), nodeCounts.end(), std::int64_t{0}) == body.IntAt(kNodeTotal));
    return ReadIndexArrays(body, body.TextAt(kInformation), form, body.IntAt(kNodeTotal));
}

int WritePolygonList(CQELParser& parser, CdotQELTemplate& source, int indentation, EForm form) {
    BodyWriter body(parser, source, indentation);
    const BodyWriter::Faces faces = body.WholeFaces(kFaceCount, kNodeCounts);
    body.ExactCount(faces.nodeCounts.size());
    const TextView information = body.String();
    body.String();
    body.ExactCount(faces.nodes);
    // A list without faces ends after its fixed parameters, without empty lines or arrays.
    if (faces.nodeCounts.empty()) return kOk;

    // Binary files of this form lack the empty lines after the node counts and after the positions.
    const bool compact = form == EForm::k35 && parser.GetFormat() != EFileFormat::kText;
    body.Rows(faces.nodeCounts, 1);
    if (!compact) body.EmptyLine();
    // A polygon without nodes gets no line, since no data bounds how many such polygons times arrays there are.
    std::vector<std::int32_t> rowLengths(faces.nodeCounts.begin(), faces.nodeCounts.end());
    std::erase(rowLengths, 0);
    bool isPositions = true;
    for (auto indices : IndexArrays(body, kPolygonPositions, information, form, faces.nodes)) {
        // Each array is cut into the same rows. Node counts of 3, 0 and 4 give a row of 3 and a
        // row of 4 indices, which use up all 7.
        for (const std::int32_t nodeCount : rowLengths) {
            body.Row(indices.first(nodeCount));
            indices = indices.subspan(nodeCount);
        }
        // In the compact layout only the first array, the positions, goes without its empty line.
        if (!compact || !isPositions) body.EmptyLine();
        isPositions = false;
    }
    return kOk;
}

int ReadTriangleList(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, EForm form) {
    BodyReader body(parser, definition, target, kTrianglePositions);
    return ReadIndexArrays(body, body.TextAt(kInformation), form, MultiplyCounts(body.IntAt(kFaceCount), kCorners));
}

int WriteTriangleList(CQELParser& parser, CdotQELTemplate& source, int indentation, EForm form) {
    BodyWriter body(parser, source, indentation);
    // The position indices decide how many nodes there are, and the other arrays are fetched at
    // that length.
    const std::size_t nodes = body.CountedArray<std::int32_t>(kTrianglePositions, kCorners).size();
    const TextView information = body.String();
    body.String();
    if (nodes == 0) return kOk;

    body.EmptyLine();
    for (const auto indices : IndexArrays(body, kTrianglePositions, information, form, nodes)) {
        body.Rows(indices, kCorners);
        body.EmptyLine();
    }
    return kOk;
}

TextView ParentInformation(const CdotQELTemplate& strip) {
    return strip.GetParent() ? strip.GetParent()->Params().Value(kInformation).Text() : TextView();
}

int ReadTriStrip(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, EForm form) {
    if (!target.GetParent()) return parser.GetError();
    BodyReader body(parser, definition, target, kStripPositions);
    const TextView information = ParentInformation(target);
    body.Require(information.size() <= kMaxStripInformationLength);
    return ReadIndexArrays(body, information, form, body.IntAt(kStripLength));
}

int WriteTriStrip(CQELParser& parser, CdotQELTemplate& source, int indentation, EForm form) {
    const TextView information = ParentInformation(source);
    // Checked before the writer exists, so a rejected strip leaves no partial output.
    if (information.size() > kMaxStripInformationLength) return kBadTemplate;

    BodyWriter body(parser, source, indentation);
    const std::size_t nodes = body.CountAt(kStripLength, body.Array<std::int32_t>(kStripPositions).size());
    body.Line().Int(nodes).Char('\n');

    // The first three indices share a row and each later one gets its own line, so 5 nodes make
    // one row and two lines. The minimum keeps first() and subspan() in range for a strip of fewer
    // than 3 nodes.
    const std::size_t firstTriangle = std::min(nodes, kCorners);
    const std::string_view lineEnd = form == EForm::k30 ? ",\n" : "\n";
    for (const auto indices : IndexArrays(body, kStripPositions, information, form, nodes)) {
        body.Row(indices.first(firstTriangle));
        for (const std::int32_t index : indices.subspan(firstTriangle)) body.Line().Int(index).Text(lineEnd);
        body.EmptyLine();
    }
    return kOk;
}

}  // namespace

std::vector<ShapeGroup> ShapeGroupsOf(const CdotQELTemplate& shape) {
    const CdotQELParams& params = shape.Params();
    std::vector<ShapeGroup> groups;
    // A string in the third place marks a set name. A group at 2 with a set name has its floats at
    // 5, so the next group starts at 6; without a set name there, its floats are at 8. The look at
    // first + 2 can fall behind the last parameter, so Value has to accept such an index.
    for (int first = kFirstArray; first + 1 < params.GetCount(); first = groups.back().floats + 1) {
        const bool hasSetName = params.Value(first + 2).IsString();
        groups.push_back({first, first + (hasSetName ? 3 : 2), params.Value(first + 1).Text()});
    }
    return groups;
}

OptionalIndices OptionalIndicesOf(TextView information, bool hasNumberedSets) {
    OptionalIndices optional{information.Contains(kNormalSemantic), information.Contains(kColorSemantic), 0};
    if (information.Contains(kTextureSemantic)) {
        // A text that names the semantic at all has at least one set. "TEX_COORD_UV1" alone counts
        // 0 numbered sets, since set 0 is absent, and is raised to 1.
        optional.textureSets = std::max<std::size_t>(hasNumberedSets ? CountNumberedSets(information) : 0, 1);
    }
    return optional;
}

int ReadTemplate_DY_Shape30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadShape(parser, definition, target, EForm::k30);
}

int WriteTemplate_DY_Shape30(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteShape(parser, source, indentation, EForm::k30);
}

int ReadTemplate_DY_Shape35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadShape(parser, definition, target, EForm::k35);
}

int WriteTemplate_DY_Shape35(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteShape(parser, source, indentation, EForm::k35);
}

int ReadTemplate_DY_PolygonList30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadPolygonList(parser, definition, target, EForm::k30);
}

int WriteTemplate_DY_PolygonList30(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WritePolygonList(parser, source, indentation, EForm::k30);
}

int ReadTemplate_DY_PolygonList35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadPolygonList(parser, definition, target, EForm::k35);
}

// Besides the numbered sets, this form differs from the 30 form in the empty lines of files that
// are not text.
int WriteTemplate_DY_PolygonList35(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WritePolygonList(parser, source, indentation, EForm::k35);
}

int ReadTemplate_DY_TriangleList30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadTriangleList(parser, definition, target, EForm::k30);
}

int WriteTemplate_DY_TriangleList30(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteTriangleList(parser, source, indentation, EForm::k30);
}

int ReadTemplate_DY_TriangleList35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadTriangleList(parser, definition, target, EForm::k35);
}

// For triangle lists the form changes nothing but the number of texture arrays.
int WriteTemplate_DY_TriangleList35(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteTriangleList(parser, source, indentation, EForm::k35);
}

int ReadTemplate_DY_TriStrip30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadTriStrip(parser, definition, target, EForm::k30);
}

int WriteTemplate_DY_TriStrip30(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteTriStrip(parser, source, indentation, EForm::k30);
}

int ReadTemplate_DY_TriStrip35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadTriStrip(parser, definition, target, EForm::k35);
}

// Apart from the number of texture arrays, only the line end after the single indices differs from
// the 30 form.
int WriteTemplate_DY_TriStrip35(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteTriStrip(parser, source, indentation, EForm::k35);
}

}  // namespace lanthorn
