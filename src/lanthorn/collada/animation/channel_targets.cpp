/*
 * Finds the scope, sid and member by which a channel can name a value that a curve drives. The
 * constructor indexes the live SID records by their stored value, then walks the document once to
 * find the element that holds each value. `Address` combines the two and may change the document,
 * giving the scope an id and the holder a sid where they are missing. Values that are added later
 * are not found, so the object has to be made after them.
 */
#include "lanthorn/collada/animation/channel_targets.h"

#include <algorithm>

#include "lanthorn/collada/animation/collada_fcurve.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/collada/model/node_parts.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {
namespace {

// The search starts with the element itself, and gives null if nothing up to the root has an id.
CCOLLADATemplate* NearestWithID(CdotQELTemplate* inner) {
    while (inner && AttributeOf(inner, "id").empty()) inner = inner->GetParent();
    return AsElement(inner);
}

/// The sid under which the holder of the record's value is written. An element that has none is given one.
ChannelTarget NameWithin(CCOLLADATemplate& scope, CdotQELTemplate& holder, TextView registered) {
    // "translate.X" splits into the sid "translate" and the member ".X". If the element's own sid
    // is the whole text, a dot in it is part of the sid and there is no member. The `min` turns a
    // missing dot into an empty member, where `substr` would throw.
    const std::size_t dot = registered == AttributeOf(&holder, "sid") ? TextView::npos : registered.rfind('.');
    const TextView member = registered.substr(std::min(dot, registered.size()));

    // Each value of a product is written as an element of its own, with its name as the sid.
    CCOLLADATemplate* element = AsElement(&holder);
    const bool isProduct =
        !element || !element->ParentElement() || element->GetWriteCallback() == WriteTemplateAsCOLLADA;
    if (isProduct) return {&scope, Join(registered), ""};
    if (element->Attribute("sid").empty()) {
        element->SetAttribute("sid",
                              FreeSID(*element->ParentElement(), member.empty() ? registered : element->TypeName()));
    }
    return {&scope, Join(element->Attribute("sid")), Join(member)};
}

}  // namespace

CSLAnimatableType* TargetOf(const CSLBaseFCurve& curve) {
    if (const auto* own = dynamic_cast<const CSLCOLLADAFCurve*>(&curve)) return own->GetTarget();
    const auto* stored = dynamic_cast<const CSLCOLLADAActionFCurve*>(&curve);
    return stored ? stored->GetTarget() : nullptr;
}

const CSLModel* ModelOf(const SidRecord& record) {
    const auto* model = dynamic_cast<const CSLModel*>(record.owner.Get());
    return model ? model : record.owner->ParentModel();
}

ChannelTargets::ChannelTargets(CSLCOLLADAScene& scene) : m_records(scene.SIDs()) {
    // Several records can share one value; the first live one is kept, as `try_emplace` does not
    // overwrite.
    for (const SidRecord& record : m_records.Records()) {
        if (record.IsAlive()) m_places.try_emplace(record.proxy->ParameterReference(), Place{&record});
    }
    for (CdotQELTemplate* child : scene.DocumentRoot()->GetChildren()) FindHolders(*child);
}

void ChannelTargets::FindHolders(CdotQELTemplate& top) {
    for (const CdotQELParam* value : top.Params()) {
        // A value that is met in no element keeps a null holder, and `Address` then returns
        // nothing for it.
        if (const auto place = m_places.find(value); place != m_places.end()) place->second.holder = &top;
    }
    for (CdotQELTemplate* child : top.GetChildren()) FindHolders(*child);
}

std::optional<ChannelTarget> ChannelTargets::Address(const CSLAnimatableType* member) const {
    const auto place = member ? m_places.find(member->ParameterReference()) : m_places.end();
    if (place == m_places.end() || !place->second.holder) return std::nullopt;
    CdotQELTemplate* holder = place->second.holder;
    // The instances of one light or camera share its values, and each has records of its own.
    const SidRecord* record = m_records.FindByProxy(member);
    if (!record) record = place->second.record;

    const CSLModel* model = ModelOf(*record);
    CCOLLADATemplate* scope = NodeOf(model) ? NodeOf(model) : NearestWithID(holder);
    if (!scope) return std::nullopt;
    // Only a model's node can lack an id here, since `NearestWithID` never returns an element
    // without one.
    if (scope->Attribute("id").empty()) scope->SetInstanceName(NodeID(*model));
    // Asks for the holder to be written even at an identity value, so that the channel's target
    // exists in the document.
    holder->SetWriteFlags(kWriteEvenIfIdentity);
    return NameWithin(*scope, *holder, record->target);
}

}  // namespace lanthorn
