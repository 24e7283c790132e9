#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/kinematics/model_list.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// Ties the model that it belongs to to other models. The toolkit stores constraints and does not solve them.
class CSLConstraint : public CSLTemplate {
public:
    enum class EConstraintType { kScaling, kOrientation, kDirection, kPosition, kInterest, kUpVector, kPreferedAxis };

    /// Stored files spell the last name this way.
    static constexpr CEnumDictionary<EConstraintType, 6> kTypeNames{
        {"SCALING", "ORIENTATION", "DIRECTION", "POSITION", "INTEREST", "UP_VECTOR", "PREFERED_AXIS"}};

    /// A template that names no type gets `defaultType`, or POSITION when that is none either.
    CSLConstraint(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EConstraintType defaultType);

    ETemplateType Type() const override { return ETemplateType::kConstraint; }
    int Synchronize() override;

    EConstraintType GetConstraintType() const { return m_type; }
    /// The model that is constrained.
    CSLModel* GetReferencedModel() const { return ParentModel(); }

    /// Null where a model has been deleted.
    std::vector<CSLModel*> GetConstrainingObjects() const { return m_models.Models(); }
    int GetConstrainingObjectCount() const { return m_models.Count(); }
    /// Refuses null, and a second model unless the type is POSITION.
    CSLModel* ConnectConstrainingObject(CSLModel* model);
    /// The same, with 16 for a refusal.
    int AddConstrainingObject(CSLModel* model) { return ConnectConstrainingObject(model) ? kOk : kBadArgument; }
    /// 16 when there is no such entry. The model itself stays.
    int RemoveConstrainingObject(int index) { return m_models.Remove(index); }
    int RemoveConstrainingObject(const CSLModel* model) { return m_models.Remove(m_models.IndexOf(model)); }
    int ClearConstrainingObjects();
    /// The names of the models as they were last read or written.
    std::vector<std::string> StoredConstrainingNames() const { return ModelList::StoredNames(Template(), kModelCount); }

    /// An object of the application's, whose template lies under the constraint's.
    CSLTemplate* GetSubObject() const { return m_subObject.Get(); }
    /// Refuses when there is one.
    CSLTemplate* ConnectSubObject(std::unique_ptr<CSLTemplate>&& object) {
        return m_subObject.Connect(std::move(object));
    }
    /// 36 when there is none.
    int RemoveSubObject() { return m_subObject.Remove(); }

private:
    enum Parameter { kObjectName, kType, kModelCount };

    CSLStrEnumProxy<EConstraintType, 6> m_type{kTypeNames, Template(), kType};
    ModelList m_models;
    OwnedSlot<CSLTemplate> m_subObject;
};

}  // namespace lanthorn
