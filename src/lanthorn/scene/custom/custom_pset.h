#pragma once

#include "lanthorn/scene/custom/custom_parameter.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

class CCOLLADATemplate;

/// A named group of user-defined values, which any object can carry. Animation paths reach a value as "set.value".
class CSLCustomPSet : public CSLTemplate {
public:
    enum class EPropagationType { kBranch, kNode, kInherited };
    static constexpr CEnumDictionary<EPropagationType, 2> kPropagationNames{{"BRANCH", "NODE", "INHERITED"}};

    /// A COLLADA element holds the set in child elements. These are turned into parameters and descriptors, from
    /// which the element is written from then on.
    CSLCustomPSet(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kCustomPSet; }
    int Synchronize() override;
    CSLAnimatableType* ParameterFromName(TextView path) override;
    CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView name) override;

    EPropagationType GetPropagation() const { return m_propagation.GetOr(EPropagationType::kNode); }
    void SetPropagation(EPropagationType propagation) { m_propagation = propagation; }
    /// Sets have a type from version 5.0 on. Before that it is null, and setting it gives false.
    TextView GetType() const { return IsLegacyFile() ? nullptr : StoredText(kType); }
    bool SetType(TextView type);

    PointerRange<CSLVariantParameter> GetParameterList() const { return m_parameters.Items(); }
    int GetParameterCount() const { return m_parameters.Count(); }
    CSLVariantParameter* ConnectParameter(std::unique_ptr<CSLVariantParameter>&& parameter) {
        return m_parameters.Connect(std::move(parameter));
    }
    /// It has the empty name, and no type until it gets a value. Null without a template.
    CSLVariantParameter* AddParameter();
    /// The descriptor goes too. 16 when there is no such parameter.
    int RemoveParameter(int index) { return RemoveParameter(GetParameterList()[index]); }
    int RemoveParameter(const CSLVariantParameter* parameter);
    int ClearParameters();

    /// Minimum and maximum start as the parameter's value. Null before version 3.60, when there is no such
    /// parameter, or when it has a descriptor.
    CSLQELCustomParamInfo* CreateCustomParamInfo(int index);
    /// Gives the descriptor to the parameter of its name; refuses in the same cases.
    CSLQELCustomParamInfo* ConnectCustomParamInfo(std::unique_ptr<CSLQELCustomParamInfo>&& info);

private:
    enum Parameter { kPropagation, kType };

    CSLVariantParameter* BindParameter(int index);
    CSLVariantParameter* FindParameter(TextView name) const { return m_index.Find(GetParameterList(), name, *Scene()); }
    CSLQELCustomParamInfo* CreateInfo(CSLVariantParameter* parameter);

    void ReadElement(CCOLLADATemplate& element);
    void ReadParameterElement(const CCOLLADATemplate& element);
    void ReadInfoElement(const CCOLLADATemplate& element);

    CSLStrEnumProxy<EPropagationType, 2> m_propagation{kPropagationNames, Template(), kPropagation};
    OwnedList<CSLVariantParameter> m_parameters;
    ValueIndex m_index;
};

}  // namespace lanthorn
