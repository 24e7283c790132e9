#pragma once

#include <cstdint>

#include "lanthorn/base/four_components.h"

namespace lanthorn {

/// A colour of four bytes. Results are truncated toward zero and wrap around.
struct CDYBCColor4ub : FourComponents<CDYBCColor4ub, std::uint8_t> {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr CDYBCColor4ub() = default;
    constexpr CDYBCColor4ub(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}

    bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
    bool IsBlackAndTransparent() const { return IsBlack() && a == 0; }

    /// Scales all four components so that red, green and blue have the length 255. Black becomes opaque red.
    void Normalize();

private:
    friend FourComponents;

    static constexpr std::uint8_t CDYBCColor4ub::*kComponents[] = {&CDYBCColor4ub::r, &CDYBCColor4ub::g,
                                                                   &CDYBCColor4ub::b, &CDYBCColor4ub::a};
    static std::uint8_t ToComponent(float value);
};

}  // namespace lanthorn
