#include "host/content/matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {
namespace {

/// The determinant of what is left without one row and one column, with the sign of their place.
double Cofactor(const Matrix& matrix, int row, int column) {
    const auto at = [&](int r, int c) -> double { return matrix(r + (r >= row), c + (c >= column)); };
    const double minor = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    return (row + column) % 2 == 0 ? minor : -minor;
}

}  // namespace

std::optional<Matrix> Matrix::TryInvert(const Matrix& matrix) {
    // Along the last column, which is (0, 0, 0, 1) in a transform, so that the translation adds no rounding error.
    double determinant = 0;
    for (int row = 0; row < 4; ++row) determinant += matrix(row, 3) * Cofactor(matrix, row, 3);
    if (!std::isnormal(determinant)) return std::nullopt;

    Matrix inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Adding 0 turns a negative zero into a plain one.
            inverse(column, row) = static_cast<float>(Cofactor(matrix, row, column) / determinant + 0.0);
        }
    }
    if (!std::ranges::all_of(inverse.Cells, [](float cell) { return std::isfinite(cell); })) return std::nullopt;
    return inverse;
}

Matrix Matrix::Invert(const Matrix& matrix) {
    Matrix undefined;
    undefined.Cells.fill(std::numeric_limits<float>::quiet_NaN());
    return TryInvert(matrix).value_or(undefined);
}

Matrix Matrix::operator*(const Matrix& other) const {
    Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * other(k, column);
            product(row, column) = sum;
        }
    }
    return product;
}

Vector3 Matrix::TransformPoint(const Vector3& point) const {
    const Matrix& m = *this;
    const auto along = [&](int c) { return point[0] * m(0, c) + point[1] * m(1, c) + point[2] * m(2, c) + m(3, c); };
    return {along(0), along(1), along(2)};
}

}  // namespace host
