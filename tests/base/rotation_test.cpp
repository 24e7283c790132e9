/*
 * Checks conversions between Euler angles, matrices and quaternions against rotations built axis
 * by axis in a reference matrix. The parameterized fixture runs for each of the 24 order codes and
 * derives the axes and the kind of rotation from the code. Angles go to both other forms and back,
 * and the results are compared as rotations, since different angles can describe the same one.
 * Further cases cover gimbal lock and quaternions that are not of unit length.
 */
#include "lanthorn/base/rotation.h"

#include <cmath>
#include <numbers>

#include "support/reference_matrix.h"

namespace lanthorn {
namespace {

using test::MatrixNear;
using test::VectorNear;
using Reference = test::ReferenceMatrix;

constexpr float kPi = std::numbers::pi_v<float>;

/// By order code; the odd codes have rotating axes.
constexpr std::string_view kAxesOfCode[] = {"XYZ", "ZYX", "XYX", "XYX", "XZY", "YZX", "XZX", "XZX",
                                            "YZX", "XZY", "YZY", "YZY", "YXZ", "ZXY", "YXY", "YXY",
                                            "ZXY", "YXZ", "ZXZ", "ZXZ", "ZYX", "XYZ", "ZYZ", "ZYZ"};

/// In the form for column vectors.
Reference ColumnForm(const DYQuaternion& quaternion) {
    const auto [x, y, z, w] = quaternion;
    // The angle depends only on the ratio of the vector part to w, so scaling the quaternion by a
    // positive factor does not change it.
    return Reference::Rotation({x, y, z}, 2 * std::atan2(std::hypot(x, y, z), w)).Transposed();
}

class EulerOrder : public testing::TestWithParam<int> {
protected:
    // The fields x, y and z hold the first, second and third angle of the order, not the angles
    // about those axes. Turning about rotating axes equals turning about fixed ones in reverse
    // sequence, hence the two products.
    Reference Multiplied(const DYEulerAngles& angles) const {
        const Reference first = Reference::Rotation(m_axes[0], angles.x);
        const Reference second = Reference::Rotation(m_axes[1], angles.y);
        const Reference third = Reference::Rotation(m_axes[2], angles.z);
        return (m_rotating ? third * second * first : first * second * third).Transposed();
    }

    /// Checks both forms of the rotation, and returns the angles found in each.
    std::array<DYEulerAngles, 2> ThereAndBack(float x, float y, float z) const {
        const DYEulerAngles angles = DYMakeEulerAngles(x, y, z, m_order);
        const Reference expected = Multiplied(angles);
        // Starting from a translation leaves values in the matrix that no rotation has, so the
        // conversion must overwrite them.
        CDYBCMatrix4x4 matrix = Reference::Translation(1, 2, 3).ToMatrix();
        DYEulerToMatrix(angles, matrix.GetDYMatrix());
        EXPECT_THAT(matrix, MatrixNear(expected));
        const DYQuaternion quaternion = DYEulerToQuaternion(angles);
        EXPECT_THAT(ColumnForm(quaternion).ToMatrix(), MatrixNear(expected));

        const std::array found = {DYMatrixToEuler(matrix.GetDYMatrix(), m_order),
                                  DYQuaternionToEuler(quaternion, m_order)};
        for (const DYEulerAngles& back : found) {
            EXPECT_EQ(back.order, GetParam());
            // The found angles may differ from the given ones by whole turns or by the alternative
            // solution, so the rotation is compared instead.
            EXPECT_THAT(Multiplied(back).ToMatrix(), MatrixNear(expected));
        }
        return found;
    }

    EEulerOrder m_order = static_cast<EEulerOrder>(GetParam());
    // m_repeats below reads this member, and members are initialized in order of declaration, so
    // it must come first.
    std::string_view m_axes = kAxesOfCode[GetParam()];
    bool m_rotating = GetParam() % 2;
    bool m_repeats = m_axes[0] == m_axes[2];
};

TEST_P(EulerOrder, AgreesWithAxisRotationsAndConvertsBack) {
    // Angles beyond half a turn, or beyond a quarter for the middle one, cannot come back
    // unchanged, but the rotation must.
    ThereAndBack(-4, 2.2f, 7);
    ThereAndBack(2.9f, -2.6f, -0.3f);

    // With a repeated axis, the middle angle comes back positive when the first two axes are in cyclic order.
    const bool cyclic = (m_axes[1] - m_axes[0] + 3) % 3 == 1;
    // For XYX the step from X to Y is 1, so y is 0.9; for XZX it is 2, so y is -0.9.
    const float y = cyclic ? 0.9f : -0.9f;
    for (const DYEulerAngles& back : ThereAndBack(0.4f, y, -2.5f)) {
        EXPECT_THAT(CDYBCVector3D(back.x, back.y, back.z), VectorNear(0.4, y, -2.5));
    }
}

TEST_P(EulerOrder, GimbalLockFoldsTheOuterAnglesIntoOne) {
    // The outer axes line up at 0 and pi when the first axis repeats, and at plus or minus a
    // quarter turn otherwise.
    for (const float y : {m_repeats ? 0 : -kPi / 2, m_repeats ? kPi : kPi / 2}) {
        SCOPED_TRACE(y);
        // Only the combined outer turn is defined here, so one angle is set to zero and the other
        // carries it all.
        for (const DYEulerAngles& back : ThereAndBack(0.4f, y, 1.1f)) EXPECT_EQ(m_rotating ? back.x : back.z, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(All, EulerOrder, testing::Range(0, 24));

TEST(Quaternion, ItsLengthDoesNotMatter) {
    CDYBCMatrix4x4 matrix;
    DYQuaternionToMatrix({1, -2, 3, 4}, matrix.GetDYMatrix());
    EXPECT_THAT(matrix, MatrixNear(ColumnForm({1, -2, 3, 4})));
    // A zero quaternion has no direction to normalize, and the result is the identity.
    DYQuaternionToMatrix({0, 0, 0, 0}, matrix.GetDYMatrix());
    EXPECT_TRUE(matrix.IsIdentity());
}

}  // namespace
}  // namespace lanthorn
