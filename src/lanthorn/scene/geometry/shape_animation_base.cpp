/*
 * Handles what a shape animation needs whatever the class of its keys: its name, its
 * interpolation, its weight curve and the index at the end of each key's instance name. The stored
 * interpolation follows the curve, being copied when one is connected and again on synchronizing.
 * Two checks let the scene refuse empty slots and filled-in keys.
 */
#include "lanthorn/scene/geometry/shape_animation_base.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/padding.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

constexpr std::string_view kNamePrefix = "SHPANIM-";

}  // namespace

ShapeAnimationBase::ShapeAnimationBase(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                                       EFCurveInterpolationType interpolation)
    : CSLTemplate(scene, parent, source) {
    if (!kInterpolationNames.IsValid(interpolation)) interpolation = EFCurveInterpolationType::kLinear;
    if (!m_interpolation.IsValid()) m_interpolation = interpolation;
    // The prefix is kept out of the name in memory; `SynchronizeOwnParts` puts it back in the
    // template.
    SetName(GetName().WithoutPrefix(kNamePrefix));
}

ShapeAnimationBase::~ShapeAnimationBase() = default;

std::optional<int> ShapeAnimationBase::KeyIndexOf(TextView instanceName) {
    if (!instanceName.Contains("-")) return std::nullopt;
    // "SHP-face-2" gives 2. The text starts behind the last "-", so it cannot contain a minus
    // sign.
    const TextView digits = TextView(instanceName.substr(instanceName.rfind('-') + 1)).Trimmed();
    std::int64_t index = 0;
    ScanNumber(digits.data(), digits.data() + digits.size(), index);
    if (index > kMaxKeyIndex) return std::nullopt;
    return static_cast<int>(index);
}

CSLFCurve* ShapeAnimationBase::ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve) {
    CSLFCurve* connected = m_weightCurve.Connect(std::move(curve));
    if (connected) m_interpolation = connected->GetInterpolationType();
    return connected;
}

CSLFCurve* ShapeAnimationBase::CreateFCurve() {
    m_weightCurve.Add(*this, "DY_FCurve", EFCurveType::kShapeAnimation, GetInterpolationType());
    return GetFCurve();
}

void ShapeAnimationBase::SynchronizeOwnParts(int keyCount) {
    SetTemplateName(Join(kNamePrefix, NameOrModelName()));
    StoreInt(kKeyCount, keyCount);
    // Without a curve, the interpolation already in the template stays as it is.
    if (!m_weightCurve) return;
    m_interpolation = m_weightCurve->GetInterpolationType();
    m_weightCurve->Synchronize();
}

void ShapeAnimationBase::AppendKeyIndex(CSLTemplate& key, int index) {
    // Not through `SetInstanceName`, which would also change the "id" of a COLLADA element.
    if (key.Template()) key.Template()->InstanceName().Concat(Join("-", FormatInt(index)));
}

bool ShapeAnimationBase::AllowEmptySlots(int count) const {
    // The count is that of skipped slots: connecting index 10 to 3 keys asks for 7 pointers.
    // Appending gives 0 and filling a gap gives a negative number, which must not reach the
    // unsigned product.
    return count <= 0 || Scene()->AllowPadding(count * sizeof(void*));
}

bool ShapeAnimationBase::AllowFilledKey() const {
    constexpr std::size_t kEmptyShapeWithTemplate = 2000;
    constexpr std::size_t kLines = 6;
    // A key that has no name is written under that of its model.
    const std::size_t name = ParentModel() ? ParentModel()->GetName().size() : 0;
    return AllowPaddedLines(*this, kEmptyShapeWithTemplate + name, kLines);
}

}  // namespace lanthorn
