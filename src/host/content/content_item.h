#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "host/content/dictionary.h"
#include "host/content/matrix.h"

namespace host {

using OpaqueValue = std::variant<bool, std::int8_t, std::int16_t, std::int32_t, float, Vector3, Vector4, std::string>;

/// Base of all content: a name, and values that the host passes on without looking at them.
/// The host's texts are bytes in no particular encoding.
struct ContentItem {
    ContentItem() = default;
    ContentItem(ContentItem&&) = default;
    ContentItem& operator=(ContentItem&&) = default;
    virtual ~ContentItem() = default;

    std::string Name;
    Dictionary<OpaqueValue> OpaqueData{"opaque value"};
};

}  // namespace host
