/*
 * Reads and writes templates whose lists are as long as earlier parameters say. A read callback
 * has BodyReader take the parameters before the first list, then uses the counts among them to
 * read the lists. The matching write callback goes through the same parameters with BodyWriter,
 * which corrects each count to the data, and puts the lists out as rows at the end. Both sides
 * depend on the enums below, so a changed position affects reading and writing alike.
 */
#include "lanthorn/fileio/bodies/counted_lists.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/body_reader.h"
#include "lanthorn/fileio/bodies/body_writer.h"

namespace lanthorn {
namespace {

using enum EVariantType;

// Where the counts and their lists stand among the parameters.
enum ClusterParameter { kElementCount = 3, kElements };
// A list's index equals the number of parameters before it, which is why the readers pass it as
// their leading count. Here kObjects is 3, so parameters 0 to 2 are read first and the names
// become parameter 3.
enum ConstraintParameter { kObjectCount = 2, kObjects };
enum EnvelopeParameter { kWeightCount = 2, kWeights };
enum FCurveParameter { kCurveCount = 3, kValuesPerCurve, kKeyCount, kKeys };
enum IKRootParameter { kJointCount, kJoints, kEffector };
// The images don't follow their count directly: parameters 2 to 5 stand between them.
enum ImageClipParameter { kImageCount = 1, kImages = 6 };
enum ImageDataParameter { kPixelCount, kPixels = 2 };
enum UserDataParameter { kDataSize, kEntityCount, kData, kEntities };
enum BlobParameter { kBlobSize, kBlob };

constexpr int kFloatsPerWeight = 2;
constexpr int kBlobBytesPerLine = 8;

}  // namespace

int ReadTemplate_DY_Cluster(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kElements);
    body.Integers(body.IntAt(kElementCount), "subElems");
    return body.Status();
}

int WriteTemplate_DY_Cluster(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    // Three strings bring the position to kElementCount, which CountedArray then writes. The other
    // writers rely on the same match between values written and the index of the count.
    body.Strings(3);
    body.Rows(body.CountedArray<std::int32_t>(kElements), 1);
    return kOk;
}

int ReadTemplate_DY_Constraint(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kObjects);
    body.Strings(body.IntAt(kObjectCount), "constrainingObjectName");
    return body.Status();
}

int WriteTemplate_DY_Constraint(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Strings(2);
    body.Rows(body.CountedStrings(kObjects));
    return kOk;
}

int ReadTemplate_DY_Envelope(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kWeights);
    // The count is in pairs, so 10 weights take 20 floats.
    body.Floats(MultiplyCounts(body.IntAt(kWeightCount), kFloatsPerWeight), "vertexWeights");
    return body.Status();
}

int WriteTemplate_DY_Envelope(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Strings(2);
    const auto weights = body.CountedArray<float>(kWeights, kFloatsPerWeight);
    for (std::size_t i = 0; i < weights.size(); i += kFloatsPerWeight) {
        // The vertex index is held as a float but written as an integer, so 12.0 appears as 12.
        // The view has whole pairs, so the element at i + 1 exists.
        body.Line().Int(TruncateToInt64(weights[i])).Char(',').Float(weights[i + 1]).Text(",\n");
    }
    return kOk;
}

int ReadTemplate_DY_FCurve(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kKeys);
    const std::int64_t valuesPerKey = MultiplyCounts(body.IntAt(kCurveCount), body.IntAt(kValuesPerCurve));
    // Without this a bad count would pass: MultiplyCounts returns -1 for it, and adding 1 for the
    // time would make that a valid 0.
    body.Require(valuesPerKey >= 0);
    // With 3 curves of 5 values each, a key has 15 values and its time, so 10 keys take 160
    // floats.
    body.Floats(MultiplyCounts(valuesPerKey + 1, body.IntAt(kKeyCount)), "keyValues");
    return body.Status();
}

int WriteTemplate_DY_FCurve(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Strings(3);
    // The two counts are read in separate statements because each call moves to the next
    // parameter. They set the width of a key and have no array to limit them; the key count does.
    const std::size_t curves = body.Count();
    const std::size_t floatsPerKey = 1 + curves * body.Count();
    // The width is at least 1, so the division in CountedArray is valid. 33 floats at a width of
    // 16 give two keys, and the odd float is left out.
    body.Rows(body.CountedArray<float>(kKeys, floatsPerKey), floatsPerKey);
    return kOk;
}

int ReadTemplate_DY_IK_Root(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kJoints);
    body.Strings(body.IntAt(kJointCount), "jointNames");
    // The effector stands behind the names in the file too, so it can't be among the leading
    // parameters.
    body.Defined(kEffector);
    return body.Status();
}

int WriteTemplate_DY_IK_Root(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Rows(body.CountedStrings(kJoints));
    // The writer's position is still at the names, since Rows doesn't move it. The effector is
    // therefore fetched by its index; body.String() would take the names' parameter instead.
    parser.WriteParameter(TinyVariant::String(source.Params().Value(kEffector).Text()), indentation);
    return kOk;
}

int ReadTemplate_DY_ImageClip(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kImages);
    body.Strings(body.IntAt(kImageCount), "images");
    return body.Status();
}

int WriteTemplate_DY_ImageClip(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.String();
    // This writes the count at once but holds the names back until the three floats and the string
    // in between are out.
    const auto images = body.CountedStrings(kImages);
    body.Values(kFloat, 3);
    body.String();
    body.Rows(images);
    return kOk;
}

int ReadTemplate_QEL_ImageData(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kPixels);
    body.Integers(body.IntAt(kPixelCount), "ImageData");
    return body.Status();
}

int WriteTemplate_QEL_ImageData(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    const auto pixels = body.CountedArray<std::int32_t>(kPixels);
    // The parameter between the count and the pixels has to be written before the rows.
    body.Values(kInt);
    body.Rows(pixels, 1);
    return kOk;
}

int ReadTemplate_QEL_UserData(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kData);
    body.Bytes(body.IntAt(kDataSize), "Data");
    body.Integers(body.IntAt(kEntityCount), "subElems");
    return body.Status();
}

int WriteTemplate_QEL_UserData(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    // Both counts go out before either list, because the reader takes them as its two leading
    // parameters.
    const auto data = body.CountedArray<std::uint8_t>(kData);
    const auto entities = body.CountedArray<std::int32_t>(kEntities);
    body.Rows(data, 1);
    body.Rows(entities, 1);
    return kOk;
}

int ReadTemplate_QEL_UserDataBlob(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kBlob);
    body.Bytes(body.IntAt(kBlobSize), "Data");
    return body.Status();
}

int WriteTemplate_QEL_UserDataBlob(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    const auto bytes = body.CountedArray<std::uint8_t>(kBlob);
    // Twenty bytes make lines of 8, 8 and 4.
    body.Rows(bytes, kBlobBytesPerLine);
    // Rows writes nothing for an empty blob, so the line that stands for its data is added here.
    if (bytes.empty()) body.EmptyLine();
    return kOk;
}

}  // namespace lanthorn
