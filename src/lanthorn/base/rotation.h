// Conversions between Euler angles, quaternions and rotation matrices, after Ken Shoemake, "Euler Angle
// Conversion", Graphics Gems IV. The matrices here are for column vectors: the transpose of a `CDYBCMatrix4x4`.
#pragma once

namespace lanthorn {

inline constexpr float kDegreesToRadians = 0.0174532924f;
inline constexpr float kRadiansToDegrees = 57.29578f;

/// Indexed as [row][column].
using DYMatrix = float[4][4];

/// The axes in the order in which their rotations apply: about fixed axes, or about axes that turn with the body.
/// From the lowest bit up, a code holds the frame, the repetition, the parity and the inner axis.
enum class EEulerOrder {
    kXYZ,
    kRotatingZYX,
    kXYX,
    kRotatingXYX,
    kXZY,
    kRotatingYZX,
    kXZX,
    kRotatingXZX,
    kYZX,
    kRotatingXZY,
    kYZY,
    kRotatingYZY,
    kYXZ,
    kRotatingZXY,
    kYXY,
    kRotatingYXY,
    kZXY,
    kRotatingYXZ,
    kZXZ,
    kRotatingZXZ,
    kZYX,
    kRotatingXYZ,
    kZYZ,
    kRotatingZYZ,
};

/// Radians. `x`, `y` and `z` are the first, second and third rotation of the order, whichever axes those turn about.
struct DYEulerAngles {
    float x = 0;
    float y = 0;
    float z = 0;
    /// The code of an `EEulerOrder`.
    float order = 0;
};

struct DYQuaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
};

DYEulerAngles DYMakeEulerAngles(float x, float y, float z, EEulerOrder order);

DYQuaternion DYEulerToQuaternion(const DYEulerAngles& angles);
void DYEulerToMatrix(const DYEulerAngles& angles, DYMatrix& result);

/// In gimbal lock one outer angle is 0 and the other takes the whole turn: `x` about fixed axes, else `z`.
DYEulerAngles DYMatrixToEuler(const DYMatrix& matrix, EEulerOrder order);
DYEulerAngles DYQuaternionToEuler(const DYQuaternion& quaternion, EEulerOrder order);

/// The quaternion may have any length; a null one gives the identity.
void DYQuaternionToMatrix(const DYQuaternion& quaternion, DYMatrix& result);

}  // namespace lanthorn
