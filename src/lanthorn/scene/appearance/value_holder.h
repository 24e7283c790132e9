// What shaders, their instance data and FX operators have in common.
#pragma once

#include "lanthorn/scene/appearance/parameter_runs.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/custom/variant_parameter.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {

/// An object whose template carries counted values, each with a name and a type of its own.
class ValueHolder : public CSLTemplate {
public:
    int Synchronize() override;
    CSLAnimatableType* ParameterFromName(TextView path) override;
    CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView name) override;

    PointerRange<CSLVariantParameter> GetParameterList() const { return m_values.Items(); }
    int GetParameterCount() const { return m_values.Count(); }
    /// The first of exactly that name, or null.
    CSLVariantParameter* FindParameterByName(TextView name) const {
        return m_index.Find(GetParameterList(), name, *Scene());
    }
    CSLVariantParameter* ConnectParameter(std::unique_ptr<CSLVariantParameter>&& parameter) {
        return m_values.Connect(std::move(parameter));
    }
    /// An empty text without a name, until the caller sets both.
    CSLVariantParameter* AddParameter() { return m_values.Add(IndexBehindValues()); }
    /// 16 when there is no such parameter.
    int RemoveParameter(int index) { return m_values.Remove(index); }
    int RemoveParameter(const CSLVariantParameter* parameter) { return m_values.Remove(parameter); }
    int ClearParameters() { return m_values.Clear(); }

protected:
    /// The last two are the indexes of the template's parameters that hold the count and the first value.
    ValueHolder(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, int countIndex, int firstValue);

    int IndexBehindValues() const { return m_firstValue + GetParameterCount(); }

private:
    int m_countIndex;
    int m_firstValue;
    ParameterRuns<CSLVariantParameter> m_values;
    ValueIndex m_index;
};

/// A node of a shader network or of an FX tree. Its connections, two parameters each, follow its values.
class NetworkNode : public ValueHolder {
public:
    NetworkNode(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : ValueHolder(scene, parent, source, kValueCount, kFirstValue) {}

    /// Names the node's implementation, such as "Quillmere.material-phong.1".
    TextView GetProgID() const { return m_progID; }
    void SetProgID(TextView progID) { m_progID = progID; }

protected:
    enum Parameter { kProgID, kOutputType, kValueCount, kConnectionCount, kFirstValue };

    template <typename Connection>
    using Connections = ParameterRuns<Connection, 2>;

private:
    CSLStringProxy m_progID{Template(), kProgID};
};

}  // namespace lanthorn
