#include "lanthorn/fileio/parser/template_schema.h"

#include "lanthorn/fileio/schema/schema.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {

void TemplateSchema::Load(int major, int minor) {
    CreateSchemaTemplates(m_definitions, major, minor);
    for (const CdotQELTemplate* definition : m_definitions) m_byName.emplace(definition->TypeName(), definition);
}

void TemplateSchema::LoadForCOLLADA() {
    Load(6, 0);
    for (CdotQELTemplate* definition : m_definitions) {
        if (!HasGenericLayout(*definition)) continue;
        definition->SetWriteCallback(WriteTemplateAsCOLLADA);
        definition->SetWriteEndCallback(WriteTemplateAsCOLLADAEnd);
    }
}

void TemplateSchema::Clear() {
    m_byName.clear();
    m_definitions.Clear();
}

const CdotQELTemplate* TemplateSchema::Find(std::string_view typeName) const {
    const auto found = m_byName.find(typeName);
    return found == m_byName.end() ? nullptr : found->second;
}

}  // namespace lanthorn
