// A model's network of image and texture operators.
#pragma once

#include "lanthorn/scene/appearance/connection_point.h"
#include "lanthorn/scene/appearance/value_holder.h"

namespace lanthorn {

// One node of an FX tree. Its connections lie in the operator's own template rather than in child
// templates, so `AddConnection` needs neither a parent nor a template name.
class CSLFXOperator : public NetworkNode {
public:
    /// A code that the toolkit stores and does not interpret.
    enum class EOutputType : int {};

    using NetworkNode::NetworkNode;

    ETemplateType Type() const override { return ETemplateType::kFXOperator; }
    int Synchronize() override;

    EOutputType GetOutputType() const { return m_outputType; }
    void SetOutputType(EOutputType type) { m_outputType = type; }

    PointerRange<CSLFXOperatorConnection> GetConnectionList() const { return m_connections.Items(); }
    int GetConnectionCount() const { return m_connections.Count(); }
    CSLFXOperatorConnection* ConnectConnection(std::unique_ptr<CSLFXOperatorConnection>&& connection) {
        return m_connections.Connect(std::move(connection));
    }
    CSLFXOperatorConnection* AddConnection() { return m_connections.Add(); }
    /// 16 when there is no such connection.
    int RemoveConnection(int index) { return m_connections.Remove(index); }
    int RemoveConnection(const CSLFXOperatorConnection* connection) { return m_connections.Remove(connection); }
    int ClearConnections() { return m_connections.Clear(); }

private:
    CSLEnumProxy<EOutputType, 0> m_outputType{Template(), kOutputType};
    // The connections stand behind the operator's values, so their first index is computed on
    // construction instead of being a fixed enumerator.
    Connections<CSLFXOperatorConnection> m_connections{Template(), kConnectionCount, IndexBehindValues()};
};

// Owns the operators of one network. They lead to one another through links in their connections,
// not by ownership.
class CSLFXTree : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kFXTree; }
    int Synchronize() override;
    /// Knows "operator.parameter".
    CSLAnimatableType* ParameterFromName(TextView path) override;

    PointerRange<CSLFXOperator> GetFXOperatorList() const { return m_operators.Items(); }
    int GetFXOperatorCount() const { return m_operators.Count(); }
    // Virtual, so a derived tree can look operators up differently. `ParameterFromName` does not
    // go through it but searches `m_operators` directly.
    virtual CSLFXOperator* FindFXOperator(TextView name) const { return m_operators.Find(name); }
    CSLFXOperator* ConnectFXOperator(std::unique_ptr<CSLFXOperator>&& node) {
        return m_operators.Connect(std::move(node));
    }
    CSLFXOperator* AddFXOperator() { return m_operators.Add(*this, "QEL_FxOperator"); }
    /// 16 when there is no such operator.
    int RemoveFXOperator(int index) { return m_operators.Remove(index); }
    int RemoveFXOperator(const CSLFXOperator* node) { return m_operators.Remove(node); }

private:
    // The operators are child templates, so the tree itself stores only their number, which
    // `Synchronize` takes from the list.
    enum Parameter { kOperatorCount };

    // Removing an operator makes `GetOperator` null in the connections that led to it. Their
    // stored names stay until they are synchronized, and then become empty.
    OwnedList<CSLFXOperator> m_operators;
};

}  // namespace lanthorn
