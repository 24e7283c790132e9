#pragma once

#include <span>

#include "lanthorn/base/rotation.h"
#include "lanthorn/base/vector.h"

namespace lanthorn {

/// A transform for row vectors (p' = p x M), stored by rows: rows 0 to 2 are the images of the axes and row 3 is the
/// translation. Angles are in radians and apply in the order X, Y, Z. Indexes are not checked. A result may be one of
/// the operands.
class CDYBCMatrix4x4 {
public:
    /// Where a projection puts the near plane; the far plane goes to 1.
    enum class EDepthRange { kFromMinusOne, kFromZero };

    /// The identity.
    constexpr CDYBCMatrix4x4() = default;
    /// Row after row.
    explicit CDYBCMatrix4x4(std::span<const float, 16> elements) { Set(elements); }
    CDYBCMatrix4x4(const CDYBCVector4D& row0, const CDYBCVector4D& row1, const CDYBCVector4D& row2,
                   const CDYBCVector4D& row3);

    float Get(int row, int column) const { return m_rows[row][column]; }
    float Get(int index) const { return Get(index / 4, index % 4); }
    /// The status is always 0.
    int Set(int row, int column, float value);
    int Set(int index, float value) { return Set(index / 4, index % 4, value); }
    void Set(std::span<const float, 16> elements);
    DYMatrix& GetDYMatrix() { return m_rows; }
    const DYMatrix& GetDYMatrix() const { return m_rows; }

    CDYBCMatrix4x4& SetIdentity() { return *this = {}; }
    void SetNull() { *this = {{}, {}, {}, {}}; }
    /// Exact, like the comparison.
    bool IsIdentity() const { return *this == CDYBCMatrix4x4(); }
    bool operator==(const CDYBCMatrix4x4& other) const;

    CDYBCMatrix4x4& Transpose();
    void GetTranspose(CDYBCMatrix4x4& result) const;
    CDYBCMatrix4x4& operator+=(const CDYBCMatrix4x4& other);
    /// False, with the result untouched, when the matrix is singular.
    bool GetInverse(CDYBCMatrix4x4& result) const;

    /// All three give `first` x this: in `a * b` it is b that applies first.
    CDYBCMatrix4x4 operator*(const CDYBCMatrix4x4& first) const;
    CDYBCMatrix4x4& Multiply(const CDYBCMatrix4x4& first) { return *this = *this * first; }
    void Multiply(const CDYBCMatrix4x4& first, CDYBCMatrix4x4& result) const { result = *this * first; }
    /// This x `other` with (0, 0, 0, 1) as its last row, for matrices that have their translation in column 3.
    CDYBCMatrix4x4& MultiplyAffine(const CDYBCMatrix4x4& other);
    void MultiplyAffine(const CDYBCMatrix4x4& other, CDYBCMatrix4x4& result) const;

    /// A point has w = 1. Nothing is divided by the resulting w.
    CDYBCVector4D Transform(const CDYBCVector4D& vector) const;
    CDYBCVector4D Transform(const CDYBCVector3D& point) const { return Transform(CDYBCVector4D(point, 1)); }
    CDYBCVector4D Transform(const CDYBCVector2D& point) const { return Transform(CDYBCVector3D(point.x, point.y, 0)); }
    CDYBCVector3D TransformPoint(const CDYBCVector3D& point) const { return Transform(point).GetXYZ(); }
    void TransformPoint(CDYBCVector3D& result, const CDYBCVector3D& point) const { result = TransformPoint(point); }
    /// Takes the point as a column vector, and so the translation from column 3.
    CDYBCVector3D TransformPointTransposed(const CDYBCVector3D& point) const;

    /// Scales, then rotates, then translates.
    void SetTransforms(const CDYBCVector3D& scale, const CDYBCVector3D& angles, const CDYBCVector3D& translation);
    void GetTransforms(CDYBCVector3D& scale, CDYBCVector3D& angles, CDYBCVector3D& translation) const;
    /// The lengths of the axes: never negative, even for a mirroring matrix.
    CDYBCVector3D GetScale() const;
    /// An axis of length zero is taken to be at right angles to the others, here and in `SetScale`.
    CDYBCVector3D GetRotation() const;
    CDYBCVector3D GetTranslation() const { return GetRow(3); }

    /// Replace the whole matrix.
    void SetScaleMatrix(const CDYBCVector3D& scale);
    void SetTranslationMatrix(const CDYBCVector3D& translation);
    /// About a unit vector, and the opposite way round to `SetRotation`: this is its transpose.
    void SetAxisRotationMatrix(const CDYBCVector3D& axis, float angle);
    /// Looks down the negative z axis. The angle lies between that axis and the top of the view.
    void SetPerspectiveMatrix(float nearDistance, float farDistance, float angle, float aspectRatio, EDepthRange range);

    /// Replaces the upper 3x3, and with it the scale.
    void SetRotation(const CDYBCVector3D& angles);
    /// Replace one of scale, rotation and translation and keep the other two.
    void SetScale(const CDYBCVector3D& scale);
    void SetOrientation(const CDYBCVector3D& angles);
    void SetOrientation(CDYBCMatrix4x4 source);
    void SetTranslation(const CDYBCVector3D& translation) { SetRow(3, translation, 1); }
    /// The axes are multiplied by the present scale without being normalised first.
    void SetAxes(const CDYBCVector3D& x, const CDYBCVector3D& y, const CDYBCVector3D& z);

    /// Turns the identity into a view matrix. Of any other matrix, what lies outside the upper 3x3 applies last.
    void LookAt(const CDYBCVector3D& eye, const CDYBCVector3D& interest, const CDYBCVector3D& up, float rollInDegrees);
    /// The rotation whose x axis is the direction and whose y axis leans toward the hint. A null direction gives
    /// the identity and false.
    bool Align(const CDYBCVector3D& direction, const CDYBCVector3D& hint);
    /// The rotation whose z axis points against the direction, which is normalised in place. A vertical direction
    /// gives the identity. Always true.
    bool AlignRoll(float roll, CDYBCVector3D& direction);

private:
    CDYBCVector3D GetRow(int row) const { return {m_rows[row][0], m_rows[row][1], m_rows[row][2]}; }
    void SetRow(int row, const CDYBCVector3D& xyz, float w);
    /// The axes at length 1, without a translation.
    CDYBCMatrix4x4 GetUnitAxes() const;
    /// Replaces rows 0 to 2.
    void SetScaledAxes(const CDYBCMatrix4x4& axes, CDYBCVector3D scale);

    DYMatrix m_rows = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

}  // namespace lanthorn
