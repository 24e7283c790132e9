// The f-curves of a COLLADA scene. Their own templates stand outside the document, whose channels carry the keys.
//
// A channel names a node by its id, and ids are settled only when all models have been synchronized. `Synchronize`
// therefore enters a curve in the scene's `ChannelTable`, which writes it at the end of the scene's `Synchronize`.
#pragma once

#include <optional>
#include <string>

#include "lanthorn/scene/animation/fcurve.h"

namespace lanthorn {

class CCOLLADATemplate;
struct Sampler;

class CSLCOLLADAFCurve : public CSLFCurve {
public:
    CSLCOLLADAFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, EFCurveType type,
                     EFCurveInterpolationType interpolation, CSLAnimatableType* target);

    /// A curve whose target has no SID record is not written.
    int Synchronize() override;

    /// Appends the keys that the channel has for one of its values, and widens the scene's span of time to hold them.
    /// 2, with nothing appended, when an element is missing or an array is too short.
    virtual int ReadChannel(const CCOLLADATemplate& channel, int component);
    /// The same for a channel whose sampler has been found.
    int ReadKeys(const Sampler& sampler, int component);
    /// Null once the member is gone.
    virtual CSLAnimatableType* GetTarget() const { return m_target.Get(); }

private:
    Link<CSLAnimatableType> m_target;
};

class CSLCOLLADAActionFCurve : public CSLActionFCurve {
public:
    /// `clip` is the "animation_clip" that is to instance the curve's "animation".
    CSLCOLLADAActionFCurve(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source,
                           EFCurveInterpolationType interpolation, CCOLLADATemplate* clip);

    int Synchronize() override;

    /// As that of `CSLCOLLADAFCurve`, but the scene's span of time stays.
    virtual int ReadChannel(const CCOLLADATemplate& channel, int component);
    /// Null until the curve has been loaded or written, and once the member is gone.
    virtual CSLAnimatableType* GetTarget() const { return m_target.Get(); }
    /// The target holds for as long as the path stays what it is now, even when its model is renamed.
    void SetTarget(CSLAnimatableType* target);
    /// Looks for the member that a path "model.kine.local.name" names, unless the present path has its target.
    void FindTarget();
    /// Whether the present path has named a member, even one that is gone by now.
    bool HasHadTarget() const { return m_targetPath == GetParameterQELPath(); }

    CCOLLADATemplate* ClipElement() const { return m_clip.Get(); }

private:
    Link<CCOLLADATemplate> m_clip;
    Link<CSLAnimatableType> m_target;
    std::optional<std::string> m_targetPath;
};

/// What stands between the model and the member in the path of an action's curve.
inline constexpr std::string_view kLocalTransformPath = ".kine.local.";

}  // namespace lanthorn
