// The scene's changes to the template tree.
#include <unordered_map>

#include "lanthorn/scene/core/scene.h"

namespace lanthorn {
namespace {

using DetachedTemplates = std::unordered_map<const CdotQELTemplate*, std::unique_ptr<CdotQELTemplate>>;

/// Takes the templates out of their lists, passing over each list once.
DetachedTemplates DetachAll(std::span<CdotQELTemplate* const> members, CdotQELTemplates& roots) {
    // The result owns each template under its own address; one that was not in its list keeps a
    // null pointer. `members` must not hold null. The lists are all found before anything is
    // detached, so a template and one inside it can both be taken.
    DetachedTemplates detached;
    std::unordered_map<CdotQELTemplates*, std::vector<const CdotQELTemplate*>> membersByList;
    for (CdotQELTemplate* member : members) {
        // The empty slot marks the template as leaving, and a second mention of it is skipped.
        if (!detached.try_emplace(member).second) continue;
        membersByList[member->GetParent() ? &member->GetParent()->GetChildren() : &roots].push_back(member);
    }

    for (const auto& [list, leaving] : membersByList) {
        if (leaving.size() == 1) {
            detached[leaving.front()] = list->Remove(leaving.front());
            continue;
        }
        // Empties the list and adds back those that stay, in their old order: from A, B, C, D with
        // B and D leaving, A and C return.
        for (std::unique_ptr<CdotQELTemplate>& member : list->RemoveAll()) {
            if (const auto slot = detached.find(member.get()); slot != detached.end()) {
                slot->second = std::move(member);
            } else {
                list->Add(std::move(member));
            }
        }
    }
    return detached;
}

// A template counts as within itself. A null `inner`, which stands for the top level, is within
// nothing.
bool IsWithin(const CdotQELTemplate* inner, const CdotQELTemplate* outer) {
    while (inner && inner != outer) inner = inner->GetParent();
    return inner != nullptr;
}

}  // namespace

CdotQELTemplates* CSLScene::ChildrenOf(CdotQELTemplate* host) const {
    if (host) return &host->GetChildren();
    return m_parser ? &m_parser->Roots() : nullptr;
}

CdotQELTemplate* CSLScene::AddTemplate(TextView typeName, CdotQELTemplate* host) {
    const CdotQELTemplate* definition = m_parser ? m_parser->FindDefinition(typeName) : nullptr;
    if (!definition) return nullptr;
    auto fresh = CdotQELTemplate::Create();
    fresh->InitFromDefinition(*definition);
    // A definition was found, so there is a parser and the list cannot be null.
    return ChildrenOf(host)->Add(std::move(fresh));
}

std::unique_ptr<CdotQELTemplate> CSLScene::DetachTemplate(CdotQELTemplate* member) {
    CdotQELTemplates* list = member ? ChildrenOf(member->GetParent()) : nullptr;
    return list ? list->Remove(member) : nullptr;
}

int CSLScene::RemoveTemplate(CdotQELTemplate* member) {
    // The detached template is a temporary here, and the end of the statement destroys it.
    return DetachTemplate(member) ? kOk : kNotFound;
}

void CSLScene::RemoveTemplates(std::span<CdotQELTemplate* const> members) {
    // Dropping the returned map is what destroys the templates.
    if (m_parser) DetachAll(members, m_parser->Roots());
}

int CSLScene::MoveTemplate(CdotQELTemplate* member, CdotQELTemplate* host) {
    if (!member || !m_parser) return kNotFound;
    // Refuses to put a template inside itself or its own descendants, which would cut both off
    // from the tree.
    if (IsWithin(host, member)) return kBadArgument;
    if (m_waitingMoves) {
        m_waitingMoves->push_back({Link(member), Link(host)});
        return kOk;
    }

    std::unique_ptr<CdotQELTemplate> moving = DetachTemplate(member);
    if (!moving) return kNotFound;
    ChildrenOf(host)->Add(std::move(moving));
    return kOk;
}

// All members are detached before the first is added, so each list is passed over once. They are
// then added in the order of the requests.
void CSLScene::ApplyMoves(std::span<const TemplateMove> moves) {
    std::vector<CdotQELTemplate*> members;
    for (const TemplateMove& move : moves) {
        if (move.member) members.push_back(move.member.Get());
    }
    DetachedTemplates detached = DetachAll(members, m_parser->Roots());
    for (const TemplateMove& move : moves) {
        std::unique_ptr<CdotQELTemplate>& moving = detached[move.member.Get()];
        // Null for a template that an earlier request has already placed, so the first of two
        // moves counts.
        if (!moving) continue;
        // An earlier move may have put the host inside the template.
        CdotQELTemplate* host = IsWithin(move.host.Get(), moving.get()) ? nullptr : move.host.Get();
        // If A was to go under B and B under A, A goes into B first; B then finds its host inside
        // itself and lands at the top level.
        ChildrenOf(host)->Add(std::move(moving));
    }
}

}  // namespace lanthorn
