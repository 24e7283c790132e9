#pragma once

#include "host/content/component.h"
#include "host/content/model_content.h"

namespace host {

/// The host's standard processor: a bone for every node, and for every batch of a mesh a part in which equal
/// corners share a vertex. It reports bones whose absolute transform has no inverse, as they cannot skin anything.
class ModelProcessor : public ContentProcessor<NodeContent, ModelContent> {
public:
    ModelContent Process(NodeContent& input, BuildContext& context) override;
};

}  // namespace host
