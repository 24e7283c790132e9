// Small operations on COLLADA elements that readers and writers of every kind need.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

/// The text behind the "#" of a URL; empty when it has none.
TextView FragmentOf(TextView url);
/// The id that a URL names within its own document; empty when it leads anywhere else.
TextView LocalID(TextView url);

/// The id with which a channel's target starts: "box" of "box/move.X", "weights" of "weights(2)".
TextView TargetIDOf(const CCOLLADATemplate& channel);

/// The element and all below it, in document order.
std::vector<CCOLLADATemplate*> WithDescendants(CCOLLADATemplate& top);

/// The words of an "IDREF_array" or a "Name_array".
std::vector<TextView> SplitNames(TextView text);

/// The content without the white space around it; null unless there is an element and it holds a text.
TextView TrimmedText(const CCOLLADATemplate* element);
/// Makes the text the whole content. Does nothing without an element.
void SetElementText(CCOLLADATemplate* element, TextView text);
/// COLLADA has no empty names: an empty one takes the "name" attribute away.
void SetNameAttribute(CCOLLADATemplate& element, TextView name);

/// Gives a parameter without a name one from a constant table. Every parameter of that name shares its text.
void NameParameter(CdotQELParam& parameter, TextView name);
/// Appends parameters with names from a constant table, as `NameParameter` names them, in one allocation.
void AddNamedParameters(CdotQELParams& params, std::initializer_list<std::pair<const char*, TinyVariant>> values);
/// A new element with a name from a constant table, whose text it shares with every other element of that name.
std::unique_ptr<CCOLLADATemplate> NewNamedElement(TextView name);
/// The same for a template that is no element.
std::unique_ptr<CdotQELTemplate> NewNamedTemplate(TextView name);

/// The first "input" child with that semantic, or null.
CCOLLADATemplate* FindInput(const CCOLLADATemplate& parent, TextView semantic);

/// A new last child that is written as `<name ... />` while it has no children.
CCOLLADATemplate* AddEmptyElement(CCOLLADATemplate& parent, TextView name);
void RemoveChildren(CdotQELTemplate& parent, TextView name);
/// Lower ranks first; children of one rank keep their order.
void SortChildren(CdotQELTemplate& parent, const std::function<int(const CdotQELTemplate& child)>& rankOf);

/// Appends the "source" with the id "prefix-suffix": the values, which are an array of floats or a text of ids, and
/// an accessor whose one parameter has that type.
CCOLLADATemplate* WriteCOLLADASource(CCOLLADATemplate& parent, TextView idPrefix, TextView idSuffix, TinyVariant values,
                                     int accessorCount, int stride, TextView parameterType);

}  // namespace lanthorn
