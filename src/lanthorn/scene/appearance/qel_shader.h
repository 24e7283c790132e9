// The nodes of a material's shader network.
#pragma once

#include "lanthorn/scene/appearance/connection_point.h"
#include "lanthorn/scene/appearance/value_holder.h"

namespace lanthorn {

class CSLImage;

/// Values of a shader's parameters that hold for one object only, such as the texture coordinates to use.
class CSLShaderInstanceData : public ValueHolder {
public:
    CSLShaderInstanceData(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
        : ValueHolder(scene, parent, source, kValueCount, kFirstValue) {}

    ETemplateType Type() const override { return ETemplateType::kShaderInstanceData; }
    /// Never fails.
    int Synchronize() override;

    CSLTemplate* GetReference() const { return m_reference.Get(); }
    void SetReference(CSLTemplate* object) { m_reference = object; }
    /// The object's qualified name as it was last read or written.
    TextView StoredReferenceName() const { return StoredText(kObjectName); }

private:
    enum Parameter { kObjectName, kValueCount, kFirstValue };

    Link<CSLTemplate> m_reference;
};

/// Removing a connection point or instance data that the shader does not have gives 16.
class CSLQELShader : public NetworkNode {
public:
    /// A code that the toolkit stores and does not interpret.
    enum class EOutputType : int {};

    using NetworkNode::NetworkNode;

    ETemplateType Type() const override { return ETemplateType::kQELShader; }
    /// Never fails.
    int Synchronize() override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    EOutputType GetOutputType() const { return m_outputType; }
    void SetOutputType(EOutputType type) { m_outputType = type; }

    PointerRange<CSLShaderConnectionPoint> GetConnectionPointList() const { return m_points.Items(); }
    int GetConnectionPointCount() const { return m_points.Count(); }
    CSLShaderConnectionPoint* ConnectConnectionPoint(std::unique_ptr<CSLShaderConnectionPoint>&& point) {
        return m_points.Connect(std::move(point));
    }
    CSLShaderConnectionPoint* AddConnectionPoint() { return m_points.Add(); }
    /// Each adds a connection point of that name. The target may be null.
    CSLShaderConnectionPoint* ConnectToShader(CSLQELShader* shader, TextView name);
    CSLShaderConnectionPoint* ConnectToImage(const CSLImage* image, TextView name);
    int RemoveConnectionPoint(int index) { return m_points.Remove(index); }
    int RemoveConnectionPoint(const CSLShaderConnectionPoint* point) { return m_points.Remove(point); }
    int ClearConnectionPoints() { return m_points.Clear(); }

    PointerRange<CSLShaderInstanceData> GetInstanceDataList() const { return m_instanceData.Items(); }
    int GetInstanceDataCount() const { return m_instanceData.Count(); }
    /// Both give null when the object has no instance data.
    CSLShaderInstanceData* FindInstanceData(const CSLTemplate* object) const;
    CSLAnimatableType* FindInstanceParameter(TextView name, const CSLTemplate* object) const;
    CSLShaderInstanceData* ConnectInstanceData(std::unique_ptr<CSLShaderInstanceData>&& data) {
        return m_instanceData.Connect(std::move(data));
    }
    CSLShaderInstanceData* AddInstanceData() { return m_instanceData.Add(*this, "QEL_ShaderInstanceData"); }
    int RemoveInstanceData(int index) { return m_instanceData.Remove(index); }
    int RemoveInstanceData(const CSLShaderInstanceData* data) { return m_instanceData.Remove(data); }
    int ClearInstanceData() { return m_instanceData.Clear(); }

private:
    CSLShaderConnectionPoint* AddNamedPoint(TextView name, CSLShaderConnectionPoint::EConnectionType type);

    CSLEnumProxy<EOutputType, 13> m_outputType{Template(), kOutputType};
    Connections<CSLShaderConnectionPoint> m_points{Template(), kConnectionCount, IndexBehindValues()};
    OwnedList<CSLShaderInstanceData> m_instanceData;
};

}  // namespace lanthorn
