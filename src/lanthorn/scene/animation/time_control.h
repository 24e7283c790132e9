// How a clip, or a sequence of images, maps the scene's time to its own.
#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// What plays before or after the range of a time control.
class CSLExtrapolation : public CSLTemplate {
public:
    enum class EExtrapolationType { kNoContribution, kHold, kCycles, kBounce };
    static constexpr CEnumDictionary<EExtrapolationType, 3> kTypeNames{{"NO_CONTRIBUTION", "HOLD", "CYCLES", "BOUNCE"}};

    /// `type` counts when the template names none.
    CSLExtrapolation(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EExtrapolationType type);

    ETemplateType Type() const override { return ETemplateType::kExtrapolation; }

    EExtrapolationType GetExtrapolationType() const { return m_type.GetOr(EExtrapolationType::kNoContribution); }
    /// A value without a name is ignored.
    void SetExtrapolationType(EExtrapolationType type) { m_type = type; }
    float GetValue() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    CSLFloatProxy& GetValueProxy() { return m_value; }

private:
    enum Parameter { kType, kValue };

    CSLStrEnumProxy<EExtrapolationType, 3> m_type{kTypeNames, Template(), kType};
    CSLFloatProxy m_value{Template(), kValue};
};

/// The range that plays, where it starts and how fast. `after` selects the extrapolation behind that range rather
/// than the one before it.
class CSLTimeControl : public CSLTemplate {
public:
    /// Files tell the later extrapolation by this word, anywhere in its name.
    static constexpr std::string_view kAfterName = "After";

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kTimeControl; }
    int Synchronize() override;

    float GetIn() const { return m_in; }
    void SetIn(float time) { m_in = time; }
    float GetOut() const { return m_out; }
    void SetOut(float time) { m_out = time; }
    float GetStartOffset() const { return m_startOffset; }
    void SetStartOffset(float offset) { m_startOffset = offset; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }

    /// Null when that side has none.
    CSLExtrapolation* GetExtrapolation(bool after) const { return (after ? m_after : m_before).Get(); }
    /// Null when that side has one.
    CSLExtrapolation* AddExtrapolation(bool after, CSLExtrapolation::EExtrapolationType type);
    /// Destroys the one that it displaces.
    CSLExtrapolation* ConnectExtrapolation(bool after, std::unique_ptr<CSLExtrapolation>&& extrapolation) {
        return Side(after).Replace(std::move(extrapolation));
    }
    CSLExtrapolation* ConnectExtrapolationIfAbsent(bool after, std::unique_ptr<CSLExtrapolation>&& extrapolation) {
        return Side(after).Connect(std::move(extrapolation));
    }

private:
    enum Parameter { kIn, kOut, kStartOffset, kScale };

    OwnedSlot<CSLExtrapolation>& Side(bool after) { return after ? m_after : m_before; }

    CSLFloatProxy m_in{Template(), kIn};
    CSLFloatProxy m_out{Template(), kOut};
    CSLFloatProxy m_startOffset{Template(), kStartOffset};
    CSLFloatProxy m_scale{Template(), kScale};
    OwnedSlot<CSLExtrapolation> m_before;
    OwnedSlot<CSLExtrapolation> m_after;
};

}  // namespace lanthorn
