/*
 * Computes expected values in double precision and wraps them in matchers for the toolkit's float
 * types. Rotations about a free axis and Euler rotations are composed from turns about single
 * axes, and the inverse comes from cofactors. The PrintTo functions make failed comparisons
 * readable.
 */
#include "support/reference_matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace lanthorn::test {
namespace {

template <typename Formula>
ReferenceMatrix Tabulate(Formula element) {
    ReferenceMatrix result;
    for (int i = 0; i < 16; ++i) result.rows[i / 4][i % 4] = element(i / 4, i % 4);
    return result;
}

double Cofactor(const ReferenceMatrix& matrix, int row, int column) {
    // Skips the deleted row and column: for row 1, the indices 0, 1, 2 become 0, 2, 3. Columns
    // wrap at 3, so the three terms of the loop follow each other cyclically and need no
    // alternating sign.
    const auto minor = [&](int r, int c) { return matrix.rows[r + (r >= row)][c % 3 + (c % 3 >= column)]; };
    double determinant = 0;
    for (int c = 0; c < 3; ++c) {
        determinant += minor(0, c) * (minor(1, c + 1) * minor(2, c + 2) - minor(1, c + 2) * minor(2, c + 1));
    }
    return (row + column) % 2 ? -determinant : determinant;
}

// An expected 200 with tolerance 1e-5 allows a difference of 0.002, an expected 0.5 allows 1e-5.
// NaN fails because comparing it with <= gives false.
bool IsNear(double actual, double expected, double tolerance) {
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

MATCHER_P2(IsNearMatrix, expected, tolerance, "is near " + testing::PrintToString(expected.ToMatrix())) {
    for (int i = 0; i < 16; ++i) {
        if (IsNear(arg.Get(i), expected.rows[i / 4][i % 4], tolerance)) continue;
        *result_listener << "which differs in row " << i / 4 << ", column " << i % 4;
        return false;
    }
    return true;
}

MATCHER_P2(IsNearVector, expected, tolerance, "is near " + testing::PrintToString(expected)) {
    return IsNear(arg.x, expected[0], tolerance) && IsNear(arg.y, expected[1], tolerance) &&
           IsNear(arg.z, expected[2], tolerance);
}

}  // namespace

ReferenceMatrix ReferenceMatrix::From(const DYMatrix& matrix) {
    return Tabulate([&](int row, int column) { return matrix[row][column]; });
}

ReferenceMatrix ReferenceMatrix::Scaling(double x, double y, double z) {
    return {{{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}};
}

ReferenceMatrix ReferenceMatrix::Translation(double x, double y, double z) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

ReferenceMatrix ReferenceMatrix::Rotation(const Triple& axis, double radians) {
    const auto [x, y, z] = axis;
    // Turns the z axis onto the given one: for (1, 0, 0) by 90 degrees about Y and 0 about Z. The
    // product below goes back to z, turns there and returns; the transpose serves as the inverse
    // of a pure rotation. A zero axis acts like z, since both angles are 0.
    const ReferenceMatrix zToAxis = Rotation('Y', std::atan2(std::hypot(x, y), z)) * Rotation('Z', std::atan2(y, x));
    return zToAxis.Transposed() * Rotation('Z', radians) * zToAxis;
}

ReferenceMatrix ReferenceMatrix::Rotation(char axis, double radians) {
    // The turn leads from one axis to the next in cyclic order: 'Z' gives 0 and 1, from x toward
    // y, and 'Y' gives 2 and 0, from z toward x.
    const int from = (axis - 'X' + 1) % 3;
    const int toward = (from + 1) % 3;
    ReferenceMatrix result;
    result.rows[from][from] = result.rows[toward][toward] = std::cos(radians);
    result.rows[from][toward] = std::sin(radians);
    result.rows[toward][from] = -std::sin(radians);
    return result;
}

ReferenceMatrix ReferenceMatrix::EulerDegrees(double x, double y, double z, std::string_view order) {
    const Triple degrees = {x, y, z};
    ReferenceMatrix result;
    // The letter picks the angle, not its place in the order: in "ZXY" the first factor still uses
    // the third angle.
    for (const char axis : order) result = result * Rotation(axis, Radians(degrees[axis - 'X']));
    return result;
}

ReferenceMatrix ReferenceMatrix::operator*(const ReferenceMatrix& second) const {
    return Tabulate([&](int row, int column) {
        double sum = 0;
        for (int i = 0; i < 4; ++i) sum += rows[row][i] * second.rows[i][column];
        return sum;
    });
}

ReferenceMatrix ReferenceMatrix::Transposed() const {
    return Tabulate([&](int row, int column) { return rows[column][row]; });
}

ReferenceMatrix ReferenceMatrix::Inverse() const {
    double determinant = 0;
    for (int column = 0; column < 4; ++column) determinant += rows[0][column] * Cofactor(*this, 0, column);
    // Row and column are swapped for the cofactor. Scaling by (2, 4, 5) has the determinant 40 and
    // the first cofactor 20, so the first cell is 0.5. The determinant must not be 0.
    return Tabulate([&](int row, int column) { return Cofactor(*this, column, row) / determinant; });
}

CDYBCMatrix4x4 ReferenceMatrix::ToMatrix() const {
    CDYBCMatrix4x4 result;
    for (int i = 0; i < 16; ++i) result.Set(i, static_cast<float>(rows[i / 4][i % 4]));
    return result;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

testing::Matcher<const CDYBCMatrix4x4&> MatrixNear(const ReferenceMatrix& expected, double tolerance) {
    return IsNearMatrix(expected, tolerance);
}

testing::Matcher<const CDYBCVector3D&> VectorNear(double x, double y, double z, double tolerance) {
    return IsNearVector(ReferenceMatrix::Triple{x, y, z}, tolerance);
}

}  // namespace lanthorn::test

namespace lanthorn {

// Googletest prints values in failure messages through overloads like this one.
void PrintTo(const CDYBCVector3D& vector, std::ostream* out) {
    *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ')';
}

void PrintTo(const CDYBCVector4D& vector, std::ostream* out) {
    *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ", " << vector.w << ')';
}

void PrintTo(const CDYBCMatrix4x4& matrix, std::ostream* out) {
    *out << testing::PrintToString(matrix.GetDYMatrix());
}

}  // namespace lanthorn
