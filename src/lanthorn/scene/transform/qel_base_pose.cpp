/*
 * Keeps a pose as a matrix and as separate values: SetMatrix writes both, while ComputeMatrix
 * rebuilds the matrix from the values.
 */
#include "lanthorn/scene/transform/qel_base_pose.h"

#include "lanthorn/base/trace.h"

namespace lanthorn {

int CSLQELBasePose::Synchronize() {
    return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
}

void CSLQELBasePose::SetMatrix(const CDYBCMatrix4x4& matrix) {
    m_matrix = matrix;
    m_values.Set(matrix);
}

int CSLQELBasePose::ComputeMatrix() {
    m_matrix = m_values.Get();
    return kRefused;
}

}  // namespace lanthorn
