/*
 * Reads and writes spline bodies, whose arrays are sized by counts that stand earlier in the same
 * body. A reader looks up a count by its index and then reads that many floats, or a multiple of
 * it for points. A writer moves through the source in index order, so a value that is written out
 * of turn must still be passed over before the next call.
 */
#include "lanthorn/fileio/bodies/splines.h"

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/body_reader.h"
#include "lanthorn/fileio/bodies/body_writer.h"

namespace lanthorn {
namespace {

using enum EVariantType;

enum CurveParameter { kKnotCount = 3, kKnots, kCurvePointCount, kCurvePoints };
// Both knot counts, at 5 and 6, stand before both knot arrays, at 7 and 8. The point counts follow
// at 9 to 11 and the points at 12.
enum SurfaceParameter {
    kUKnotCount = 5,
    kVKnotCount,
    kUKnots,
    kVKnots,
    kSurfacePointCount,
    kUPointCount,
    kVPointCount,
    kSurfacePoints,
};
enum PatchParameter { kPatchPointCount = 6, kPatchPoints = 9 };

constexpr int kFloatsPerNurbsPoint = 4;
constexpr int kFloatsPerPatchPoint = 3;

// The count is in points but the array is in floats: 5 NURBS points take 20 floats and 5 patch
// points take 15. The count must have been read before this is called.
int ReadControlPoints(BodyReader& body, int countIndex, int floatsPerPoint) {
    body.Floats(MultiplyCounts(body.IntAt(countIndex), floatsPerPoint), "controlPoints");
    return body.Status();
}

/// The total, the numbers in u and v, and the points.
int WriteControlGrid(BodyWriter& body, int pointsIndex, int floatsPerPoint) {
    const auto points = body.CountedArray<float>(pointsIndex, floatsPerPoint);
    body.Values(kInt, 2);
    body.Rows(points, floatsPerPoint);
    return kOk;
}

}  // namespace

int ReadTemplate_DY_NurbsCurve(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kKnots);
    body.Floats(body.IntAt(kKnotCount), "Knots");
    body.Defined(kCurvePointCount);
    return ReadControlPoints(body, kCurvePointCount, kFloatsPerNurbsPoint);
}

int WriteTemplate_DY_NurbsCurve(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Values(kInt);
    body.Values(kBool);
    body.Values(kInt);
    body.Row(body.CountedArray<double>(kKnots));
    // The knots at index 4 have gone out through the row above, so they are passed over to reach
    // the point count at index 5.
    body.Skip(1);
    body.Rows(body.CountedArray<float>(kCurvePoints, kFloatsPerNurbsPoint), kFloatsPerNurbsPoint);
    return kOk;
}

int ReadTemplate_DY_NurbsSurface(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kUKnots);
    body.Floats(body.IntAt(kUKnotCount), "uKnots");
    body.Floats(body.IntAt(kVKnotCount), "vKnots");
    for (const int index : {kSurfacePointCount, kUPointCount, kVPointCount}) body.Defined(index);
    return ReadControlPoints(body, kSurfacePointCount, kFloatsPerNurbsPoint);
}

int WriteTemplate_DY_NurbsSurface(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Values(kInt, 2);
    body.Values(kBool, 2);
    body.Values(kInt);
    // Both arrays are fetched before either row is written, because the file has the two counts in
    // front of the two arrays.
    const auto uKnots = body.CountedArray<double>(kUKnots);
    const auto vKnots = body.CountedArray<double>(kVKnots);
    body.Row(uKnots);
    body.Row(vKnots);
    // Passes over the knot arrays at 7 and 8, which leaves the total at index 9 next for the grid.
    body.Skip(2);
    return WriteControlGrid(body, kSurfacePoints, kFloatsPerNurbsPoint);
}

int ReadTemplate_DY_PatchSurface(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kPatchPoints);
    return ReadControlPoints(body, kPatchPointCount, kFloatsPerPatchPoint);
}

int WriteTemplate_DY_PatchSurface(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.Values(kInt, 2);
    body.Values(kFloat, 2);
    // Indices 0 to 5 are done after this call, so the grid starts at the total at index 6.
    body.Values(kBool, 2);
    return WriteControlGrid(body, kPatchPoints, kFloatsPerPatchPoint);
}

}  // namespace lanthorn
