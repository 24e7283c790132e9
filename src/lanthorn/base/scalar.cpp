/*
 * Wraps the C math functions for float callers and adds helpers for angles and for Bezier curves.
 * Angle differences are taken after both angles are reduced to one turn. The Bezier search turns
 * the curve into a cubic whose root is the wanted parameter, and rules out the ends first so that
 * the root finder starts with a valid bracket.
 */
#include "lanthorn/base/scalar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanthorn {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFullTurn = 2 * kPi;

// Flooring, unlike truncation, also brings negative angles up: -pi/2 becomes 3pi/2.
double ReduceToOneTurn(double angle) {
    return angle - kFullTurn * std::floor(angle / kFullTurn);
}

struct Cubic {
    float a, b, c, d;

    float Value(float t) const { return ((a * t + b) * t + c) * t + d; }
    float Slope(float t) const { return (3 * a * t + 2 * b) * t + c; }
};

/// For a cubic that is negative at 0 and positive at 1. Takes Newton's step where that stays inside the bracket,
/// and bisects elsewhere.
float FindRoot(const Cubic& cubic) {
    constexpr int kMaxRounds = 100;
    constexpr float kSmallestStep = 1e-9f;

    float low = 0;
    float high = 1;
    float t = 0.5f;
    float value = cubic.Value(t);
    for (int round = 0; round < kMaxRounds; ++round) {
        const float slope = cubic.Slope(t);
        const auto tangentAt = [&](double end) { return (end - t) * slope + value; };
        const float farEnd = value < 0 ? high : low;
        // The tangent crosses zero inside the bracket only if its values at the two ends differ in
        // sign. A slope of 0 makes them equal, so the division is never reached with it.
        const float step = tangentAt(high) * tangentAt(low) < 0 ? value / slope : (t - farEnd) / 2;
        t -= step;
        value = cubic.Value(t);
        if (std::fabs(step) < kSmallestStep || value == 0) break;
        (value < 0 ? low : high) = t;
    }
    return t;
}

}  // namespace

float DYCos(float angle) {
    return static_cast<float>(std::cos(double{angle}));
}

float DYSin(float angle) {
    return static_cast<float>(std::sin(double{angle}));
}

float DYTan(float angle) {
    return static_cast<float>(std::tan(double{angle}));
}

float DYAcos(float cosine) {
    return static_cast<float>(std::acos(double{cosine}));
}

float DYAsin(float sine) {
    return static_cast<float>(std::asin(double{sine}));
}

float DYSqrt(float value) {
    return static_cast<float>(std::sqrt(double{value}));
}

float DYAtan2(float y, float x) {
    return static_cast<float>(std::atan2(double{y}, double{x}));
}

float DYFloor(float value) {
    return std::floor(value);
}

float DYClamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float DYAngleDifference(float a, float b) {
    const double difference = std::fabs(ReduceToOneTurn(a) - ReduceToOneTurn(b));
    // For 0.1 and -0.1 the reduced angles are about 6.08 apart, and the way round the other side
    // is 0.2.
    return static_cast<float>(difference <= kPi ? difference : kFullTurn - difference);
}

float DYAngleFromSinCos(float sine, float cosine) {
    // Each inverse function is used where it is well conditioned.
    constexpr float kCosineOf45Degrees = 0.70710679f;
    // Rounding can push a sine just past 1, where the arcsine is NaN. The cosine needs no clamp,
    // since it is used only when it is small.
    const float fromSine = DYAsin(std::clamp(sine, -1.0f, 1.0f));
    if (std::fabs(cosine) <= kCosineOf45Degrees) return fromSine < 0 ? -DYAcos(cosine) : DYAcos(cosine);
    if (cosine >= 0) return fromSine;
    // The arcsine covers only the right half of the circle, so this mirrors it: sine 0.6 and
    // cosine -0.8 give pi - 0.6435, about 2.498.
    return static_cast<float>((fromSine > 0 ? kPi : -kPi) - fromSine);
}

float DYFindBezierParameter(float x, float x0, float x1, float x2, float x3) {
    constexpr float kAtEnd = 1e-20f;
    // These two returns also catch x outside the end values. Past them the cubic is x0 - x < 0 at
    // 0 and x3 - x > 0 at 1, as FindRoot requires.
    if (x - x0 < kAtEnd) return 0;
    if (x3 - x < kAtEnd) return 1;
    return DYClamp01(FindRoot({x3 + 3 * x1 - 3 * x2 - x0, 3 * (x0 - 2 * x1 + x2), 3 * (x1 - x0), x0 - x}));
}

}  // namespace lanthorn
