/*
 * Converts rotations between Euler angles, quaternions and matrices, with one set of formulas for
 * every axis order. An order code unpacks into three axis indices and three flags; the formulas
 * work in the sequence i, j, k about fixed axes, and the indices then put each result in its
 * place. Rotating frames and odd orders are brought to that case by swapping the outer angles and
 * flipping signs, and the way back undoes both. Quaternions become Euler angles by way of a
 * matrix.
 */
#include "lanthorn/base/rotation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

// About 1.9e-6. Below this, the elements that would give the outer angles are mostly float
// rounding error.
constexpr double kGimbalLockThreshold = 16 * std::numeric_limits<float>::epsilon();

/// An order code taken apart. Every code names three different axes.
struct Order {
    // For kZYX, code 20 or binary 10100, the frame is fixed, no axis repeats, the parity is odd,
    // and i, j, k come out as 2, 1, 0.
    explicit Order(std::int64_t code) : rotating(code & 1), repeats(code & 2), odd(code & 4) {
        // The remainder folds an axis value of 3 to 0, so that the indices stay within 0 to 2 for
        // any code.
        i = static_cast<int>(code >> 3 & 3) % 3;
        j = (i + (odd ? 2 : 1)) % 3;
        k = 3 - i - j;
    }

    // DYMatrixToEuler unpacks these members by position, so their sequence must not change.
    bool rotating;
    bool repeats;
    bool odd;
    int i, j, k;
};

/// The sines and cosines of three angles, and the products of the outer two.
struct Terms {
    Terms(double first, double second, double third)
        : c1(std::cos(first)),
          s1(std::sin(first)),
          c2(std::cos(second)),
          s2(std::sin(second)),
          c3(std::cos(third)),
          s3(std::sin(third)) {}

    double c1, s1, c2, s2, c3, s3;
    // These read the members above, which must therefore be declared first. The structured
    // bindings below also rely on this sequence.
    double cc = c1 * c3, cs = c1 * s3, sc = s1 * c3, ss = s1 * s3;
};

/// Turns about rotating axes are the same turns about fixed axes in reverse. The exchange is its own inverse.
DYEulerAngles ExchangeFrame(DYEulerAngles angles, const Order& order) {
    if (order.rotating) std::swap(angles.x, angles.z);
    return angles;
}

/// Stores a 3x3 rotation whose rows and columns stand in the sequence of the order's axes.
void StoreRotation(const double (&rotation)[3][3], const Order& order, DYMatrix& result) {
    const int axes[] = {order.i, order.j, order.k};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            result[axes[row]][axes[column]] = static_cast<float>(rotation[row][column]);
        }
        result[row][3] = result[3][row] = 0;
    }
    result[3][3] = 1;
}

}  // namespace

DYEulerAngles DYMakeEulerAngles(float x, float y, float z, EEulerOrder order) {
    return {x, y, z, static_cast<float>(order)};
}

DYQuaternion DYEulerToQuaternion(const DYEulerAngles& angles) {
    const Order order(TruncateToInt64(angles.order));
    const DYEulerAngles fixed = ExchangeFrame(angles, order);
    const double sign = order.odd ? -1 : 1;
    // A quaternion takes half angles. For an odd order only the middle angle is negated here, and
    // the j component is negated back below. With kXYZ and x = pi, only s1, c2 and c3 are 1, so
    // the result is (1, 0, 0, 0) up to rounding.
    const auto [c1, s1, c2, s2, c3, s3, cc, cs, sc, ss] = Terms(fixed.x / 2.0, sign * fixed.y / 2, fixed.z / 2.0);

    float axis[3];
    axis[order.i] = static_cast<float>(order.repeats ? c2 * (cs + sc) : c2 * sc - s2 * cs);
    axis[order.j] = static_cast<float>(sign * (order.repeats ? s2 * (cc + ss) : c2 * ss + s2 * cc));
    axis[order.k] = static_cast<float>(order.repeats ? s2 * (cs - sc) : c2 * cs - s2 * sc);
    return {axis[0], axis[1], axis[2], static_cast<float>(order.repeats ? c2 * (cc - ss) : c2 * cc + s2 * ss)};
}

void DYEulerToMatrix(const DYEulerAngles& angles, DYMatrix& result) {
    const Order order(TruncateToInt64(angles.order));
    const DYEulerAngles fixed = ExchangeFrame(angles, order);
    const double sign = order.odd ? -1 : 1;
    const auto [c1, s1, c2, s2, c3, s3, cc, cs, sc, ss] = Terms(sign * fixed.x, sign * fixed.y, sign * fixed.z);

    if (order.repeats) {
        StoreRotation(
            {{c2, s2 * s1, s2 * c1}, {s2 * s3, cc - c2 * ss, -c2 * cs - sc}, {-s2 * c3, c2 * sc + cs, c2 * cc - ss}},
            order, result);
    } else {
        StoreRotation(
            {{c2 * c3, s2 * sc - cs, s2 * cc + ss}, {c2 * s3, s2 * ss + cc, s2 * cs - sc}, {-s2, c2 * s1, c2 * c1}},
            order, result);
    }
}

DYEulerAngles DYMatrixToEuler(const DYMatrix& matrix, EEulerOrder order) {
    const Order unpacked(static_cast<int>(order));
    const auto [rotating, repeats, odd, i, j, k] = unpacked;
    const auto m = [&](int row, int column) { return double{matrix[row][column]}; };

    // The sine of the angle between the first and the last axis of rotation.
    const double spread = repeats ? std::hypot(m(i, j), m(i, k)) : std::hypot(m(i, i), m(j, i));
    // The spread is never negative, so before the sign for odd orders the middle angle lies in [0,
    // pi] when an axis repeats and in [-pi/2, pi/2] otherwise.
    const double y = repeats ? std::atan2(spread, m(i, i)) : std::atan2(-m(k, i), spread);
    double x = 0;
    double z = 0;
    if (spread > kGimbalLockThreshold) {
        x = repeats ? std::atan2(m(i, j), m(i, k)) : std::atan2(m(k, j), m(k, k));
        z = std::atan2(m(j, i), repeats ? -m(k, i) : m(i, i));
    } else {
        // Only the sum or difference of the outer angles can be recovered here. For kXYZ with x =
        // 0.5, y = pi/2 and z = 0.2, this gives x = 0.3 and z stays 0.
        x = std::atan2(-m(j, k), m(j, j));
    }

    const auto angle = [sign = odd ? -1 : 1](double value) { return static_cast<float>(sign * value); };
    // The swap comes last, because the angles were solved for fixed axes.
    return ExchangeFrame(DYMakeEulerAngles(angle(x), angle(y), angle(z), order), unpacked);
}

DYEulerAngles DYQuaternionToEuler(const DYQuaternion& quaternion, EEulerOrder order) {
    DYMatrix matrix;
    DYQuaternionToMatrix(quaternion, matrix);
    return DYMatrixToEuler(matrix, order);
}

void DYQuaternionToMatrix(const DYQuaternion& quaternion, DYMatrix& result) {
    const double x = quaternion.x, y = quaternion.y, z = quaternion.z, w = quaternion.w;
    const double norm = x * x + y * y + z * z + w * w;
    // Dividing by the squared length spares a square root. For (0, 0, 2, 2) the norm is 8 and s is
    // 0.25, which gives the quarter turn about z that the unit quaternion would give.
    const double s = norm > 0 ? 2 / norm : 0;
    StoreRotation({{1 - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y)},
                   {s * (x * y + w * z), 1 - s * (x * x + z * z), s * (y * z - w * x)},
                   {s * (x * z - w * y), s * (y * z + w * x), 1 - s * (x * x + y * y)}},
                  Order(static_cast<int>(EEulerOrder::kXYZ)), result);
}

}  // namespace lanthorn
