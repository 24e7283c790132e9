// The lengths in binary data: 32 bits, signed, least significant byte first on every machine.
#pragma once

#include <array>
#include <cstdint>

namespace lanthorn {

using LengthField = std::array<unsigned char, 4>;

constexpr LengthField EncodeLength(std::int32_t length) {
    const auto byte = [length](int index) { return static_cast<unsigned char>(length >> 8 * index); };
    return {byte(0), byte(1), byte(2), byte(3)};
}

constexpr std::int32_t DecodeLength(const LengthField& field) {
    return field[0] | field[1] << 8 | field[2] << 16 | field[3] << 24;
}

}  // namespace lanthorn
