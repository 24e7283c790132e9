// Textbook 4x4 arithmetic in double precision that shares no code with the toolkit, to take expected values from.
#pragma once

#include <array>
#include <string_view>

#include <gmock/gmock.h>

#include "lanthorn/base/matrix4x4.h"

namespace lanthorn::test {

/// For row vectors like the toolkit's, but with the ordinary product: in `a * b`, a applies first.
struct ReferenceMatrix {
    using Triple = std::array<double, 3>;

    static ReferenceMatrix From(const DYMatrix& matrix);
    static ReferenceMatrix From(const CDYBCMatrix4x4& matrix) { return From(matrix.GetDYMatrix()); }
    static ReferenceMatrix Scaling(double x, double y, double z);
    static ReferenceMatrix Translation(double x, double y, double z);
    /// Counter-clockwise, seen from the tip of the axis, which may have any length.
    static ReferenceMatrix Rotation(const Triple& axis, double radians);
    /// About 'X', 'Y' or 'Z'.
    static ReferenceMatrix Rotation(char axis, double radians);
    /// The angles belong to the x, y and z axes; the order ("ZXY") says which of them applies first.
    static ReferenceMatrix EulerDegrees(double x, double y, double z, std::string_view order = "XYZ");

    ReferenceMatrix operator*(const ReferenceMatrix& second) const;
    ReferenceMatrix Transposed() const;
    /// By cofactors.
    ReferenceMatrix Inverse() const;
    CDYBCMatrix4x4 ToMatrix() const;

    double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

double Radians(double degrees);

/// Every element is within the tolerance, which is relative for expected values beyond 1. NaN never matches.
testing::Matcher<const CDYBCMatrix4x4&> MatrixNear(const ReferenceMatrix& expected, double tolerance = 1e-5);
testing::Matcher<const CDYBCVector3D&> VectorNear(double x, double y, double z, double tolerance = 1e-5);

}  // namespace lanthorn::test

namespace lanthorn {

void PrintTo(const CDYBCVector3D& vector, std::ostream* out);
void PrintTo(const CDYBCVector4D& vector, std::ostream* out);
void PrintTo(const CDYBCMatrix4x4& matrix, std::ostream* out);

}  // namespace lanthorn
