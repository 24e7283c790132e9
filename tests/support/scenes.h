// What the tests of both flavours of the scene share.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn::test {

// These end the test with an exception, where going on would crash it.

inline void RequireOk(int status, const std::string& what) {
    if (status != kOk) throw std::runtime_error(what + " gave " + std::to_string(status));
}

inline CSLModel& RequiredModel(const CSLScene& scene, TextView name) {
    CSLModel* model = scene.FindModel(name);
    if (!model) throw std::runtime_error(Join("no model ", name));
    return *model;
}

inline CSLPrimitive& RequiredPrimitive(const CSLModel& model) {
    if (!model.Primitive()) throw std::runtime_error(Join("no primitive on ", model.GetName()));
    return *model.Primitive();
}

/// The text with every run of white space as one blank, for comparing with a line in a test.
inline std::string Squeezed(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string squeezed;
    for (std::string word; words >> word;) squeezed += Join(squeezed.empty() ? "" : " ", word);
    return squeezed;
}

}  // namespace lanthorn::test
