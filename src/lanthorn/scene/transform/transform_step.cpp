#include "lanthorn/scene/transform/transform_step.h"

#include "lanthorn/base/trace.h"

namespace lanthorn {
namespace {

constexpr std::array<const char*, 3> kXYZ = {"x", "y", "z"};

constexpr const char* kElementNames[4][4] = {{"_00", "_01", "_02", "_03"},
                                             {"_10", "_11", "_12", "_13"},
                                             {"_20", "_21", "_22", "_23"},
                                             {"_30", "_31", "_32", "_33"}};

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

ParameterTable CSLQELRotate::Values() {
    return ParameterTable().AddVector(kXYZ, m_axis).Add({{"angle", m_angle}});
}

ParameterTable CSLQELScale::Values() {
    return ParameterTable().AddVector(kXYZ, m_scale);
}

ParameterTable CSLQELShear::Values() {
    return ParameterTable()
        .AddVector({"x1", "y1", "z1"}, m_firstAxis)
        .AddVector({"x2", "y2", "z2"}, m_secondAxis)
        .Add({{"angle", m_angle}});
}

ParameterTable CSLQELLookat::Values() {
    return ParameterTable()
        .AddVector({"px", "py", "pz"}, m_position)
        .AddVector({"ix", "iy", "iz"}, m_interest)
        .AddVector({"ux", "uy", "uz"}, m_upVector);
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

}  // namespace lanthorn
