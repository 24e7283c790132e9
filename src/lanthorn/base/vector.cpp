/*
 * Computes lengths, normalised forms and tolerance tests for the float vectors, and checks at
 * compile time that they hold nothing but their floats.
 */
#include "lanthorn/base/vector.h"

#include <cmath>
#include <type_traits>

namespace lanthorn {

static_assert(std::is_trivially_copyable_v<CDYBCVector2D> && sizeof(CDYBCVector2D) == 2 * sizeof(float));
static_assert(std::is_trivially_copyable_v<CDYBCVector3D> && sizeof(CDYBCVector3D) == 3 * sizeof(float));
static_assert(std::is_trivially_copyable_v<CDYBCVector4D> && sizeof(CDYBCVector4D) == 4 * sizeof(float));

// Sums in double, because the square of a float always fits there: 1e30 squared is 1e60, far past
// the range of float.
float CDYBCVector3D::GetLength() const {
    return static_cast<float>(std::sqrt(double{x} * x + double{y} * y + double{z} * z));
}

CDYBCVector3D CDYBCVector3D::Normalized() const {
    const float length = GetLength();
    if (length <= kNullLength) return {1, 0, 0};
    return {x / length, y / length, z / length};
}

// The comparison is strict, so a tolerance of 0 rejects even equal vectors, and a NaN component
// never matches.
bool CDYBCVector3D::AlmostEqual(const CDYBCVector3D& other, float tolerance) const {
    const CDYBCVector3D gap = *this - other;
    return std::fabs(gap.x) < tolerance && std::fabs(gap.y) < tolerance && std::fabs(gap.z) < tolerance;
}

void CDYBCVector4D::Normalize() {
    const float length = GetLength();
    if (length <= kNullLength) {
        Set(1, 0, 0, 0);
    } else {
        Divide({length, length, length, length});
    }
}

bool CDYBCVector4D::AlmostEqual(const CDYBCVector4D& other) const {
    return GetXYZ().AlmostEqual(other.GetXYZ(), kNullLength) && std::fabs(w - other.w) < kNullLength;
}

}  // namespace lanthorn
