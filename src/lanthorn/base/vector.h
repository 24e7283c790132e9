// Plain float vectors. They are trivially copyable and have no padding, so they can lie in arrays of floats.
#pragma once

#include "lanthorn/base/four_components.h"

namespace lanthorn {

struct CDYBCVector2D {
    float x = 0;
    float y = 0;

    constexpr CDYBCVector2D() = default;
    constexpr CDYBCVector2D(float x, float y) : x(x), y(y) {}

    bool operator==(const CDYBCVector2D&) const = default;
};

struct CDYBCVector3D {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr CDYBCVector3D() = default;
    constexpr CDYBCVector3D(float x, float y, float z) : x(x), y(y), z(z) {}

    float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    void Set(float newX, float newY, float newZ) { *this = {newX, newY, newZ}; }
    void SetNull() { *this = {}; }
    void Negate() { *this = -*this; }

    constexpr CDYBCVector3D operator-() const { return {-x, -y, -z}; }
    constexpr CDYBCVector3D operator+(const CDYBCVector3D& other) const {
        return {x + other.x, y + other.y, z + other.z};
    }
    constexpr CDYBCVector3D operator-(const CDYBCVector3D& other) const { return *this + -other; }
    constexpr CDYBCVector3D operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr CDYBCVector3D CrossProduct(const CDYBCVector3D& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }

    /// The result may be either operand.
    void Add(const CDYBCVector3D& other, CDYBCVector3D& result) const { result = *this + other; }
    void Sub(const CDYBCVector3D& other, CDYBCVector3D& result) const { result = *this - other; }
    void CrossProduct(const CDYBCVector3D& other, CDYBCVector3D& result) const { result = CrossProduct(other); }

    constexpr float Dot(const CDYBCVector3D& other) const { return x * other.x + y * other.y + z * other.z; }
    constexpr float GetSquaredLength() const { return Dot(*this); }
    /// Right also where the squared length would overflow or underflow.
    float GetLength() const;

    /// A null vector becomes (1, 0, 0).
    void Normalize() { *this = Normalized(); }
    [[nodiscard]] CDYBCVector3D Normalized() const;

    /// Every component differs by less than the tolerance.
    bool AlmostEqual(const CDYBCVector3D& other, float tolerance) const;
    bool operator==(const CDYBCVector3D&) const = default;
};

/// Also a colour: red, green, blue, alpha.
struct CDYBCVector4D : FourComponents<CDYBCVector4D, float> {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr CDYBCVector4D() = default;
    constexpr CDYBCVector4D(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr CDYBCVector4D(const CDYBCVector3D& xyz, float w) : CDYBCVector4D(xyz.x, xyz.y, xyz.z, w) {}

    constexpr CDYBCVector3D GetXYZ() const { return {x, y, z}; }

    /// A null vector becomes (1, 0, 0, 0).
    void Normalize();

    /// Every component differs by less than `kNullLength`.
    bool AlmostEqual(const CDYBCVector4D& other) const;
    bool IsAlmostNull() const { return AlmostEqual({}); }

private:
    friend FourComponents;

    static constexpr float CDYBCVector4D::*kComponents[] = {&CDYBCVector4D::x, &CDYBCVector4D::y, &CDYBCVector4D::z,
                                                            &CDYBCVector4D::w};
    static float ToComponent(float value) { return value; }
};

}  // namespace lanthorn
