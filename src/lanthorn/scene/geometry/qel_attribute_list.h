#pragma once

#include <cstdint>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/array_proxy.h"

namespace lanthorn {

/// The value is the number of floats in one element.
enum class EAttributeType { kFloat = 1, kFloat2, kFloat3, kFloat4, kFloat5 };

/// One attribute of a shape, such as its positions or a set of normals: a flat array of floats, cut into elements.
/// The lists of vertices and faces point into it through the index column that bears its name.
class CSLQELSubComponentAttributeList : public CSLTemplate {
public:
    using EAttributeType = lanthorn::EAttributeType;
    using ValueArray = CSLArrayProxy<float>;

    CSLQELSubComponentAttributeList(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    ETemplateType Type() const override { return ETemplateType::kQELSubComponentAttributeList; }
    int Synchronize() override;

    /// What the elements are, such as "POSITION"; empty until it is set.
    virtual TextView GetSemantic() const { return StoredText(kSemantic); }
    virtual void SetSemantic(TextView semantic) { StoreText(kSemantic, semantic); }

    /// `kFloat3` when the template names no type.
    EAttributeType GetAttributeType() const { return static_cast<EAttributeType>(m_type); }
    /// The floats stay as they are. A value out of range is ignored.
    virtual void SetAttributeType(EAttributeType type);

    ValueArray& GetAttributeArray() { return m_values; }
    const ValueArray& GetAttributeArray() const { return m_values; }
    /// The number of whole elements.
    int GetCount() const { return m_values.GetUsed() / m_type; }

private:
    enum Parameter { kSemantic, kType, kCount, kValues };

    ValueArray m_values{ParameterOrAppended(Template(), kValues, "attributeValue", EVariantType::kFloatArray)};
    /// An `EAttributeType`, in a byte, so that a derived list can keep small members in the bytes behind it.
    std::uint8_t m_type;
};

}  // namespace lanthorn
