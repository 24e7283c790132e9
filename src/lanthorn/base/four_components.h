/*
 * Gives a type with four named components the arithmetic of a vector, resolved at compile time
 * through `Self`. Formulas read this object through `At`, which widens a component to float, and
 * their results return through `Assign`, where `Self::ToComponent` narrows them. The default
 * `Count` of 4 includes the last component, so a caller that wants it left out has to ask for 3.
 */
#pragma once

#include "lanthorn/base/scalar.h"

namespace lanthorn {

/// A vector no longer than this has no direction.
inline constexpr float kNullLength = 1e-5f;

/// The operations that `CDYBCVector4D` and `CDYBCColor4ub` share. Those with a count work on all four components,
/// or as `GetLength<3>()` on a point or on a colour without its alpha.
///
/// `Self` has the components, lists them in `kComponents`, and turns a result into one with `ToComponent`.
template <typename Self, typename Component>
class FourComponents {
public:
    struct Extreme {
        Component value;
        int index;
    };

    // Goes through the table of member pointers, so the order in that table decides which
    // component is 0 to 3. The index is not checked.
    Component& operator[](int index) { return AsSelf().*Self::kComponents[index]; }
    Component operator[](int index) const { return AsSelf().*Self::kComponents[index]; }

    void Set(Component first, Component second, Component third, Component fourth) {
        AsSelf() = Self(first, second, third, fourth);
    }
    void Set(const Self& other) { AsSelf() = other; }
    void SetNull(Component fourth = 0) { Set(0, 0, 0, fourth); }

    void Get(Component& first, Component& second, Component& third) const {
        first = (*this)[0];
        second = (*this)[1];
        third = (*this)[2];
    }
    void Get(Component& first, Component& second, Component& third, Component& fourth) const {
        Get(first, second, third);
        fourth = (*this)[3];
    }

    template <int Count = 4>
    float Dot(const Self& other) const {
        return Sum<Count>([&](int i) { return At(i) * other[i]; });
    }
    template <int Count = 4>
    float GetSquaredLength() const {
        return Dot<Count>(AsSelf());
    }
    template <int Count = 4>
    float GetLength() const {
        return DYSqrt(GetSquaredLength<Count>());
    }
    template <int Count = 4>
    float GetDistance(const Self& other) const {
        return DYSqrt(Sum<Count>([&](int i) { return (At(i) - other[i]) * (At(i) - other[i]); }));
    }

    /// Of equal components the earlier one wins.
    template <int Count = 4>
    Extreme GetMaximum() const {
        return FindExtreme<Count>(1);
    }
    template <int Count = 4>
    Extreme GetMinimum() const {
        return FindExtreme<Count>(-1);
    }

    template <int Count = 4>
    void Add(const Self& other) {
        Assign<Count>([&](int i) { return At(i) + other[i]; });
    }
    template <int Count = 4>
    void Sub(const Self& other) {
        Assign<Count>([&](int i) { return At(i) - other[i]; });
    }
    template <int Count = 4>
    void Scale(float factor) {
        Assign<Count>([&](int i) { return At(i) * factor; });
    }
    template <int Count = 4>
    void Negate() {
        // Byte components wrap around: 5 becomes -5 and is stored as 251.
        Scale<Count>(-1);
    }
    /// A null vector stays as it is.
    template <int Count = 4>
    void SetLength(float length) {
        // The length is taken once, before scaling. (0, 3, 0, 4) has length 5, so asking for 10
        // doubles it to (0, 6, 0, 8).
        if (const float current = GetLength<Count>(); current > kNullLength) Scale<Count>(length / current);
    }
    void Multiply(const Self& other) {
        Assign<4>([&](int i) { return At(i) * other[i]; });
    }
    void Divide(const Self& other) {
        Assign<4>([&](int i) { return At(i) / other[i]; });
    }

    // `other` is a copy and `result` is written last, so `result` may be either operand.
    void Add(Self other, Self& result) const {
        other.Add(AsSelf());
        result = other;
    }
    void Scale(float factor, Self& result) const {
        result = AsSelf();
        result.Scale(factor);
    }

    friend bool operator==(const Self& a, const Self& b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    }

protected:
    // Float keeps the fraction that integer division would lose: bytes 1 / 2 give 0.5 until
    // `ToComponent` narrows it.
    float At(int index) const { return (*this)[index]; }

    template <int Count, typename Formula>
    void Assign(Formula formula) {
        // Components are overwritten one after another, so a formula may read component i of this
        // object but no other. Anything drawn from the whole, such as a length, has to be computed
        // beforehand.
        for (int i = 0; i < Count; ++i) (*this)[i] = Self::ToComponent(formula(i));
    }

private:
    Self& AsSelf() { return static_cast<Self&>(*this); }
    const Self& AsSelf() const { return static_cast<const Self&>(*this); }

    template <int Count, typename Term>
    static float Sum(Term term) {
        float sum = 0;
        for (int i = 0; i < Count; ++i) sum += term(i);
        return sum;
    }

    template <int Count>
    Extreme FindExtreme(float sign) const {
        int best = 0;
        for (int i = 1; i < Count; ++i) {
            // A sign of -1 turns the search for the largest into one for the smallest. For (3, 1,
            // 2, 4), -1 beats -3 and then neither -2 nor -4 beats -1, which gives value 1 at index
            // 1.
            if (sign * At(i) > sign * At(best)) best = i;
        }
        return {(*this)[best], best};
    }
};

}  // namespace lanthorn
