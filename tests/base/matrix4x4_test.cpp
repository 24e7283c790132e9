/*
 * Compares the matrix class with a separate reference implementation. Points are row vectors, so
 * in a product of references the left factor applies first, and the usual order is scale, rotation
 * about x, y and z, then translation. Many tests start from a matrix that is already filled or use
 * it as input and output at once, which exposes elements left unwritten or overwritten too early.
 */
#include "lanthorn/base/matrix4x4.h"

#include <cmath>
#include <numbers>

#include "support/reference_matrix.h"

namespace lanthorn {
namespace {

using test::MatrixNear;
using test::VectorNear;
using Reference = test::ReferenceMatrix;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr CDYBCVector3D kScale(2, 3, 0.5f);
constexpr CDYBCVector3D kAngles(0.4f, -0.7f, 2.5f);
constexpr CDYBCVector3D kOffset(4, -5, 6);
// The last column is 1, 0, 4, 2 instead of 0, 0, 0, 1, so a method that wrongly assumes an affine
// matrix, or leaves old elements behind, gives a visible difference.
const Reference kProjective = {{{2, 1, 0, 1}, {-1, 3, 2, 0}, {0, 1, -2, 4}, {5, 0, 1, 2}}};

Reference Composed(const CDYBCVector3D& scale, const CDYBCVector3D& angles, const CDYBCVector3D& offset) {
    return Reference::Scaling(scale.x, scale.y, scale.z) * Reference::Rotation('X', angles.x) *
           Reference::Rotation('Y', angles.y) * Reference::Rotation('Z', angles.z) *
           Reference::Translation(offset.x, offset.y, offset.z);
}

CDYBCMatrix4x4 Sample() {
    return Composed(kScale, kAngles, kOffset).ToMatrix();
}

TEST(Matrix, IsStoredByRows) {
    constexpr float kElements[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    CDYBCMatrix4x4 matrix(kElements);
    EXPECT_EQ(matrix.Get(1, 2), 6);
    // A 2D point gets z = 0 and w = 1, so the first result is 1 * 0 + 2 * 4 + 12 = 20.
    EXPECT_EQ(matrix.Transform(CDYBCVector2D(1, 2)), CDYBCVector4D(20, 24, 28, 32));
    EXPECT_EQ(matrix.Transform(CDYBCVector4D(1, 0, 2, -1)), CDYBCVector4D(4, 6, 8, 10));
    // Here the point is multiplied with the rows: 1 * 0 + 2 * 2 + 3 = 7.
    EXPECT_EQ(matrix.TransformPointTransposed({1, 0, 2}), CDYBCVector3D(7, 23, 39));
    // Doubled and transposed, element 1 is twice the former element 4.
    EXPECT_EQ((matrix += matrix).Transpose().Get(1), 8);

    EXPECT_TRUE(matrix.SetIdentity().IsIdentity());
    // The identity test is exact and has no tolerance.
    matrix.Set(12, 1e-30f);
    EXPECT_FALSE(matrix.IsIdentity());
}

// The member's own matrix is the right factor of the reference product. The last case passes one
// matrix as both inputs and as the output, so no element may be overwritten while it is still
// needed.
TEST(Matrix, TheArgumentOfAProductAppliesFirst) {
    const Reference sample = Reference::From(Sample());
    CDYBCMatrix4x4 matrix = kProjective.ToMatrix();
    EXPECT_THAT(matrix * Sample(), MatrixNear(sample * kProjective));
    EXPECT_THAT(Sample().Multiply(matrix), MatrixNear(kProjective * sample));
    matrix.Multiply(matrix, matrix);
    EXPECT_THAT(matrix, MatrixNear(kProjective * kProjective));
}

TEST(Matrix, TheAffineProductIsForColumnVectors) {
    const Reference first = Reference::From(Sample()).Transposed();
    const Reference second = Composed({1, 2, 3}, {1, 0, 1}, {7, 8, 9}).Transposed();
    CDYBCMatrix4x4 matrix = first.ToMatrix();
    // For column vectors the last row of an affine matrix is 0, 0, 0, 1. The product takes that
    // for granted, so the 99 must not reach the result.
    matrix.Set(3, 0, 99);
    EXPECT_THAT(matrix.MultiplyAffine(second.ToMatrix()), MatrixNear(first * second));
}

TEST(Matrix, ScalesThenRotatesThenTranslates) {
    CDYBCMatrix4x4 matrix = kProjective.ToMatrix();
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (1, 4, 3).
    matrix.SetTransforms({2, 2, 2}, {0, 0, kQuarterTurn}, {1, 2, 3});
    CDYBCVector3D point(1, 0, 0);
    matrix.TransformPoint(point, point);
    EXPECT_THAT(point, VectorNear(1, 4, 3));

    matrix.SetScaleMatrix(kScale);
    EXPECT_THAT(matrix, MatrixNear(Composed(kScale, {}, {})));
    matrix.SetTranslationMatrix(kOffset);
    EXPECT_THAT(matrix, MatrixNear(Composed({1, 1, 1}, {}, kOffset)));
}

TEST(Matrix, CompositionAndDecompositionInvertEachOther) {
    // The squares of the extreme scales, 1e-50 and 1e50, fit in no float, so lengths must be found
    // without squaring in that type. The y angles stay within a quarter turn, where the angles
    // found can be compared directly.
    for (const CDYBCVector3D& scale : {kScale, CDYBCVector3D(1e-25f, 1, 1e25f)}) {
        for (const CDYBCVector3D& angles : {kAngles, CDYBCVector3D(-3, 1.5f, -0.1f), CDYBCVector3D(3, -1.5f, -3)}) {
            CDYBCMatrix4x4 matrix = kProjective.ToMatrix();
            matrix.SetTransforms(scale, angles, kOffset);
            EXPECT_THAT(matrix, MatrixNear(Composed(scale, angles, kOffset)));

            CDYBCVector3D foundScale, foundAngles, foundOffset;
            matrix.GetTransforms(foundScale, foundAngles, foundOffset);
            for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(foundScale[axis], scale[axis]);
            EXPECT_THAT(foundAngles, VectorNear(angles.x, angles.y, angles.z));
            EXPECT_EQ(foundOffset, kOffset);
        }
    }
    // The scale is read as the lengths of the axes, so the sign of a mirrored axis is lost.
    EXPECT_THAT(Composed({-2, 3, 4}, kAngles, {}).ToMatrix().GetScale(), VectorNear(2, 3, 4));
}

TEST(Matrix, CollapsedAxesStillDecomposeAndCanBeScaledUpAgain) {
    for (const CDYBCVector3D& angles :
         {kAngles, CDYBCVector3D(), CDYBCVector3D(0, 0, kQuarterTurn), CDYBCVector3D(0, kQuarterTurn, 0)}) {
        // The bits choose the axes that survive: 5 gives the scale (1, 0, 4). The loop stops
        // before 7, so at least one axis is collapsed.
        for (int kept = 0; kept < 7; ++kept) {
            const CDYBCVector3D scale(kept & 1, kept & 2, kept & 4);
            SCOPED_TRACE(testing::PrintToString(std::pair(scale, angles)));
            const Reference collapsed = Composed(scale, angles, kOffset);
            CDYBCMatrix4x4 matrix = collapsed.ToMatrix();
            const CDYBCVector3D found = matrix.GetRotation();
            // A collapsed axis leaves the rotation ambiguous, so the recomposed matrix is compared
            // and not the angles.
            EXPECT_THAT(Composed(matrix.GetScale(), found, kOffset).ToMatrix(), MatrixNear(collapsed));
            if (angles == CDYBCVector3D()) {
                EXPECT_THAT(found, VectorNear(0, 0, 0));
            }

            // The lost directions have to come from the rotation found above, as zero rows have
            // none to scale.
            matrix.SetScale(kScale);
            EXPECT_THAT(matrix, MatrixNear(Composed(kScale, found, kOffset)));
        }
    }
}

TEST(Matrix, ReplacesOneOfScaleAndRotation) {
    const CDYBCVector3D angles(1, 0.2f, -2);
    CDYBCMatrix4x4 matrix = Sample();
    matrix.SetOrientation(angles);
    EXPECT_THAT(matrix, MatrixNear(Composed(kScale, angles, kOffset)));
    // Only the rotation of the argument is taken; its scale and offset are ignored.
    matrix.SetOrientation(Composed({7, 8, 9}, kAngles, {1, 1, 1}).ToMatrix());
    EXPECT_THAT(matrix, MatrixNear(Composed(kScale, kAngles, kOffset)));
    matrix.SetScale({5, -6, 7});
    EXPECT_THAT(matrix, MatrixNear(Composed({5, -6, 7}, kAngles, kOffset)));
    // The lengths of the axes multiply the present scale, giving 5 * 2 = 10, while the mirrored -6
    // becomes 6.
    matrix.SetAxes({0, 2, 0}, {-1, 0, 0}, {0, 0, 1});
    EXPECT_THAT(matrix, MatrixNear(Composed({10, 6, 7}, {0, 0, kQuarterTurn}, kOffset)));
    // Unlike SetOrientation, this resets the scale to 1; the offset stays.
    matrix.SetRotation(angles);
    EXPECT_THAT(matrix, MatrixNear(Composed({1, 1, 1}, angles, kOffset)));
}

// Taking the first element as the pivot would divide by 0 for the permutation and by about 2e-6
// for the near quarter turn, losing precision. The result is written over the input.
TEST(Matrix, TheInverseAgreesWithCofactors) {
    const Reference permutation = {{{0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}}};
    const Reference tinyFirstPivot = Composed({1, 1, 1}, {0, 0, kQuarterTurn - 2e-6f}, kOffset);
    for (const Reference& reference : {Reference::From(Sample()), kProjective, permutation, tinyFirstPivot}) {
        CDYBCMatrix4x4 matrix = reference.ToMatrix();
        EXPECT_TRUE(matrix.GetInverse(matrix));
        EXPECT_THAT(matrix, MatrixNear(reference.Inverse()));
    }
}

TEST(Matrix, AFailedInverseLeavesItsOutput) {
    CDYBCMatrix4x4 zero;
    zero.SetNull();
    // The second matrix is flattened and then rotated, so with rounding its determinant need not
    // come out as exactly 0.
    for (const CDYBCMatrix4x4& singular : {zero, Composed({1, 1, 0}, kAngles, kOffset).ToMatrix()}) {
        CDYBCMatrix4x4 result = Sample();
        EXPECT_FALSE(singular.GetInverse(result));
        EXPECT_EQ(result, Sample());
    }
}

TEST(Matrix, AnAxisRotationTurnsClockwise) {
    CDYBCMatrix4x4 matrix = Sample();
    // The axis has length 7, so the factor makes it a unit vector. The angle runs against the
    // sense of the reference, hence the -0.8 below.
    matrix.SetAxisRotationMatrix(CDYBCVector3D(2, -3, 6) * (1.0f / 7), 0.8f);
    EXPECT_THAT(matrix, MatrixNear(Reference::Rotation({2, -3, 6}, -0.8)));
}

TEST(Matrix, PerspectivesMapTheFrustumToTheirDepthRange) {
    using enum CDYBCMatrix4x4::EDepthRange;
    for (const auto& [range, nearDepth] : {std::pair(kFromMinusOne, -1), std::pair(kFromZero, 0)}) {
        // The near plane is at 2 and the far one at 10. With a half angle of tangent 0.5 and an
        // aspect of 3, the near corner is (3, 1) and the far one (15, 5).
        CDYBCMatrix4x4 matrix;
        matrix.SetPerspectiveMatrix(2, 10, std::atan(0.5f), 3, range);
        // TransformPoint does not divide by w, so it is done here.
        const auto project = [&](const CDYBCVector3D& point) {
            return matrix.TransformPoint(point) * (1 / matrix.Transform(point).w);
        };
        EXPECT_THAT(project({3, 1, -2}), VectorNear(1, 1, nearDepth));
        EXPECT_THAT(project({-15, -5, -10}), VectorNear(-1, -1, 1));
    }
}

TEST(Matrix, LookAtIsTheInverseOfTheCamerasPlacement) {
    CDYBCMatrix4x4 view;
    // The eye looks along negative x. The up vector is not perpendicular to that, so only its y
    // part counts. The view takes the world to the camera, the inverse of rolling by 30 degrees,
    // turning by 90 and moving to the eye.
    view.LookAt({5, 2, 3}, {1, 2, 3}, {1, 2, 0}, 30);
    const Reference camera = Reference::EulerDegrees(0, 90, 30, "ZYX") * Reference::Translation(5, 2, 3);
    EXPECT_THAT(view, MatrixNear(camera.Inverse()));
}

// The x axis goes to the direction and the y axis to the side of the hint. In the last two cases
// the hint is parallel to the direction, and another axis takes its place: y for a direction along
// z, z for one along y.
TEST(Matrix, AlignGivesARotationEvenForAUselessHint) {
    const struct {
        CDYBCVector3D direction, hint;
        Reference expected;
    } cases[] = {
        {{2, 0, 0}, {1, 1, 0}, {}},
        {{0, 3, 0}, {-1, 0, 0}, Reference::EulerDegrees(0, 0, 90)},
        {{0, 0, 2}, {0, 0, 1}, Reference::EulerDegrees(0, -90, 0)},
        {{0, 1, 0}, {0, 1, 0}, Reference::EulerDegrees(90, 0, 90)},
    };
    CDYBCMatrix4x4 matrix = Sample();
    for (const auto& [direction, hint, expected] : cases) {
        EXPECT_TRUE(matrix.Align(direction, hint));
        EXPECT_THAT(matrix, MatrixNear(expected));
    }
    // Too short a direction counts as null: the call fails, but it still sets the identity and
    // does not keep the old matrix.
    EXPECT_FALSE(matrix.Align({0, 5e-5f, 0}, {1, 0, 0}));
    EXPECT_TRUE(matrix.IsIdentity());
}

// The roll about z comes first, then the turns that aim the axis. The direction is also an output,
// brought from length 5 to 1.
TEST(Matrix, AlignRollAimsTheNegativeZAxis) {
    const Reference expected = Reference::EulerDegrees(25, 130, 40, "ZXY");
    CDYBCVector3D direction = expected.ToMatrix().TransformPoint({0, 0, -5});
    CDYBCMatrix4x4 matrix = Sample();
    EXPECT_TRUE(matrix.AlignRoll(40 * kDegreesToRadians, direction));
    EXPECT_THAT(matrix, MatrixNear(expected));
    EXPECT_FLOAT_EQ(direction.GetLength(), 1);

    // Straight up gives no heading, so the result is the identity whatever the roll, yet the call
    // reports success.
    direction.Set(0, 2, 0);
    EXPECT_TRUE(matrix.AlignRoll(1, direction));
    EXPECT_TRUE(matrix.IsIdentity());
}

}  // namespace
}  // namespace lanthorn
