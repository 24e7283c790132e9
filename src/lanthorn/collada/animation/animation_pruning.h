#pragma once

#include <unordered_set>

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

using ElementSet = std::unordered_set<const CdotQELTemplate*>;

std::vector<CCOLLADATemplate*> ChannelsOf(const CCOLLADATemplate& document);

/// Deletes the channels, then the samplers and sources around them that nothing refers to any more, then the animations
/// that this leaves empty, with their instances in clips. The animations in `kept` stay even so.
void RemoveChannels(CCOLLADATemplate& document, const ElementSet& channels, const ElementSet& kept);

/// The ids of the animations that the document's clips instance.
std::unordered_set<std::string> InstancedAnimations(const CCOLLADATemplate& document);

}  // namespace lanthorn
