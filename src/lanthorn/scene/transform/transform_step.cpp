/*
 * Gives each kind of transform step its matrix and the names of its values. Values() binds names
 * to the stored parameters, and the name lookup searches that same table, while ComputeMatrix()
 * builds a new matrix from the current values at each call. Matrices act on row vectors, with the
 * translation in the last row. Input that defines no direction or no plane takes an early return
 * instead of a division by zero.
 */
#include "lanthorn/scene/transform/transform_step.h"

#include <cmath>

#include "lanthorn/base/rotation.h"
#include "lanthorn/base/trace.h"

namespace lanthorn {
namespace {

constexpr std::array<const char*, 3> kXYZ = {"x", "y", "z"};

constexpr const char* kElementNames[4][4] = {{"_00", "_01", "_02", "_03"},
                                             {"_10", "_11", "_12", "_13"},
                                             {"_20", "_21", "_22", "_23"},
                                             {"_30", "_31", "_32", "_33"}};

/// Rows are the images of the axes, and the last one that of the origin.
CDYBCMatrix4x4 FromRows(const CDYBCVector3D& x, const CDYBCVector3D& y, const CDYBCVector3D& z,
                        const CDYBCVector3D& origin) {
    CDYBCMatrix4x4 matrix;
    const CDYBCVector3D* rows[] = {&x, &y, &z, &origin};
    for (int row = 0; row < 4; ++row) {
        // Only three columns are written; the fourth stays as the constructor leaves it.
        for (int column = 0; column < 3; ++column) matrix.Set(row, column, (*rows[row])[column]);
    }
    return matrix;
}

bool IsNull(const CDYBCVector3D& vector) {
    // Negated rather than written as "<= 0", so that a length that is not a number counts as null
    // too.
    return !(vector.GetLength() > 0);
}

}  // namespace

int TransformStep::Synchronize() {
    return TraceFailure(CSLTemplate::Synchronize(), "CSLTemplate::Synchronize");
}

TextView TransformStep::ParameterNameFromProxy(const CSLAnimatableType* proxy) {
    return Values().Holds(proxy) ? proxy->GetName() : nullptr;
}

ParameterTable CSLQELTranslate::Values() {
    return ParameterTable().AddVector(kXYZ, m_translation);
}

CDYBCMatrix4x4 CSLQELTranslate::ComputeMatrix() const {
    CDYBCMatrix4x4 matrix;
    matrix.SetTranslationMatrix(GetTranslation());
    return matrix;
}

ParameterTable CSLQELRotate::Values() {
    return ParameterTable().AddVector(kXYZ, m_axis).Add({{"angle", m_angle}});
}

// A null axis cannot be normalized, so the matrix then stays as constructed, whatever the angle.
CDYBCMatrix4x4 CSLQELRotate::ComputeMatrix() const {
    CDYBCMatrix4x4 matrix;
    // The toolkit turns the other way round about an axis.
    if (!IsNull(GetAxis())) matrix.SetAxisRotationMatrix(GetAxis().Normalized(), -GetAngle() * kDegreesToRadians);
    return matrix;
}

ParameterTable CSLQELScale::Values() {
    return ParameterTable().AddVector(kXYZ, m_scale);
}

CDYBCMatrix4x4 CSLQELScale::ComputeMatrix() const {
    CDYBCMatrix4x4 matrix;
    matrix.SetScaleMatrix(GetScale());
    return matrix;
}

ParameterTable CSLQELShear::Values() {
    return ParameterTable()
        .AddVector({"x1", "y1", "z1"}, m_firstAxis)
        .AddVector({"x2", "y2", "z2"}, m_secondAxis)
        .Add({{"angle", m_angle}});
}

// Leans the first axis towards the second by the angle, within their plane. With axes (0,1,0) and
// (1,0,0) and 45 degrees, between is 90, left is 45 and shift is 1 - 0 = 1, so the y row becomes
// (1,1,0).
CDYBCMatrix4x4 CSLQELShear::ComputeMatrix() const {
    CDYBCMatrix4x4 matrix;
    if (IsNull(GetFirstAxis()) || IsNull(GetSecondAxis())) return matrix;
    const CDYBCVector3D turned = GetFirstAxis().Normalized();
    const CDYBCVector3D along = GetSecondAxis().Normalized();
    // The part of the turned axis at right angles to the other, and the angle between the two axes.
    const CDYBCVector3D across = turned - along * turned.Dot(along);
    // Parallel axes span no plane to shear in.
    if (IsNull(across)) return matrix;
    const double between = std::atan2(across.GetLength(), turned.Dot(along));
    const double left = between - static_cast<double>(GetAngle()) * kDegreesToRadians;
    // The cotangent below grows without bound as this sine nears zero, which happens when the turn
    // brings the first axis onto the line of the second.
    if (!(std::sin(left) > 1e-6)) return matrix;

    // Each point moves along the second axis by this much for each unit of its distance across.
    const auto shift = static_cast<float>(std::cos(left) / std::sin(left) - std::cos(between) / std::sin(between));
    const CDYBCVector3D normal = across.Normalized();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The row picks the input coordinate and the column the output one; swapping normal
            // and along would transpose the shear.
            matrix.Set(row, column, (row == column ? 1.0f : 0.0f) + shift * normal[row] * along[column]);
        }
    }
    return matrix;
}

ParameterTable CSLQELLookat::Values() {
    return ParameterTable()
        .AddVector({"px", "py", "pz"}, m_position)
        .AddVector({"ix", "iy", "iz"}, m_interest)
        .AddVector({"ux", "uy", "uz"}, m_upVector);
}

CDYBCMatrix4x4 CSLQELLookat::ComputeMatrix() const {
    const CDYBCVector3D back = GetPosition() - GetInterest();
    const CDYBCVector3D side = GetUpVector().CrossProduct(back);
    // With the up vector along the line of sight, or no distance to the interest, only the
    // position is kept.
    if (IsNull(back) || IsNull(side)) return FromRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, GetPosition());
    const CDYBCVector3D z = back.Normalized();
    const CDYBCVector3D x = side.Normalized();
    // The z row points away from the interest, so the view is along negative z. Both factors are
    // perpendicular unit vectors, so their product needs no normalizing.
    return FromRows(x, z.CrossProduct(x), z, GetPosition());
}

ParameterTable CSLQELMatrix::Values() {
    ParameterTable values;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            values.Add({{kElementNames[row][column], m_matrix.GetElement(row, column)}});
        }
    }
    return values;
}

CDYBCMatrix4x4 CSLQELMatrix::ComputeMatrix() const {
    // Transposing moves a translation held in the last column to the last row, where FromRows puts
    // it.
    return GetMatrix().Transpose();
}

}  // namespace lanthorn
