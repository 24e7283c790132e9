#include "lanthorn/collada/geometry/source_users.h"

#include <algorithm>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/elements.h"

namespace lanthorn {
namespace {

std::unordered_set<std::string> IDsNamedFromOutside(CCOLLADATemplate& document) {
    std::unordered_set<std::string> ids;
    for (CCOLLADATemplate* geometry : document.Descendants("geometry")) {
        const std::vector<CCOLLADATemplate*> elements = WithDescendants(*geometry);
        std::unordered_set<std::string_view> own;
        for (const CCOLLADATemplate* element : elements) own.insert(element->Attribute("id"));
        for (const CCOLLADATemplate* element : elements) {
            const TextView id = LocalID(element->Attribute("source"));
            if (!own.contains(id)) ids.emplace(id);
        }
    }
    for (const CCOLLADATemplate* channel : document.Descendants("channel")) ids.emplace(TargetIDOf(*channel));
    ids.erase("");
    return ids;
}

}  // namespace

void SourceUsers::Add(CSLTemplate& list) {
    m_lists.emplace(list.Template(), &list);
}

bool SourceUsers::IsShown(const CdotQELTemplate* source, const CSLTemplate* except) const {
    if (!source) return false;
    const auto [first, last] = m_lists.equal_range(source);
    // A destroyed element may have had the same address.
    return std::any_of(first, last, [&](const auto& entry) {
        const Link<CSLTemplate>& list = entry.second;
        return list && list.Get() != except && list->Template() == source;
    });
}

bool SourceUsers::IsNeededByOthers(const CSLTemplate& list) {
    CCOLLADATemplate* source = ElementOf(&list);
    if (!source || !m_scene.DocumentRoot()) return false;
    if (IsShown(source, &list)) return true;

    if (!m_idsNamedFromOutside) m_idsNamedFromOutside = IDsNamedFromOutside(*m_scene.DocumentRoot());
    return std::ranges::any_of(WithDescendants(*source), [&](const CCOLLADATemplate* part) {
        return m_idsNamedFromOutside->contains(Join(part->Attribute("id")));
    });
}

}  // namespace lanthorn
