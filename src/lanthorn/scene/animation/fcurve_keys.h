// The keys of f-curves, one type for each kind of interpolation, laid out as files store them. Times are in frames.
#pragma once

namespace lanthorn {

/// The value holds until the next key.
struct CSLConstantKey {
    float time;
    float value;
};

struct CSLLinearKey {
    float time;
    float value;
};

/// The slopes are in value per frame.
struct CSLHermiteKey {
    float time;
    float value;
    float inSlope;
    float outSlope;
};

/// A control point of a Bezier segment, as an offset from its key.
struct KeyHandle {
    float time;
    float value;
};

struct CSLCubicKey {
    float time;
    float value;
    KeyHandle in;
    KeyHandle out;
};

/// Shapes the curve as a cubic key does.
struct CSLBezierKey {
    float time;
    float value;
    KeyHandle in;
    KeyHandle out;
};

}  // namespace lanthorn
