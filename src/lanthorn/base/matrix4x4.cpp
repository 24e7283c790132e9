/*
 * Builds, combines and takes apart 4x4 transforms. `SetScaledAxes` rewrites rows 0 to 2 whole,
 * while `SetRotation` writes just the 3x3 and leaves column 3 alone. Setters that keep part of the
 * old transform read it with `GetScale`, `GetUnitAxes` or `GetTranslation` before they overwrite
 * it. Products are completed in a temporary before they are stored, which lets a result be one of
 * its operands.
 */
#include "lanthorn/base/matrix4x4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "lanthorn/base/scalar.h"
#include "lanthorn/base/status.h"

namespace lanthorn {
namespace {

constexpr CDYBCVector4D kNoTranslation(0, 0, 0, 1);
constexpr CDYBCVector3D kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

CDYBCMatrix4x4 FromAxes(const CDYBCVector3D& x, const CDYBCVector3D& y, const CDYBCVector3D& z) {
    return {{x, 0}, {y, 0}, {z, 0}, kNoTranslation};
}

/// A matrix beside the one that becomes its inverse.
using Augmented = std::array<std::array<double, 8>, 4>;

/// One step of Gauss-Jordan elimination. False when the column has no usable pivot.
bool EliminateColumn(Augmented& rows, int column) {
    // The limit is absolute, so a uniform scale of 1e-7 already counts as singular.
    constexpr double kSmallestPivot = 1e-6;
    // Rows above `column` hold finished pivots, so the search starts at `column`. It takes the
    // first usable row, not the one with the largest element.
    const auto usable = std::find_if(rows.begin() + column, rows.end(),
                                     [&](const auto& row) { return std::fabs(row[column]) >= kSmallestPivot; });
    if (usable == rows.end()) return false;

    auto& pivotRow = rows[column];
    std::swap(pivotRow, *usable);
    const double pivot = pivotRow[column];
    for (double& element : pivotRow) element /= pivot;
    for (auto& row : rows) {
        if (&row == &pivotRow) continue;
        // Copied first, since the loop changes `row[column]` on its way and the later elements
        // still need the old value.
        const double factor = row[column];
        for (std::size_t i = 0; i < row.size(); ++i) row[i] -= factor * pivotRow[i];
    }
    return true;
}

bool IsNull(const CDYBCVector3D& vector) {
    return vector == CDYBCVector3D();
}

/// A unit vector at right angles to both, of which either may be null; as near to `usual` as they allow.
CDYBCVector3D Perpendicular(const CDYBCVector3D& a, const CDYBCVector3D& b, const CDYBCVector3D& usual) {
    if (const CDYBCVector3D normal = a.CrossProduct(b); normal.GetLength() > kNullLength) return normal.Normalized();
    const CDYBCVector3D& known = IsNull(a) ? b : a;
    // Takes away the part of `usual` that lies along the known axis. With both vectors null
    // nothing is taken away, and `usual` itself is the result.
    const CDYBCVector3D upright = usual - known * known.Dot(usual);
    // Too little is left of a `usual` that nearly lies along the known axis; the next axis then serves.
    constexpr float kShortestReliable = 0.1f;
    if (upright.GetLength() > kShortestReliable) return upright.Normalized();
    return known.CrossProduct({usual.z, usual.x, usual.y}).Normalized();
}

}  // namespace

CDYBCMatrix4x4::CDYBCMatrix4x4(const CDYBCVector4D& row0, const CDYBCVector4D& row1, const CDYBCVector4D& row2,
                               const CDYBCVector4D& row3) {
    int index = 0;
    for (const CDYBCVector4D& row : {row0, row1, row2, row3}) SetRow(index++, row.GetXYZ(), row.w);
}

int CDYBCMatrix4x4::Set(int row, int column, float value) {
    m_rows[row][column] = value;
    return kOk;
}

void CDYBCMatrix4x4::Set(std::span<const float, 16> elements) {
    for (int i = 0; i < 16; ++i) Set(i, elements[i]);
}

void CDYBCMatrix4x4::SetRow(int row, const CDYBCVector3D& xyz, float w) {
    for (int column = 0; column < 3; ++column) m_rows[row][column] = xyz[column];
    m_rows[row][3] = w;
}

bool CDYBCMatrix4x4::operator==(const CDYBCMatrix4x4& other) const {
    for (int i = 0; i < 16; ++i) {
        if (Get(i) != other.Get(i)) return false;
    }
    return true;
}

CDYBCMatrix4x4& CDYBCMatrix4x4::Transpose() {
    for (int row = 1; row < 4; ++row) {
        for (int column = 0; column < row; ++column) std::swap(m_rows[row][column], m_rows[column][row]);
    }
    return *this;
}

void CDYBCMatrix4x4::GetTranspose(CDYBCMatrix4x4& result) const {
    result = *this;
    result.Transpose();
}

CDYBCMatrix4x4& CDYBCMatrix4x4::operator+=(const CDYBCMatrix4x4& other) {
    for (int i = 0; i < 16; ++i) Set(i, Get(i) + other.Get(i));
    return *this;
}

bool CDYBCMatrix4x4::GetInverse(CDYBCMatrix4x4& result) const {
    // Working on the transpose keeps the translation from ever being a pivot.
    Augmented rows{};
    // Element 13, the y translation in row 3 and column 1, goes to row 1 and column 3 here.
    for (int i = 0; i < 16; ++i) rows[i % 4][i / 4] = Get(i);
    for (int i = 0; i < 4; ++i) rows[i][4 + i] = 1;
    for (int column = 0; column < 4; ++column) {
        if (!EliminateColumn(rows, column)) return false;
    }
    // The inverse of a transpose is the transpose of the inverse, so the same swap of indexes
    // turns it back. `result` is written only after the last column has succeeded.
    for (int i = 0; i < 16; ++i) result.Set(i, static_cast<float>(rows[i % 4][4 + i / 4]));
    return true;
}

CDYBCMatrix4x4 CDYBCMatrix4x4::operator*(const CDYBCMatrix4x4& first) const {
    const auto row = [&](int index) { return Transform(CDYBCVector4D(first.GetRow(index), first.Get(index, 3))); };
    return {row(0), row(1), row(2), row(3)};
}

CDYBCMatrix4x4& CDYBCMatrix4x4::MultiplyAffine(const CDYBCMatrix4x4& other) {
    MultiplyAffine(other, *this);
    return *this;
}

void CDYBCMatrix4x4::MultiplyAffine(const CDYBCMatrix4x4& other, CDYBCMatrix4x4& result) const {
    // `a * b` means b x a, so the operands stand in reverse to give this x `other`.
    result = other * *this;
    result.SetTranslation({});
}

CDYBCVector4D CDYBCMatrix4x4::Transform(const CDYBCVector4D& vector) const {
    const auto column = [&](int i) {
        return vector.x * m_rows[0][i] + vector.y * m_rows[1][i] + vector.z * m_rows[2][i] + vector.w * m_rows[3][i];
    };
    return {column(0), column(1), column(2), column(3)};
}

CDYBCVector3D CDYBCMatrix4x4::TransformPointTransposed(const CDYBCVector3D& point) const {
    return CDYBCMatrix4x4(*this).Transpose().TransformPoint(point);
}

void CDYBCMatrix4x4::SetTransforms(const CDYBCVector3D& scale, const CDYBCVector3D& angles,
                                   const CDYBCVector3D& translation) {
    // `SetRotation` comes first because it overwrites the 3x3 and would wipe out a scale.
    // `SetScaledAxes` may read the matrix it writes, as it takes each row before replacing it; it
    // also clears column 3 of those rows.
    SetRotation(angles);
    SetScaledAxes(*this, scale);
    SetTranslation(translation);
}

void CDYBCMatrix4x4::GetTransforms(CDYBCVector3D& scale, CDYBCVector3D& angles, CDYBCVector3D& translation) const {
    scale = GetScale();
    angles = GetRotation();
    translation = GetTranslation();
}

CDYBCVector3D CDYBCMatrix4x4::GetScale() const {
    return {GetRow(0).GetLength(), GetRow(1).GetLength(), GetRow(2).GetLength()};
}

CDYBCVector3D CDYBCMatrix4x4::GetRotation() const {
    // Scale has to be removed before the angles are read. The transpose matches the swapped
    // indexes in `SetRotation`.
    const DYEulerAngles angles = DYMatrixToEuler(GetUnitAxes().Transpose().m_rows, EEulerOrder::kXYZ);
    return {angles.x, angles.y, angles.z};
}

CDYBCMatrix4x4 CDYBCMatrix4x4::GetUnitAxes() const {
    CDYBCVector3D axes[3];
    for (int i = 0; i < 3; ++i) {
        const CDYBCVector3D row = GetRow(i);
        if (const float length = row.GetLength(); length != 0)
            axes[i] = {row.x / length, row.y / length, row.z / length};
    }
    // Runs after the nonzero axes are normalised, as a replacement builds on the other two,
    // including one filled in just before. If only row 2 is given, as (0, 0, 1), axis 0 becomes
    // (1, 0, 0), and axis 1 is then the cross product of axes 2 and 0, (0, 1, 0).
    for (int i = 0; i < 3; ++i) {
        if (IsNull(axes[i])) axes[i] = Perpendicular(axes[(i + 1) % 3], axes[(i + 2) % 3], kAxes[i]);
    }
    return FromAxes(axes[0], axes[1], axes[2]);
}

void CDYBCMatrix4x4::SetScaledAxes(const CDYBCMatrix4x4& axes, CDYBCVector3D scale) {
    for (int i = 0; i < 3; ++i) SetRow(i, axes.GetRow(i) * scale[i], 0);
}

void CDYBCMatrix4x4::SetScaleMatrix(const CDYBCVector3D& scale) {
    *this = FromAxes({scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z});
}

void CDYBCMatrix4x4::SetTranslationMatrix(const CDYBCVector3D& translation) {
    SetIdentity().SetTranslation(translation);
}

void CDYBCMatrix4x4::SetAxisRotationMatrix(const CDYBCVector3D& axis, float angle) {
    const float cosine = DYCos(angle);
    const float sine = DYSin(angle);
    const auto row = [&](int i) {
        // Row i is the image of axis i. A quarter turn about (0, 0, 1) leaves only the sine term
        // in row 0, which becomes (0, -1, 0).
        return axis * ((1 - cosine) * axis[i]) + kAxes[i] * cosine + kAxes[i].CrossProduct(axis) * sine;
    };
    *this = FromAxes(row(0), row(1), row(2));
}

void CDYBCMatrix4x4::SetPerspectiveMatrix(float nearDistance, float farDistance, float angle, float aspectRatio,
                                          EDepthRange range) {
    const float zoom = 1 / DYTan(angle);
    const float depth = farDistance - nearDistance;
    // The projected w is -z. With near 1 and far 3, `kFromMinusOne` gives the depth terms -2 and
    // -3, so z = -1 goes to -1 / 1 and z = -3 to 3 / 3. Without the shift both terms are -1.5, and
    // z = -1 goes to 0.
    const float nearShift = range == EDepthRange::kFromMinusOne ? nearDistance : 0;
    *this = {{zoom / aspectRatio, 0, 0, 0},
             {0, zoom, 0, 0},
             {0, 0, -(farDistance + nearShift) / depth, -1},
             {0, 0, -farDistance * (nearDistance + nearShift) / depth, 0}};
}

void CDYBCMatrix4x4::SetRotation(const CDYBCVector3D& angles) {
    DYMatrix rotation;
    DYEulerToMatrix(DYMakeEulerAngles(angles.x, angles.y, angles.z, EEulerOrder::kXYZ), rotation);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) m_rows[row][column] = rotation[column][row];
    }
}

void CDYBCMatrix4x4::SetScale(const CDYBCVector3D& scale) {
    // The axes are brought to length 1 before scaling, so an axis that was scaled to zero can grow
    // again, in a direction derived from the others.
    SetScaledAxes(GetUnitAxes(), scale);
}

void CDYBCMatrix4x4::SetOrientation(const CDYBCVector3D& angles) {
    SetTransforms(GetScale(), angles, GetTranslation());
}

void CDYBCMatrix4x4::SetOrientation(CDYBCMatrix4x4 source) {
    // `source` is a copy, so it can take on this matrix's scale and translation while the caller's
    // matrix stays unchanged.
    source.SetScale(GetScale());
    source.SetTranslation(GetTranslation());
    *this = source;
}

void CDYBCMatrix4x4::SetAxes(const CDYBCVector3D& x, const CDYBCVector3D& y, const CDYBCVector3D& z) {
    SetScaledAxes(FromAxes(x, y, z), GetScale());
}

void CDYBCMatrix4x4::LookAt(const CDYBCVector3D& eye, const CDYBCVector3D& interest, const CDYBCVector3D& up,
                            float rollInDegrees) {
    const CDYBCVector3D z = (eye - interest).Normalized();
    const CDYBCVector3D x = up.CrossProduct(z).Normalized();
    const CDYBCVector3D y = z.CrossProduct(x).Normalized();
    CDYBCMatrix4x4 toEye;
    toEye.SetTranslation(-eye);

    constexpr float kRadiansPerRollDegree = 0.0174533f;
    SetRotation({0, 0, -rollInDegrees * kRadiansPerRollDegree});
    // `Multiply` puts its argument in front, so from the identity a point is first moved by
    // `toEye`, then turned into the eye's axes, then rolled. The transpose serves as the inverse
    // because the axes are unit vectors at right angles.
    Multiply(FromAxes(x, y, z).Transpose()).Multiply(toEye);
}

bool CDYBCMatrix4x4::Align(const CDYBCVector3D& direction, const CDYBCVector3D& hint) {
    constexpr float kTolerance = 0.0001f;
    SetIdentity();
    if (direction.AlmostEqual({}, kTolerance)) return false;

    const CDYBCVector3D x = direction.Normalized();
    CDYBCVector3D z = direction.CrossProduct(hint);
    // A hint that is null or lies along the direction spans no plane with it, so the y axis stands
    // in.
    if (z.AlmostEqual({}, kTolerance)) z = x.CrossProduct(kAxes[1]);
    z.Normalize();
    *this = FromAxes(x, z.CrossProduct(x), z);
    return true;
}

bool CDYBCMatrix4x4::AlignRoll(float roll, CDYBCVector3D& direction) {
    direction.Normalize();
    SetIdentity();
    const float level = CDYBCVector3D(direction.x, 0, direction.z).GetLength();
    if (level == 0) return true;

    // A horizontal unit vector. For the direction (0, 0, -1), `side` is (1, 0, 0) and `up` is (0,
    // 1, 0), so without roll the result is the identity.
    const CDYBCVector3D side(-direction.z / level, 0, direction.x / level);
    const CDYBCVector3D up = side.CrossProduct(direction);
    const float cosine = DYCos(roll);
    const float sine = DYSin(roll);
    *this = FromAxes(side * cosine + up * sine, up * cosine - side * sine, -direction);
    return true;
}

}  // namespace lanthorn
