// For tests that compare a written scene with the values that they expect in it.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include "scene/test_scene.h"

namespace lanthorn::test {

/// The written text on one line, without commas and with whole numbers bare: `DY_Angle { 1 }`. Also expects the
/// scene to come out the same when it is written again, and after a trip through either encoding.
inline std::string WrittenValues(TestScene& scene) {
    std::string text = scene.Written();
    EXPECT_EQ(TestScene(text).Written(), text) << "after reading the text";
    EXPECT_EQ(TestScene(scene.Written(EFileFormat::kBinary)).Written(), text) << "after reading the binary";
    EXPECT_EQ(scene.Written(), text) << "when written again";

    constexpr std::string_view kNoFraction = ".000000";
    for (std::size_t at = 0; (at = text.find(kNoFraction, at)) != text.npos;) text.erase(at, kNoFraction.size());
    std::ranges::replace(text, ',', ' ');
    return Squeezed(text);
}

}  // namespace lanthorn::test
