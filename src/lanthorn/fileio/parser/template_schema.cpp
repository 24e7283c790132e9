/*
 * Fills the list of template definitions and the name index that points into it; each load appends
 * definitions first and indexes them afterwards.
 */
#include "lanthorn/fileio/parser/template_schema.h"

#include "lanthorn/fileio/schema/schema.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {

void TemplateSchema::Load(int major, int minor) {
    CreateSchemaTemplates(m_definitions, major, minor);
    IndexDefinitions();
}

void TemplateSchema::LoadForCOLLADA() {
    Load(6, 0);
    for (CdotQELTemplate* definition : m_definitions) {
        // Definitions without the generic layout keep the writers they came with.
        if (!HasGenericLayout(*definition)) continue;
        definition->SetWriteCallback(WriteTemplateAsCOLLADA);
        definition->SetWriteEndCallback(WriteTemplateAsCOLLADAEnd);
    }
}

void TemplateSchema::Clear() {
    // The names go first, as they point at the definitions.
    m_names.Clear();
    m_definitions.Clear();
}

void TemplateSchema::IndexDefinitions() {
    m_names.Reserve(static_cast<std::size_t>(m_definitions.GetCount()));
    for (const CdotQELTemplate* definition : m_definitions) m_names.Add(definition->TypeName(), definition);
}

}  // namespace lanthorn
