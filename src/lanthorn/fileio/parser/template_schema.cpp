#include "lanthorn/fileio/parser/template_schema.h"

#include <bit>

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
        if (!HasGenericLayout(*definition)) continue;
        definition->SetWriteCallback(WriteTemplateAsCOLLADA);
        definition->SetWriteEndCallback(WriteTemplateAsCOLLADAEnd);
    }
}

void TemplateSchema::Clear() {
    m_places.clear();
    m_definitions.Clear();
}

void TemplateSchema::IndexDefinitions() {
    const auto count = static_cast<std::size_t>(m_definitions.GetCount());
    m_places.assign(std::bit_ceil(2 * count), nullptr);
    const std::size_t last = m_places.size() - 1;
    for (const CdotQELTemplate* definition : m_definitions) {
        const std::string_view name = definition->TypeName();
        std::size_t at = PlaceOf(name) & last;
        while (m_places[at] && std::string_view(m_places[at]->TypeName()) != name) at = (at + 1) & last;
        if (!m_places[at]) m_places[at] = definition;
    }
}

}  // namespace lanthorn
