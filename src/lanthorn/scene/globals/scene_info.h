#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// The scene's span of time and its frame rate.
class CSLSceneInfo : public CSLTemplate {
public:
    enum class ETimingType { kSeconds, kFrames };
    enum Parameter { kTiming, kStart, kEnd, kFrameRate };

    static constexpr float kDefaultFrameRate = 30000.0f / 1001.0f;
    static constexpr CEnumDictionary<ETimingType, 1> kTimingNames{{"SECONDS", "FRAMES"}};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kSceneInfo; }

    /// The unit of start and end; one past the last value when the file names neither.
    ETimingType GetTimingType() const { return m_timing; }
    void SetTimingType(ETimingType timing) { m_timing = timing; }
    /// The timing as the file spells it; null without one.
    TextView GetTimingWord() const {
        const CdotQELParam* word = m_timing.ParameterReference();
        return word ? word->GetValue().Text() : nullptr;
    }
    float GetStart() const { return m_start; }
    void SetStart(float time) { m_start = time; }
    float GetEnd() const { return m_end; }
    void SetEnd(float time) { m_end = time; }
    /// In frames per second.
    float GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }

    CSLFloatProxy& GetStartProxy() { return m_start; }
    CSLFloatProxy& GetEndProxy() { return m_end; }
    CSLFloatProxy& GetFrameRateProxy() { return m_frameRate; }

    /// Paths reach these members, but no f-curve does.
    CSLAnimatableType* GetParameterForFCurve(EFCurveType /*type*/, TextView /*name*/) override { return nullptr; }

protected:
    ParameterTable OwnParameters() override { return {{"In", m_start}, {"Out", m_end}, {"Rate", m_frameRate}}; }

private:
    CSLStrEnumProxy<ETimingType, 1> m_timing{kTimingNames, Template(), kTiming};
    CSLFloatProxy m_start{Template(), kStart};
    CSLFloatProxy m_end{Template(), kEnd};
    CSLFloatProxy m_frameRate{Template(), kFrameRate};
};

}  // namespace lanthorn
