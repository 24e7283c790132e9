#include "lanthorn/fileio/xml/utf8_widener.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "lanthorn/fileio/xml/utf8_sequence.h"

namespace lanthorn {
namespace {

/// As much as the XML library asks for at a time.
constexpr std::size_t kBufferLength = 32768;
/// A fixed length lets the compiler widen many bytes at a time.
constexpr std::size_t kRun = 64;

/// False, with nothing written, when a byte of the run is no ASCII.
bool WidenIfASCII(const std::uint8_t* bytes, unsigned char* units) {
    std::array<char16_t, kRun> run;
    std::uint8_t allBits = 0;
    for (std::size_t i = 0; i < kRun; ++i) {
        allBits |= bytes[i];
        run[i] = bytes[i];
    }
    if (allBits >= 0x80) return false;
    std::memcpy(units, run.data(), sizeof(run));
    return true;
}

void Put(unsigned char*& units, char16_t unit) {
    std::memcpy(units, &unit, sizeof(unit));
    units += sizeof(unit);
}

void PutCharacter(unsigned char*& units, char32_t character) {
    if (character < 0x10000) {
        Put(units, static_cast<char16_t>(character));
    } else {
        Put(units, static_cast<char16_t>(0xD800 | (character - 0x10000) >> 10));
        Put(units, static_cast<char16_t>(0xDC00 | (character & 0x3FF)));
    }
}

struct Widened {
    std::size_t bytesRead = 0;
    std::size_t unitsWritten = 0;
};

/// Needs room for a unit for each byte. A sequence that the end of the bytes cuts is left unread; null at one that
/// is no strict UTF-8.
std::optional<Widened> Widen(std::span<const std::uint8_t> bytes, unsigned char* units) {
    unsigned char* const first = units;
    std::size_t at = 0;
    const auto widened = [&] { return Widened{at, static_cast<std::size_t>(units - first) / sizeof(char16_t)}; };
    while (at < bytes.size()) {
        if (bytes.size() - at >= kRun && WidenIfASCII(&bytes[at], units)) {
            at += kRun;
            units += kRun * sizeof(char16_t);
            continue;
        }
        // Byte by byte to the end of the run, where a sequence may end a little further on.
        for (const std::size_t end = std::min(at + kRun, bytes.size()); at < end;) {
            const std::uint8_t lead = bytes[at];
            if (lead < 0x80) {
                Put(units, lead);
                ++at;
                continue;
            }
            const UTF8Sequence sequence = UTF8SequenceOf(lead);
            if (sequence.length == 0) return std::nullopt;
            if (bytes.size() - at < sequence.length) return widened();
            const std::optional<char32_t> character = DecodeUTF8(sequence, bytes.subspan(at, sequence.length));
            if (!character) return std::nullopt;
            PutCharacter(units, *character);
            at += sequence.length;
        }
    }
    return widened();
}

}  // namespace

UTF8Widener::UTF8Widener(DYFileInterface& file)
    : m_file(file), m_bytes(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferLength)) {}

std::optional<std::size_t> UTF8Widener::Read(unsigned char* units, std::size_t room) {
    // Each byte makes one unit at most.
    room = std::min(room, kBufferLength);
    if (room < kLongestSequence) return std::nullopt;
    for (;;) {
        const std::size_t read = m_file.read(m_bytes.get() + m_cutLength, 1, room - m_cutLength);
        const std::size_t held = m_cutLength + read;
        const std::optional<Widened> widened = Widen({m_bytes.get(), held}, units);
        if (!widened || (read == 0 && widened->bytesRead < held)) return std::nullopt;
        m_cutLength = held - widened->bytesRead;
        std::memmove(m_bytes.get(), m_bytes.get() + widened->bytesRead, m_cutLength);
        // A read that ends inside the first sequence gives no units, which would tell the end of the file.
        if (widened->unitsWritten > 0 || read == 0) return widened->unitsWritten;
    }
}

}  // namespace lanthorn
