// The named inputs through which materials, shaders and FX operators lead to one another.
#pragma once

#include <string>

#include "lanthorn/scene/custom/variant_parameter.h"
#include "lanthorn/scene/proxies/enum_proxy.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {

class CSLFXOperator;
class CSLQELShader;

/// Stands on a parameter of its owner's template, whose name is the connection's.
class NamedConnection {
public:
    NamedConnection(CdotQELTemplate* source, int index) : m_parameter(source, index) {}
    virtual ~NamedConnection() = default;

    /// Writes the name of the target, or the empty text when there is none.
    virtual int Synchronize() = 0;

    /// Null while unbound.
    CdotQELParam* ParameterReference() const { return m_parameter.ParameterReference(); }
    TextView GetName() const { return m_parameter.GetName(); }
    void SetName(TextView name) { m_parameter.SetName(name); }

protected:
    CSLVariantParameter m_parameter;
};

/// Leads from a material to one of its shaders.
class CSLConnectionPoint : public NamedConnection {
public:
    using NamedConnection::NamedConnection;

    int Synchronize() override;

    /// Its text is the name of the target as it was last read or written.
    const TinyVariant& GetValue() const { return m_parameter.GetValue(); }
    /// Null when the file names a shader that the material lacks, and once the shader is removed.
    CSLQELShader* GetShader() const { return m_shader.Get(); }
    void SetShader(CSLQELShader* shader);

protected:
    void StoreTarget(TextView name) { m_parameter.SetValue(TinyVariant::String(name)); }

private:
    Link<CSLQELShader> m_shader;
};

/// Leads from a shader to another shader of its material, or to an image of the library. Its two parameters are the
/// target and then the type.
class CSLShaderConnectionPoint : public CSLConnectionPoint {
public:
    enum class EConnectionType { kShader, kImage, kNone };

    CSLShaderConnectionPoint(CdotQELTemplate* source, int index);

    int Synchronize() override;

    /// `SetShader` shows here only after `Synchronize`, and a point whose shader is missing stays `kShader`.
    EConnectionType GetConnectionType() const;
    /// The image's name; null unless the type is `kImage`.
    TextView GetImage() const;
    /// A point of type `kShader` gives up its shader. Null stands for no image.
    int SetImage(TextView name);

private:
    friend class CSLQELShader;

    static constexpr CEnumDictionary<EConnectionType, 2> kTypeNames{{"SHADER", "IMAGE", ""}};

    CSLStrEnumProxy<EConnectionType, 2> m_storedType;
    std::string m_image;
};

/// Leads from an FX operator to another one of its tree. Its two parameters are the type and then the target, the
/// other way round from a shader's.
class CSLFXOperatorConnection : public NamedConnection {
public:
    enum class EConnectionType { kNone, kFXOperator };

    CSLFXOperatorConnection(CdotQELTemplate* source, int index);

    int Synchronize() override;

    EConnectionType GetType() const { return m_type.GetOr(EConnectionType::kNone); }
    void SetType(EConnectionType type) { m_type = type; }
    /// Null when the file names an operator that the tree lacks, and once the operator is removed.
    CSLFXOperator* GetOperator() const { return m_operator.Get(); }
    void SetOperator(CSLFXOperator* target);
    /// As it was last read or written.
    TextView GetOperatorName() const { return m_operatorName; }

private:
    static constexpr CEnumDictionary<EConnectionType, 1> kTypeNames{{"", "FX_OPERATOR"}};

    CSLStrEnumProxy<EConnectionType, 1> m_type;
    CSLStringProxy m_operatorName;
    Link<CSLFXOperator> m_operator;
};

}  // namespace lanthorn
