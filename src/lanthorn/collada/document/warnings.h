// Warnings about what a document holds that the scene does not model, or that is damaged but can still be read.
#pragma once

#include <string>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

class CSLScene;

/// Hands the text to the scene's message handler as a warning.
void Warn(CSLScene& scene, TextView text);

/// The name between double quotes, cut short where a document gives a very long one.
std::string Quoted(TextView name);

}  // namespace lanthorn
