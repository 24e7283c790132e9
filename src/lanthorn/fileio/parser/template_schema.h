#pragma once

#include <string_view>
#include <unordered_map>

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

/// The template definitions that a parser knows, found by type name in constant time.
class TemplateSchema {
public:
    /// Appends the definitions of a dotQEL version.
    void Load(int major, int minor);
    /// Appends those of 6.0, and has all that carry the generic writer written as XML.
    void LoadForCOLLADA();
    void Clear();

    const CdotQELTemplates& Definitions() const { return m_definitions; }
    /// The first of that name, or null.
    const CdotQELTemplate* Find(std::string_view typeName) const;

private:
    CdotQELTemplates m_definitions;
    /// The keys view the definitions' own names.
    std::unordered_map<std::string_view, const CdotQELTemplate*> m_byName;
};

}  // namespace lanthorn
