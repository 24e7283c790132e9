// Scalar functions of the transform and animation code. Angles are in radians.
#pragma once

namespace lanthorn {

/// The C library's functions, computed in double precision and rounded once.
float DYCos(float angle);
float DYSin(float angle);
float DYTan(float angle);
float DYAcos(float cosine);
float DYAsin(float sine);
float DYAtan2(float y, float x);
float DYSqrt(float value);
float DYFloor(float value);

float DYClamp01(float value);

/// The shorter way round the circle, in [0, pi].
float DYAngleDifference(float a, float b);

/// In [-pi, pi]; a half turn is -pi.
float DYAngleFromSinCos(float sine, float cosine);

/// The parameter in [0, 1] at which the cubic Bezier polynomial with the control values x0 to x3 reaches x.
float DYFindBezierParameter(float x, float x0, float x1, float x2, float x3);

}  // namespace lanthorn
