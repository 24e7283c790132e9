#pragma once

#include "lanthorn/scene/kinematics/constraint.h"

namespace lanthorn {

/// The second base of whatever can be constrained: models, lights and cameras.
class CSLConstrainableType {
public:
    virtual ~CSLConstrainableType() = default;

    /// Null when the object does not take constraints of that type.
    virtual CSLConstraint* AddConstraint(CSLConstraint::EConstraintType type) = 0;

    PointerRange<CSLConstraint> GetConstraintList() const { return m_constraints.Items(); }
    int GetConstraintCount() const { return m_constraints.Count(); }
    CSLConstraint* ConnectConstraint(std::unique_ptr<CSLConstraint>&& constraint) {
        return m_constraints.Connect(std::move(constraint));
    }
    /// 16 when there is no such constraint.
    int RemoveConstraint(int index) { return m_constraints.Remove(index); }
    int RemoveConstraint(const CSLConstraint* constraint) { return m_constraints.Remove(constraint); }
    int ClearConstraints() { return m_constraints.Clear(); }
    /// The OR of their statuses.
    int SynchronizeConstraints() { return m_constraints.SynchronizeAll(); }

private:
    /// Most objects that could have constraints have none.
    OwnedList<CSLConstraint, kMostlyEmpty> m_constraints;
};

}  // namespace lanthorn
