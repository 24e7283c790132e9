// The sequences of strict UTF-8, for the readers of documents that take no other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lanthorn {

/// What a lead byte starts: no sequence, with a length of 0, unless it is one of strict UTF-8. The range of the
/// second byte is what keeps out overlong forms, surrogates and characters beyond U+10FFFF; every later byte only has
/// to continue.
struct UTF8Sequence {
    std::size_t length = 0;
    std::uint8_t secondLeast = 0;
    std::uint8_t secondMost = 0;
};

constexpr UTF8Sequence UTF8SequenceOf(std::uint8_t lead) {
    if (lead < 0xC2) return {};
    if (lead < 0xE0) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead < 0xF0) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead < 0xF4) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

/// The bytes are those of the whole sequence. Null where they do not continue it as they must.
inline std::optional<char32_t> DecodeUTF8(UTF8Sequence sequence, std::span<const std::uint8_t> bytes) {
    if (bytes[1] < sequence.secondLeast || bytes[1] > sequence.secondMost) return std::nullopt;
    char32_t character = bytes[0] & (0x7F >> sequence.length);
    for (const std::uint8_t next : bytes.subspan(1)) {
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (next & 0x3F);
    }
    return character;
}

}  // namespace lanthorn
