// Content as JSON values, for scripts and tests that want to see all that was built.
#pragma once

#include "host/content/model_content.h"
#include "host/content/texture_content.h"
#include "host/tool/json_writer.h"

namespace host {

void WriteJson(JsonWriter& json, const NodeContent& node);
void WriteJson(JsonWriter& json, const ModelContent& model);
void WriteJson(JsonWriter& json, const BitmapContent& bitmap);

}  // namespace host
