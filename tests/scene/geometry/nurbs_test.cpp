/*
 * Reads, builds and writes NURBS curves and surfaces and compares the numbers in the text. Counts
 * of knots and control points are written from the lists, so edits to a list show up in them. A
 * surface also has a grid of U by V points, to which its point list is fitted on loading or by
 * Fix. Trims and projections hang below a surface and need version 3.60, and each carries a curve
 * list.
 */
#include <gmock/gmock.h>

#include "lanthorn/scene/geometry/nurbs_surface.h"
#include "scene/round_trip.h"

namespace lanthorn {
namespace {

using test::TestScene;
using test::WrittenValues;
using testing::ElementsAre;
using testing::HasSubstr;

// Gives the first surface of the model "m", which has to exist and to hold a surface mesh.
CSLNurbsSurface& SurfaceOf(const TestScene& scene) {
    return *scene.PrimitiveOf<CSLSurfaceMesh>("m").GetNurbsSurfaceList()[0];
}

// The numbers of the surface are the degrees 3 and 2, closed in U but not in V, parametrization 2,
// then 2 and 1 as knot counts. After the knots come 2 control points on a grid of 1 by 2. The
// curve and the curve list placed directly in the mesh do not belong there, and must not upset the
// load.
TEST(Nurbs, ReadsASurfaceWithItsTrimsAndProjections) {
    TestScene scene(3, 60, R"(DY_Model MDL-m { QEL_SurfaceMesh {
        DY_NurbsSurface { 3 2 1 0 2  2 1  0 0.5  7  2 1 2  1 2 3 1  4 5 6 1
            QEL_NurbsTrim hole { 1 0 QEL_CurveList { DY_NurbsCurve { 1 1 3  2 8 9  1 7 7 7 1 } } }
            QEL_NurbsProjection seam { 1 }
            DY_ShapeAnimation { "LINEAR" 1 DY_Shape SHP-bent-0 { 0 "INDEXED" } } }
        DY_NurbsCurve misplaced { 1 0 0 0 0 }
        QEL_CurveList misplaced { } } })");
    const CSLNurbsSurface& surface = SurfaceOf(scene);

    EXPECT_EQ(std::pair(surface.GetUDegree(), surface.GetVDegree()), std::pair(3, 2));
    EXPECT_EQ(std::pair(surface.GetUClosed(), surface.GetVClosed()), std::pair(true, false));
    EXPECT_EQ(std::pair(surface.GetNbUControlPoints(), surface.GetNbVControlPoints()), std::pair(1, 2));
    EXPECT_EQ(static_cast<int>(surface.GetParametrization()), 2);
    EXPECT_THAT(surface.GetUKnots().Records(), ElementsAre(0, 0.5));
    EXPECT_THAT(surface.GetVKnots().Records(), ElementsAre(7));
    EXPECT_EQ(surface.GetControlPointsPtr()[1], CDYBCVector4D(4, 5, 6, 1));
    EXPECT_EQ(surface.ShapeAnimation()->GetShapeCount(), 1);
    EXPECT_EQ(static_cast<int>(surface.FindNurbsProjection("seam")->GetProjectionType()), 1);

    const CSLNurbsTrim& trim = *surface.FindNurbsTrim("hole");
    EXPECT_TRUE(trim.GetBoundary());
    EXPECT_EQ(static_cast<int>(trim.GetProjectionType()), 0);
    CSLNurbsCurve& curve = *trim.GetCurveList()->GetNurbsCurveList()[0];
    EXPECT_TRUE(curve.GetClosed());
    EXPECT_THAT(curve.GetKnots().Records(), ElementsAre(8, 9));

    // The third knot raises the written count from 2 to 3, while the rest of the curve stays as it
    // was.
    curve.GetKnots().Add(10);
    const std::string written = WrittenValues(scene);
    EXPECT_THAT(written, HasSubstr("DY_NurbsCurve { 1 1 3 3 8 9 10 1 7 7 7 1 }"));
    // The projection had no curve list in the text, yet is written with an empty one.
    EXPECT_THAT(written, HasSubstr("seam { 1 QEL_CurveList { } }"));
}

// Each surface gives 2 points. A 3 by 1 grid needs 3, so a point of zeros is added; a 1 by 1 grid
// cuts the list to one. A negative side leaves the points alone, even for -1 by -1, whose product
// is 1. So does 65536 by 65536, whose product of 2^32 would wrap to 0 in 32 bits.
TEST(Nurbs, FitsTheControlPointsToTheGridUnlessThatIsAbsurd) {
    const struct {
        const char* grid;
        const char* written;
    } cases[] = {
        {"3 1", "3 3 1 1 2 3 4 5 6 7 8 0 0 0 0 }"},
        {"1 1", "1 1 1 1 2 3 4 }"},
        {"-1 1", "2 -1 1 1 2 3 4 5 6 7 8 }"},
        {"-1 -1", "2 -1 -1 1 2 3 4 5 6 7 8 }"},
        {"65536 65536", "2 65536 65536 1 2 3 4 5 6 7 8 }"},
    };
    for (const auto& each : cases) {
        TestScene scene(3, 0,
                        Join("DY_Model MDL-m { QEL_SurfaceMesh { DY_NurbsSurface { 1 1 0 0 0 0 0 2 ", each.grid,
                             " 1 2 3 4 5 6 7 8 } } }"));
        EXPECT_THAT(WrittenValues(scene), HasSubstr(Join("{ 1 1 0 0 0 0 0 ", each.written)));
    }
}

TEST(Nurbs, BuildsACurveInCode) {
    TestScene scene(6, 0);
    CSLModel& model = *scene.Root()->AddCurveList();
    auto& list = dynamic_cast<CSLCurveList&>(*model.Primitive());
    list.AddNurbsCurve();
    CSLNurbsCurve& curve = *list.AddNurbsCurve();
    curve.SetDegree(3);
    curve.SetClosed(true);
    // 2.7 is cut to 2. The 5 that follows does not take hold, as the written parametrization is
    // still 2.
    curve.GetParametrizationProxy().SetFloatValue(2.7f);
    curve.GetParametrizationProxy().SetFloatValue(5);
    curve.GetKnots().Add(0.25f);
    curve.GetControlPoints().Add({1, 2, 3, 4});

    // In version 6.0 the animation itself can be added and is written, but it takes no shape.
    EXPECT_EQ(curve.AddShapeAnimation(EFCurveInterpolationType::kLinear)->AppendShape(), nullptr);
    EXPECT_EQ(list.RemoveNurbsCurve(2), kBadArgument);
    // This removes the empty first curve, so the one in the text must be the curve that was filled
    // in.
    EXPECT_EQ(list.RemoveNurbsCurve(0), kOk);
    EXPECT_THAT(WrittenValues(scene),
                HasSubstr("QEL_CurveList { DY_NurbsCurve { 3 1 2 1 0.250000 1 1 2 3 4 DY_ShapeAnimation"));
}

// Both versions write the same surface numbers, but 3.50 has neither trims nor projections. Adding
// or connecting one there gives null.
TEST(Nurbs, BuildsASurfaceWithTrimsFromVersion360On) {
    for (const int minor : {50, 60}) {
        TestScene scene(3, minor);
        CSLModel& model = *scene.Root()->AddSurfaceMesh();
        CSLNurbsSurface& surface = *dynamic_cast<CSLSurfaceMesh&>(*model.Primitive()).AddNurbsSurface();
        surface.SetUDegree(2);
        surface.SetVDegree(3);
        surface.SetVClosed(true);
        surface.GetUKnots().Add(4);
        surface.GetVKnots().Add(5);
        surface.GetVKnots().Add(6);
        surface.SetNbUControlPoints(1);
        surface.SetNbVControlPoints(2);
        // Fix sizes the list to 1 * 2 = 2 points. Without it, index 1 on the next line would have
        // no point to write to. Point 0 is never set and is written as zeros.
        surface.Fix();
        surface.GetControlPoints()[1] = {7, 8, 9, 1};
        if (CSLNurbsTrim* trim = surface.AddNurbsTrim()) trim->SetBoundary(true);
        surface.AddNurbsProjection();

        const char* children =
            minor == 60 ? "QEL_NurbsTrim { 1 0 QEL_CurveList { } } QEL_NurbsProjection { 0 QEL_CurveList { } } }" : "}";
        EXPECT_THAT(WrittenValues(scene), HasSubstr(Join("{ 2 3 0 1 0 1 2 4 5 6 2 1 2 0 0 0 0 7 8 9 1 ", children)));
        auto trim = std::make_unique<CSLNurbsTrim>(&scene, &model, nullptr);
        EXPECT_EQ(surface.ConnectNurbsTrim(std::move(trim)) != nullptr, minor == 60);
    }
}

}  // namespace
}  // namespace lanthorn
