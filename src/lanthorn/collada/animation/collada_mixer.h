// The animation clips of a COLLADA document, as the actions of a mixer.
#pragma once

#include "lanthorn/scene/animation/mixer.h"

namespace lanthorn {

/// An action on an "animation_clip" element, whose id is the action's name. One that has no name is given an id when
/// the scene is written.
class CSLCOLLADAAction : public CSLAction {
public:
    CSLCOLLADAAction(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);

    /// Makes the library of clips when there is none.
    int Fix() override;
    int Synchronize() override;

    /// A time that the element lacks reads as 0.
    float GetStartTime() const override { return GetTime("start"); }
    void SetStartTime(float time) override { SetTime("start", time); }
    float GetEndTime() const override { return GetTime("end"); }
    void SetEndTime(float time) override { SetTime("end", time); }

    using CSLAction::AddFCurve;
    CSLActionFCurve* AddFCurve(EFCurveInterpolationType interpolation) override;

private:
    float GetTime(TextView attribute) const;
    void SetTime(TextView attribute, float time);
};

/// Its clips stand in the document's library, and its flags in a "QEL_Mixer" of the model's node.
class CSLCOLLADAMixer : public CSLMixer {
public:
    using CSLMixer::CSLMixer;

    /// A mixer for the model, not yet connected to it, on the "QEL_Mixer" that its node has or on a new one.
    static std::unique_ptr<CSLCOLLADAMixer> CreateFor(CSLModel& model);
    /// The same for the clips of a loaded document: a new "QEL_Mixer" is written only once it has something to say.
    static std::unique_ptr<CSLCOLLADAMixer> CreateForLoadedClips(CSLModel& model);

    int Synchronize() override;
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;
    /// A clip from 1 to 100.
    CSLAction* AddAction() override;

private:
    static std::unique_ptr<CSLCOLLADAMixer> Create(CSLModel& model, TemplateWriter writerIfNew);
};

}  // namespace lanthorn
