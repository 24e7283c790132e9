#pragma once

#include <string_view>

#include "lanthorn/base/name_table.h"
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
    const CdotQELTemplate* Find(std::string_view typeName) const { return m_names.Find(typeName); }

private:
    void IndexDefinitions();

    CdotQELTemplates m_definitions;
    /// Every file looks up each of its templates here, and the scene some more.
    NameTable<const CdotQELTemplate> m_names;
};

}  // namespace lanthorn
