#pragma once

#include <string>
#include <unordered_map>

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// Hands out ids that are derived from names, and so may be in use. It looks through the document once, when it is
/// first asked, and knows from then on only what it has handed out itself.
class UniqueIDs {
public:
    /// Gives the element the wanted id or, when that is taken, the same with "_1", "_2" and so on. Returns the id.
    std::string Assign(CdotQELTemplate& element, TextView wanted);
    /// Has the document looked through again.
    void Forget() { m_lastSuffixes.clear(); }

private:
    void Collect(const CdotQELTemplate& top);

    /// Every id in use, with the last number that was tried behind it.
    std::unordered_map<std::string, int> m_lastSuffixes;
};

}  // namespace lanthorn
