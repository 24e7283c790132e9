// Materials that are described by a network of shaders.
#pragma once

#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/appearance/qel_shader.h"

namespace lanthorn {

/// How the textures of a material wrap.
class CSLQELMaterialInfo : public CSLTemplate {
public:
    /// A code that the toolkit stores and does not interpret.
    enum class EWrapType : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kQELMaterialInfo; }

    EWrapType GetUWrap() const { return m_uWrap; }
    void SetUWrap(EWrapType wrap) { m_uWrap = wrap; }
    EWrapType GetVWrap() const { return m_vWrap; }
    void SetVWrap(EWrapType wrap) { m_vWrap = wrap; }

protected:
    ParameterTable OwnParameters() override { return {{"wrapu", m_uWrap}, {"wrapv", m_vWrap}}; }

private:
    enum Parameter { kUWrap, kVWrap };

    CSLEnumProxy<EWrapType, 1> m_uWrap{Template(), kUWrap};
    CSLEnumProxy<EWrapType, 1> m_vWrap{Template(), kVWrap};
};

/// Owns its shaders, and leads into their network through connection points such as "surface" or "RealTime". Removing
/// a point or a shader that it does not have gives 16.
class CSLQELMaterial : public CSLBaseMaterial {
public:
    using CSLBaseMaterial::CSLBaseMaterial;

    ETemplateType Type() const override { return ETemplateType::kQELMaterial; }
    int Synchronize() override;
    /// Knows "shader.parameter", which more shaders' names may precede, and what the material information knows.
    /// The material's own custom parameter sets are not asked.
    CSLAnimatableType* ParameterFromName(TextView path) override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    PointerRange<CSLConnectionPoint> GetConnectionPointList() const { return m_points.Items(); }
    int GetConnectionPointCount() const { return m_points.Count(); }
    CSLConnectionPoint* AddConnectionPoint() { return m_points.Add(); }
    int RemoveConnectionPoint(int index) { return m_points.Remove(index); }
    int ClearConnectionPoints() { return m_points.Clear(); }

    PointerRange<CSLQELShader> GetShaderList() const { return m_shaders.Items(); }
    int GetShaderCount() const { return m_shaders.Count(); }
    CSLQELShader* FindShader(TextView name) const { return m_shaders.Find(name); }
    CSLQELShader* ConnectShader(std::unique_ptr<CSLQELShader>&& shader) { return m_shaders.Connect(std::move(shader)); }
    virtual CSLQELShader* AddShader() { return m_shaders.Add(*this, "QEL_Shader"); }
    int RemoveShader(int index) { return m_shaders.Remove(index); }
    int RemoveShader(const CSLQELShader* shader) { return m_shaders.Remove(shader); }
    int ClearShaders() { return m_shaders.Clear(); }

    CSLQELMaterialInfo* GetMaterialInfo() const { return m_info.Get(); }
    /// Replaces any that there is.
    CSLQELMaterialInfo* ConnectMaterialInfo(std::unique_ptr<CSLQELMaterialInfo>&& info) {
        return m_info.Replace(std::move(info));
    }
    /// Null before version 3.60, and when there is one; a COLLADA scene replaces that instead.
    CSLQELMaterialInfo* AddMaterialInfo();
    /// 36 when there is none.
    int RemoveMaterialInfo() { return m_info.Remove(); }

private:
    enum Parameter { kConnectionCount, kFirstConnection };

    CdotQELTemplate* ConnectionHost();

    /// Holds the connections when the template has no place for them, as a COLLADA "material" element has not.
    CdotQELTemplate m_unwritten;
    ParameterRuns<CSLConnectionPoint> m_points{ConnectionHost(), kConnectionCount, kFirstConnection};
    OwnedList<CSLQELShader> m_shaders;
    OwnedSlot<CSLQELMaterialInfo> m_info;
};

}  // namespace lanthorn
