/*
 * Joins three stored vectors into one matrix and splits a matrix back into them, with the angles
 * kept in degrees and turned into radians only at the matrix calls.
 */
#include "lanthorn/scene/transform/srt_proxy.h"

#include "lanthorn/scene/transform/transform_member.h"

namespace lanthorn {

CDYBCMatrix4x4 SRTProxy::Get() const {
    CDYBCMatrix4x4 matrix;
    matrix.SetTransforms(scale.Get(), rotation.Get() * kDegreesToRadians, translation.Get());
    return matrix;
}

void SRTProxy::Set(const CDYBCMatrix4x4& matrix) {
    scale.Set(matrix.GetScale());
    // Adding zero keeps an angle from being written as "-0.000000".
    rotation.Set(matrix.GetRotation() * kRadiansToDegrees + CDYBCVector3D());
    translation.Set(matrix.GetTranslation());
}

// The names come from the table of transform members, so they are those of the plain translation,
// rotation and scale.
ParameterTable SRTProxy::Parameters() {
    return ParameterTable()
        .AddVector(InfoOf(ETransformMember::kTranslation).names, translation)
        .AddVector(InfoOf(ETransformMember::kRotation).names, rotation)
        .AddVector(InfoOf(ETransformMember::kScale).names, scale);
}

}  // namespace lanthorn
