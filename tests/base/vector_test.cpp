/*
 * Tests vectors of three and four components and a color of four bytes. Operations can write their
 * result over an operand, and a template argument of 3 restricts them to the first three
 * components. The expected values follow from one call to the next, so the order of the calls
 * within a test matters.
 */
#include "lanthorn/base/vector.h"

#include "lanthorn/base/color.h"
#include "support/reference_matrix.h"

namespace lanthorn {
namespace {

using test::VectorNear;
using testing::FieldsAre;

TEST(Vector3D, TheResultMayBeAnOperand) {
    CDYBCVector3D a(1, 2, 3);
    CDYBCVector3D b(4, 6, 9);
    // Writing x at once would spoil the later components: (1, 2, 3) x (4, 6, 9) is (0, 3, -2) only
    // with the old values.
    a.CrossProduct(b, a);
    EXPECT_EQ(a, CDYBCVector3D(0, 3, -2));
    a.Sub(b, b);
    EXPECT_EQ(b, CDYBCVector3D(-4, -3, -11));
    a.Add(b * 2, a);
    EXPECT_EQ(a, CDYBCVector3D(-8, -3, -24));
}

TEST(Vector3D, NormalizesEveryLength) {
    EXPECT_THAT(CDYBCVector3D(0, 3, 4).Normalized(), VectorNear(0, 0.6, 0.8));
    // The square of 3e30 exceeds the float range, so the length cannot be computed in plain float
    // arithmetic.
    EXPECT_THAT(CDYBCVector3D(0, 3e30f, 4e30f).Normalized(), VectorNear(0, 0.6, 0.8));
    EXPECT_EQ(CDYBCVector3D(0, 2e-5f, 0).Normalized(), CDYBCVector3D(0, 1, 0));
    // Below a threshold between 1e-5 and 2e-5 the direction is given up and the X axis is
    // returned.
    EXPECT_EQ(CDYBCVector3D(0, 1e-5f, 0).Normalized(), CDYBCVector3D(1, 0, 0));
}

TEST(Vector3D, AlmostEqualIsStrictInEveryComponent) {
    for (int axis = 0; axis < 3; ++axis) {
        CDYBCVector3D vector;
        vector[axis] = -0.5f;
        // The difference equals the tolerance exactly, since 0.5 has an exact float form, and this
        // is not enough.
        EXPECT_FALSE(vector.AlmostEqual({}, 0.5f)) << axis;
        EXPECT_TRUE(vector.AlmostEqual({}, 0.51f)) << axis;
    }
}

TEST(Vector4D, MeasuresThreeOrFourComponents) {
    const CDYBCVector4D vector(2, 2, 1, -4);
    EXPECT_EQ(vector.GetLength<3>(), 3);
    EXPECT_EQ(vector.GetLength(), 5);
    EXPECT_EQ(vector.Dot<3>({1, 2, 3, 4}), 9);
    EXPECT_EQ(vector.GetDistance<3>({2, 5, 5, 8}), 5);
    EXPECT_EQ(vector.GetDistance({2, 5, 5, 8}), 13);
    // The result pairs the value with its index, and of two equal values the first counts.
    EXPECT_THAT(vector.GetMaximum(), FieldsAre(2, 0));
    EXPECT_THAT(vector.GetMinimum<3>(), FieldsAre(1, 2));
    EXPECT_THAT(vector.GetMinimum(), FieldsAre(-4, 3));
}

TEST(Vector4D, ThreeComponentEditsLeaveTheFourth) {
    CDYBCVector4D vector(2, 2, 1, 7);
    // The factor 6 / 3 gives (4, 4, 2), subtracting gives (3, 2, -1), and the 7 is untouched
    // throughout.
    vector.SetLength<3>(6);
    vector.Sub<3>({1, 2, 3, 4});
    vector.Negate<3>();
    EXPECT_EQ(vector, CDYBCVector4D(-3, -2, 1, 7));
    vector.Multiply({5, 6, 7, 8});
    vector.Divide({3, 4, 2, 7});
    vector.Scale(2, vector);
    EXPECT_EQ(vector, CDYBCVector4D(-10, -6, 7, 16));
    EXPECT_NE(vector, CDYBCVector4D(-10, -6, 7, 0));
}

TEST(Vector4D, ANullVectorHasNoLengthToSetAndNormalizesToX) {
    CDYBCVector4D vector;
    vector.SetLength(2);
    EXPECT_TRUE(vector.IsAlmostNull());
    vector.Normalize();
    EXPECT_EQ(vector, CDYBCVector4D(1, 0, 0, 0));

    // The argument goes into the fourth component, so the vector has a length again and normalizes
    // to -1 there.
    vector.SetNull(-3);
    EXPECT_FALSE(vector.IsAlmostNull());
    vector.Normalize();
    EXPECT_EQ(vector, CDYBCVector4D(0, 0, 0, -1));
}

TEST(Color, ResultsTruncateAndWrapAround) {
    CDYBCColor4ub color(10, 1, 0, 200);
    // 10 + 250 is 260, which wraps to 4, and 200 + 100 wraps to 44.
    color.Add({250, 2, 0, 100}, color);
    EXPECT_THAT(color, FieldsAre(4, 3, 0, 44));
    color.Negate<3>();
    EXPECT_THAT(color, FieldsAre(252, 253, 0, 44));
    // 252 * 1.5 is 378 and wraps to 122; 253 * 1.5 is 379.5, is cut to 379 and wraps to 123.
    color.Scale(1.5f);
    EXPECT_THAT(color, FieldsAre(122, 123, 0, 66));
    color.Multiply({3, 1, 9, 255});
    EXPECT_THAT(color, FieldsAre(110, 123, 0, 190));
    // Dividing 0 by 0 gives 0 here, and 123 / 124 is cut to 0.
    color.Divide({4, 124, 0, 1});
    EXPECT_THAT(color, FieldsAre(27, 0, 0, 190));
    EXPECT_EQ(color.GetDistance<3>({30, 4, 0, 0}), 5);
}

TEST(Color, NormalizesByTheLengthWithoutAlpha) {
    CDYBCColor4ub color(10, 40, 80, 45);
    // The length of (10, 40, 80) is 90, so each byte is multiplied by 255 / 90 and cut; alpha goes
    // from 45 to 127 by the same factor.
    color.Normalize();
    EXPECT_THAT(color, FieldsAre(28, 113, 226, 127));

    color.SetNull(9);
    EXPECT_FALSE(color.IsBlackAndTransparent());
    // With no color to scale, the result is opaque red, whatever alpha was set.
    color.Normalize();
    EXPECT_THAT(color, FieldsAre(255, 0, 0, 255));
}

}  // namespace
}  // namespace lanthorn
