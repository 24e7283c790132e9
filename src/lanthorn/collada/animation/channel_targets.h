// How channels address the members that curves drive.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "lanthorn/collada/document/collada_scene.h"

namespace lanthorn {

class CSLBaseFCurve;

/// The member that a curve of a COLLADA scene drives, or null.
CSLAnimatableType* TargetOf(const CSLBaseFCurve& curve);
/// The record's owner or, unless that is a model, the owner's model.
const CSLModel* ModelOf(const SidRecord& record);

/// A target "node/translate.X" is the id of the scope, "/", the sid and the member.
struct ChannelTarget {
    CCOLLADATemplate* scope;
    std::string sid;
    /// With its ".", or empty.
    std::string member;
};

/// Addresses the members that had a SID record when it was made.
class ChannelTargets {
public:
    explicit ChannelTargets(CSLCOLLADAScene& scene);

    /// Also sees to it that the element which holds the value is written, and has the sid. Nothing for a member without
    /// a record, or without a place in the document.
    std::optional<ChannelTarget> Address(const CSLAnimatableType* member) const;

private:
    struct Place {
        const SidRecord* record;
        CdotQELTemplate* holder = nullptr;
    };

    void FindHolders(CdotQELTemplate& top);

    const SidTable& m_records;
    /// By value, since a transform shows the values of a converted stack through proxies of its own.
    std::unordered_map<const CdotQELParam*, Place> m_places;
};

}  // namespace lanthorn
