// The host's vectors and its matrix. They are unrelated to the toolkit's, as they are in a real host.
#pragma once

#include <array>
#include <optional>

namespace host {

using Vector2 = std::array<float, 2>;
using Vector3 = std::array<float, 3>;
using Vector4 = std::array<float, 4>;

/// For row vectors: the translation is in the last row, and `a * b` applies `a` first.
struct Matrix {
    static constexpr Matrix Identity() { return {}; }
    /// None when the matrix is singular or not finite.
    static std::optional<Matrix> TryInvert(const Matrix& matrix);
    /// Every cell is NaN when there is no inverse.
    static Matrix Invert(const Matrix& matrix);

    float& operator()(int row, int column) { return Cells[4 * row + column]; }
    float operator()(int row, int column) const { return Cells[4 * row + column]; }
    Matrix operator*(const Matrix& other) const;
    bool operator==(const Matrix&) const = default;

    Vector3 TransformPoint(const Vector3& point) const;

    /// Row by row.
    std::array<float, 16> Cells = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace host
