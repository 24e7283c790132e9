// What the command line prints for a reader. Long lists are cut short.
#pragma once

#include <string>

#include "host/content/component.h"
#include "host/content/model_content.h"
#include "host/content/texture_content.h"

namespace host {

std::string Summarize(const NodeContent& scene, const ModelContent& model);
std::string Summarize(const BitmapContent& bitmap);
std::string Summarize(const ComponentDeclarations& components);

/// The text with a question mark for each control character, which could otherwise command the terminal.
std::string Printable(std::string text);

}  // namespace host
