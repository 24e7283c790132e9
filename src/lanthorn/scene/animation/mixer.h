/*
 * Keeps six switches and two owned lists for a model's mixer. The switches are proxies on numbered
 * parameters of the mixer's template, while actions and tracks are child objects in lists of their
 * own. Children come in ready-made through the connecting methods, which take a `unique_ptr`, or
 * are created under this mixer by the adding ones.
 */
#pragma once

#include "lanthorn/scene/animation/action.h"
#include "lanthorn/scene/animation/track.h"

namespace lanthorn {

/// The stored animation of a model: its actions, and the tracks that sequence them. The removing operations give 16
/// when there is no such element.
class CSLMixer : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kMixer; }
    /// A failure of an action or a track is not reported.
    int Synchronize() override;

    bool GetAutoTransition() const { return m_autoTransition; }
    void SetAutoTransition(bool on) { m_autoTransition = on; }
    bool GetActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    bool GetNormalize() const { return m_normalize; }
    void SetNormalize(bool on) { m_normalize = on; }
    bool GetQuaternionMixing() const { return m_quaternionMixing; }
    void SetQuaternionMixing(bool on) { m_quaternionMixing = on; }
    bool GetRemoveSpins() const { return m_removeSpins; }
    void SetRemoveSpins(bool on) { m_removeSpins = on; }
    bool GetMaintainContinuity() const { return m_maintainContinuity; }
    void SetMaintainContinuity(bool on) { m_maintainContinuity = on; }

    PointerRange<CSLAction> GetActionList() const { return m_actions.Items(); }
    int GetActionCount() const { return m_actions.Count(); }
    /// An action without a name is never found.
    CSLAction* FindAction(TextView name) const { return name.empty() ? nullptr : m_actions.Find(name); }
    CSLAction* ConnectAction(std::unique_ptr<CSLAction>&& action) { return m_actions.Connect(std::move(action)); }
    // Virtual, unlike `AddTrack`, so a derived mixer can make its actions in another way.
    virtual CSLAction* AddAction() { return m_actions.Add(*this, "QEL_Action"); }
    int RemoveActionAt(int index) { return m_actions.Remove(index); }
    int RemoveAction(const CSLAction* action) { return m_actions.Remove(action); }
    int ClearActions() { return m_actions.Clear(); }

    PointerRange<CSLTrack> GetTrackList() const { return m_tracks.Items(); }
    int GetTrackCount() const { return m_tracks.Count(); }
    CSLTrack* ConnectTrack(std::unique_ptr<CSLTrack>&& track) { return m_tracks.Connect(std::move(track)); }
    CSLTrack* AddTrack() { return m_tracks.Add(*this, "QEL_Track"); }
    int RemoveTrackAt(int index) { return m_tracks.Remove(index); }
    int RemoveTrack(const CSLTrack* track) { return m_tracks.Remove(track); }
    int ClearTracks() { return m_tracks.Clear(); }

private:
    // Indices of the parameters in the template, counted from 0, so `kNormalize` is 2. Inserting
    // or reordering an enumerator would tie the proxies below to other parameters.
    enum Parameter { kAutoTransition, kActive, kNormalize, kQuaternionMixing, kRemoveSpins, kMaintainContinuity };

    // The base class is constructed before these members, so `Template()` can be called in their
    // initializers.
    CSLBoolProxy m_autoTransition{Template(), kAutoTransition};
    CSLBoolProxy m_active{Template(), kActive};
    CSLBoolProxy m_normalize{Template(), kNormalize};
    CSLBoolProxy m_quaternionMixing{Template(), kQuaternionMixing};
    CSLBoolProxy m_removeSpins{Template(), kRemoveSpins};
    CSLBoolProxy m_maintainContinuity{Template(), kMaintainContinuity};
    // Clips refer to these actions through a `Link` and do not own them, so removing an action
    // here leaves `CSLActionClip::GetAction` null.
    OwnedList<CSLAction> m_actions;
    OwnedList<CSLTrack> m_tracks;
};

}  // namespace lanthorn
