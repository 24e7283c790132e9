/*
 * Tests scalar helpers for angles and for finding the parameter of a cubic Bezier segment at a
 * given time. The angle cases include whole turns and inputs slightly out of range. The Bezier
 * cases put the found parameter back into the curve, evaluated separately in double precision.
 */
#include "lanthorn/base/scalar.h"

#include <array>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Controls = std::array<float, 4>;

double Bezier(const Controls& x, double t) {
    const double u = 1 - t;
    return u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
}

TEST(Scalar, AngleDifferenceTakesTheShorterWay) {
    EXPECT_NEAR(DYAngleDifference(0.1f, 2 * kPi - 0.1f), 0.2, 1e-6);
    EXPECT_NEAR(DYAngleDifference(-kPi / 2, kPi / 2), kPi, 1e-6);
    // Five whole turns drop out and leave 0.5; the tolerance is wider because floats near 20 are
    // spaced more coarsely.
    EXPECT_NEAR(DYAngleDifference(1 - 4 * kPi, 1.5f + 6 * kPi), 0.5, 1e-5);
}

TEST(Scalar, RecoversAnAngleFromItsSineAndCosine) {
    // The steps run from -3.1 to 3.1, just inside half a turn, so each angle has one answer.
    for (int tenths = -31; tenths <= 31; ++tenths) {
        const float angle = static_cast<float>(tenths) / 10;
        EXPECT_NEAR(DYAngleFromSinCos(DYSin(angle), DYCos(angle)), angle, 1e-6);
    }
    EXPECT_FLOAT_EQ(DYAngleFromSinCos(0, -1), -kPi);
    // A sine or cosine slightly above 1, as rounding can produce, must count as 1 and not give
    // NaN.
    EXPECT_FLOAT_EQ(DYAngleFromSinCos(1.01f, 0), kPi / 2);
    EXPECT_FLOAT_EQ(DYAngleFromSinCos(0, 1.01f), 0);
}

TEST(Bezier, TheParameterReproducesItsInput) {
    // Straight, flat at the ends, flat in the middle, lopsided, doubling back, and late in a long take.
    const Controls segments[] = {{0, 1, 2, 3},     {0, 0, 1, 1},     {0, 1, 0, 1},
                                 {-5, 19, 20, 20}, {0, 25, -15, 10}, {9000, 9001, 9020, 9030}};
    for (const Controls& x : segments) {
        const float span = x[3] - x[0];
        for (int step = 0; step <= 64; ++step) {
            const float time = x[0] + span * static_cast<float>(step) / 64;
            const float t = DYFindBezierParameter(time, x[0], x[1], x[2], x[3]);
            // The time is compared and not the parameter, because a segment that doubles back
            // reaches some times at several parameters.
            ASSERT_NEAR(Bezier(x, t), time, 2e-6 * span) << testing::PrintToString(x);
        }
    }
}

TEST(Bezier, TimesOutsideTheSegmentGiveItsEnds) {
    EXPECT_EQ(DYFindBezierParameter(-1, 0, 1, 2, 3), 0);
    EXPECT_EQ(DYFindBezierParameter(4, 0, 1, 2, 3), 1);
    // With all four controls equal the segment has no length, and the answer is its start.
    EXPECT_EQ(DYFindBezierParameter(2, 2, 2, 2, 2), 0);
}

}  // namespace
}  // namespace lanthorn
