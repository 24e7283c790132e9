// What the elements of skins and morphs have in common.
#pragma once

#include <span>
#include <string>

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

class DocumentIndex;

/// The "source" that the parent's input of that semantic names; null when anything on the way is missing.
CCOLLADATemplate* SourceOfInput(DocumentIndex& index, const CCOLLADATemplate* parent, TextView semantic);
/// The "float_array" of a source; null for null.
CCOLLADATemplate* FloatArrayOf(const CCOLLADATemplate* source);
/// The "IDREF_array" of a source, or else its "Name_array"; null for null.
CCOLLADATemplate* NameArrayOf(const CCOLLADATemplate* source);
/// In place; empty for null.
std::span<const float> FloatsOf(const CCOLLADATemplate* array);
/// With one blank between each two.
std::string JoinNames(std::span<const std::string> names);

/// Whether the targets of the morph hold offsets from its base, rather than whole positions. False for null.
bool StoresOffsets(const CCOLLADATemplate* morph);

/// A negative offset is left out.
void AddSourceInput(CCOLLADATemplate& parent, TextView semantic, const CCOLLADATemplate& source, int offset = -1);
/// Empties an element that is about to be written anew.
void KeepOnlyExtras(CCOLLADATemplate& element);

}  // namespace lanthorn
