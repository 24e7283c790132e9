#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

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
    const CdotQELTemplate* Find(std::string_view typeName) const {
        if (m_places.empty()) return nullptr;
        const std::size_t last = m_places.size() - 1;
        for (std::size_t at = PlaceOf(typeName) & last;; at = (at + 1) & last) {
            const CdotQELTemplate* definition = m_places[at];
            if (!definition || std::string_view(definition->TypeName()) == typeName) return definition;
        }
    }

private:
    /// Every file looks up each of its templates here, and the scene some more, so the names are hashed inline, from
    /// their length and their first and last eight bytes.
    static std::size_t PlaceOf(std::string_view typeName);
    void IndexDefinitions();

    CdotQELTemplates m_definitions;
    /// Open addressing in a power of two of places, at most half of them taken, with the definitions in order so
    /// that the first of a name is found; null where a place is free.
    std::vector<const CdotQELTemplate*> m_places;
};

inline std::size_t TemplateSchema::PlaceOf(std::string_view typeName) {
    const std::size_t length = typeName.size();
    std::uint64_t head = length;
    std::uint64_t tail = 0;
    if (length >= sizeof head) {
        std::memcpy(&head, typeName.data(), sizeof head);
        std::memcpy(&tail, typeName.data() + length - sizeof tail, sizeof tail);
    } else {
        for (const char c : typeName) head = head << 8 | static_cast<unsigned char>(c);
    }
    const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15 ^ tail) * 0xC2B2AE3D27D4EB4F + length;
    return static_cast<std::size_t>(mixed ^ mixed >> 31);
}

}  // namespace lanthorn
