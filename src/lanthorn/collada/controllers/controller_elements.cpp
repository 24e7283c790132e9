/*
 * Looks up and writes the sources, inputs and name lists of skins and morphs, with lookups that
 * turn a null element into a null or empty result, so that calls can be nested.
 */
#include "lanthorn/collada/controllers/controller_elements.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/elements.h"
#include "lanthorn/collada/reader/document_load.h"

namespace lanthorn {

CCOLLADATemplate* SourceOfInput(DocumentIndex& index, const CCOLLADATemplate* parent, TextView semantic) {
    return parent ? index.ResolveSource(FindInput(*parent, semantic)) : nullptr;
}

CCOLLADATemplate* FloatArrayOf(const CCOLLADATemplate* source) {
    return source ? source->Child("float_array") : nullptr;
}

CCOLLADATemplate* NameArrayOf(const CCOLLADATemplate* source) {
    if (!source) return nullptr;
    CCOLLADATemplate* ids = source->Child("IDREF_array");
    return ids ? ids : source->Child("Name_array");
}

std::span<const float> FloatsOf(const CCOLLADATemplate* array) {
    return array ? array->Value().Elements<float>() : std::span<const float>();
}

std::string JoinNames(std::span<const std::string> names) {
    std::string text;
    // The blank depends on the text so far: "a" and "b" give "a b", and no names give an empty
    // text.
    for (const std::string& name : names) text.append(text.empty() ? "" : " ").append(name);
    return text;
}

bool StoresOffsets(const CCOLLADATemplate* morph) {
    // A morph with any other method, or with none, counts as holding whole positions.
    return AttributeOf(morph, "method") == "RELATIVE";
}

void AddSourceInput(CCOLLADATemplate& parent, TextView semantic, const CCOLLADATemplate& source, int offset) {
    CCOLLADATemplate* input = parent.AddChild("input");
    input->AddAttribute("semantic", semantic);
    if (offset >= 0) input->AddAttribute("offset", FormatInt(offset));
    // The id is copied as it stands, so the source needs its final one before this call.
    input->AddAttribute("source", Join("#", source.Attribute("id")));
}

void KeepOnlyExtras(CCOLLADATemplate& element) {
    element.GetChildren().DeleteIf([](const CdotQELTemplate& child) { return !child.IsNamed("extra"); });
}

}  // namespace lanthorn
