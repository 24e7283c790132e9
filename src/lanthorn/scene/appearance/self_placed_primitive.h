#pragma once

#include "lanthorn/scene/kinematics/constrainable_type.h"
#include "lanthorn/scene/model/primitive.h"

namespace lanthorn {

/// Base of the primitives that hold their own position, "DY_Light" and "DY_Camera". In a file their template stands
/// for their model: it bears the model's name and holds its custom parameter sets.
class SelfPlacedPrimitive : public CSLPrimitive, public CSLConstrainableType {
public:
    /// Names the model after the template.
    SelfPlacedPrimitive(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    int Synchronize() override;
    /// The model's sets answer too, since they were read from inside the template.
    CSLAnimatableType* CustomParameterFromName(TextView path) const override;

    virtual bool IsValidConstraintType(CSLConstraint::EConstraintType type) const = 0;
    /// Null for a type that is not valid.
    CSLConstraint* AddConstraint(CSLConstraint::EConstraintType type) override;

private:
    void StandFor(const CSLModel& model);
};

}  // namespace lanthorn
