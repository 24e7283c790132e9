/*
 * Translates the type of an attribute list between its stored name and the number of floats per
 * element, and writes name, type and count back on Synchronize. The width stays within 1 to 5, so
 * GetCount never divides by zero.
 */
#include "lanthorn/scene/geometry/qel_attribute_list.h"

#include "lanthorn/scene/proxies/enum_dictionary.h"

namespace lanthorn {
namespace {

/// By the number of floats in an element, less one.
constexpr CEnumDictionary<int, 4> kTypeNames{{"FLOAT", "FLOAT2", "FLOAT3", "FLOAT4", "FLOAT5"}};

EAttributeType TypeNamed(TextView name) {
    // "FLOAT2" is at index 1 and gives 2; a name that is not in the table gives kFloat3.
    const std::optional<int> index = kTypeNames.ToEnum(name);
    return index ? static_cast<EAttributeType>(*index + 1) : EAttributeType::kFloat3;
}

}  // namespace

CSLQELSubComponentAttributeList::CSLQELSubComponentAttributeList(CSLScene* scene, CSLModel* parent,
                                                                 CdotQELTemplate* source)
    : CSLTemplate(scene, parent, source), m_type(static_cast<std::uint8_t>(TypeNamed(StoredText(kType)))) {}

int CSLQELSubComponentAttributeList::Synchronize() {
    if (!GetName().empty()) SetTemplateName(GetName());
    StoreText(kType, kTypeNames.ToText(m_type - 1));
    // Ten floats of type FLOAT3 count as 3 elements.
    StoreInt(kCount, GetCount());
    return kOk;
}

void CSLQELSubComponentAttributeList::SetAttributeType(EAttributeType type) {
    if (type >= EAttributeType::kFloat && type <= EAttributeType::kFloat5) m_type = static_cast<std::uint8_t>(type);
}

}  // namespace lanthorn
