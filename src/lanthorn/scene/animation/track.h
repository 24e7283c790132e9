// Tracks lay actions out on the time line, as clips. The removing operations give 16 when there is no such element.
#pragma once

#include "lanthorn/scene/animation/time_control.h"

namespace lanthorn {

// The declaration is enough for the pointers and the `Link` below. The source file includes
// action.h, where it asks the action for its name.
class CSLAction;

/// One use of an action on a track.
class CSLActionClip : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kActionClip; }
    int Synchronize() override;

    float GetStartTime() const { return m_startTime; }
    void SetStartTime(float time) { m_startTime = time; }
    float GetDuration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }
    bool GetActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    float GetWeight() const { return m_weight; }
    void SetWeight(float weight) { m_weight = weight; }
    bool GetFillAction() const { return m_fillAction; }
    void SetFillAction(bool fill) { m_fillAction = fill; }
    int GetFillPriority() const { return m_fillPriority; }
    void SetFillPriority(int priority) { m_fillPriority = priority; }

    /// The action's name. `Synchronize` takes it from the connected action, and keeps it when there is none.
    TextView GetActionSource() const { return StoredText(kActionSource); }
    // Changes the stored text and leaves the link alone, so with an action connected the next
    // `Synchronize` overwrites this name.
    void SetActionSource(TextView name) { StoreText(kActionSource, name); }
    /// Null when the file names an action that the mixer lacks, and once the action is gone.
    CSLAction* GetAction() const { return m_action.Get(); }
    // Does not take ownership, and returns its argument. Null breaks the link, after which the
    // last stored name stays.
    CSLAction* ConnectAction(CSLAction* action);

    PointerRange<CSLTimeControl> GetTimeControlList() const { return m_timeControls.Items(); }
    int GetTimeControlCount() const { return m_timeControls.Count(); }
    CSLTimeControl* ConnectTimeControl(std::unique_ptr<CSLTimeControl>&& control) {
        return m_timeControls.Connect(std::move(control));
    }
    CSLTimeControl* AddTimeControl() { return m_timeControls.Add(*this, "QEL_TimeControl"); }
    int RemoveTimeControl(int index) { return m_timeControls.Remove(index); }
    int RemoveTimeControl(const CSLTimeControl* control) { return m_timeControls.Remove(control); }
    int ClearTimeControls() { return m_timeControls.Clear(); }

protected:
    // Lists the six values that can be reached by path. The action's name is not one of them.
    ParameterTable OwnParameters() override;

private:
    // Positions in the template: `kActionSource` is 2 and `kActive` 3. The action's name has no
    // proxy below, as `StoredText` and `StoreText` reach it by its index, but it still has to keep
    // its place here.
    enum Parameter { kStartTime, kDuration, kActionSource, kActive, kWeight, kFillAction, kFillPriority };

    CSLFloatProxy m_startTime{Template(), kStartTime};
    CSLFloatProxy m_duration{Template(), kDuration};
    CSLBoolProxy m_active{Template(), kActive};
    CSLFloatProxy m_weight{Template(), kWeight};
    CSLBoolProxy m_fillAction{Template(), kFillAction};
    CSLIntProxy m_fillPriority{Template(), kFillPriority};
    // Not owned, and null once the action is gone, which is why `Synchronize` tests it before
    // asking for a name.
    Link<CSLAction> m_action;
    OwnedList<CSLTimeControl> m_timeControls;
};

// Owns a row of clips and three switches. Because a container is itself a clip, a track can hold
// clips that hold tracks again.
class CSLTrack : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kTrack; }
    int Synchronize() override;

    bool GetRipple() const { return m_ripple; }
    void SetRipple(bool ripple) { m_ripple = ripple; }
    bool GetMute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool GetSolo() const { return m_solo; }
    void SetSolo(bool solo) { m_solo = solo; }

    /// Containers are among them.
    PointerRange<CSLActionClip> GetActionClipList() const { return m_clips.Items(); }
    int GetActionClipCount() const { return m_clips.Count(); }
    // The way in for a `CSLActionClipContainer`, since `AddActionClip` makes plain clips.
    CSLActionClip* ConnectActionClip(std::unique_ptr<CSLActionClip>&& clip) { return m_clips.Connect(std::move(clip)); }
    CSLActionClip* AddActionClip() { return m_clips.Add(*this, "QEL_ActionClip"); }
    int RemoveActionClip(int index) { return m_clips.Remove(index); }
    int RemoveActionClip(const CSLActionClip* clip) { return m_clips.Remove(clip); }

private:
    // Positions in the track's template, from 0 to 2; the proxies below depend on this order.
    enum Parameter { kRipple, kMute, kSolo };

    CSLBoolProxy m_ripple{Template(), kRipple};
    CSLBoolProxy m_mute{Template(), kMute};
    CSLBoolProxy m_solo{Template(), kSolo};
    OwnedList<CSLActionClip> m_clips;
};

/// A clip that holds tracks of its own; from version 6.0 on.
class CSLActionClipContainer : public CSLActionClip {
public:
    using CSLActionClip::CSLActionClip;

    // Differs from the type of a plain clip, so a test for `kActionClip` alone passes over
    // containers.
    ETemplateType Type() const override { return ETemplateType::kActionClipContainer; }
    int Synchronize() override;

    PointerRange<CSLTrack> GetTrackList() const { return m_tracks.Items(); }
    int GetTrackCount() const { return m_tracks.Count(); }
    CSLTrack* ConnectTrack(std::unique_ptr<CSLTrack>&& track) { return m_tracks.Connect(std::move(track)); }
    // The new track is a child of this container, not of the mixer.
    CSLTrack* AddTrack() { return m_tracks.Add(*this, "QEL_Track"); }
    int RemoveTrack(int index) { return m_tracks.Remove(index); }
    int RemoveTrack(const CSLTrack* track) { return m_tracks.Remove(track); }
    int ClearTracks() { return m_tracks.Clear(); }

private:
    // Apart from the mixer's own list: `CSLMixer::GetTrackList` does not show these tracks. Their
    // clips may be containers in turn, so code that has to visit every clip must descend
    // recursively.
    OwnedList<CSLTrack> m_tracks;
};

}  // namespace lanthorn
