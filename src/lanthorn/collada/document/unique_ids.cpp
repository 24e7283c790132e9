/*
 * Gives an element the wanted id or the next free numbered one, using a map filled by a walk from
 * the document's root.
 */
#include "lanthorn/collada/document/unique_ids.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

std::string UniqueIDs::Assign(CdotQELTemplate& element, TextView wanted) {
    if (m_lastSuffixes.empty()) {
        const CdotQELTemplate* root = &element;
        while (root->GetParent()) root = root->GetParent();
        Collect(*root);
    }
    // With "lamp" and "lamp_1" taken, the number kept under "lamp" rises to 2 and gives "lamp_2".
    std::string id(wanted);
    while (!m_lastSuffixes.try_emplace(id).second) id = Join(wanted, "_", FormatInt(++m_lastSuffixes[Join(wanted)]));
    element.SetInstanceName(id);
    return id;
}

void UniqueIDs::Collect(const CdotQELTemplate& top) {
    // Each element makes an entry or finds one, so the map is not empty after the walk and Assign
    // does not repeat it.
    m_lastSuffixes.try_emplace(Join(AttributeOf(&top, "id")));
    for (const CdotQELTemplate* child : top.GetChildren()) Collect(*child);
}

}  // namespace lanthorn
