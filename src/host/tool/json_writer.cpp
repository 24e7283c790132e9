#include "host/tool/json_writer.h"

#include <cmath>
#include <ostream>

#include "lanthorn/base/number_text.h"

namespace host {
namespace {

constexpr std::size_t kBufferSize = 64 << 10;

/// The length of the well-formed sequence of two to four bytes at the start of the text, or 0.
std::size_t MultibyteLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text.size() < length) return 0;

    char32_t code = lead & (0x7F >> length);
    for (const unsigned char next : text.substr(1, length - 1)) {
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= kSmallestOfLength[length] && code <= 0x10FFFF && !isSurrogate ? length : 0;
}

void AppendByte(std::string& out, unsigned char byte) {
    if (byte < ' ' || byte > '~') {
        constexpr std::string_view kDigits = "0123456789abcdef";
        out += {'\\', 'u', '0', '0', kDigits[byte >> 4], kDigits[byte & 0xF]};
        return;
    }
    if (byte == '"' || byte == '\\') out += '\\';
    out += static_cast<char>(byte);
}

}  // namespace

JsonWriter& JsonWriter::Key(std::string_view name) {
    Text(name);
    m_buffer += ':';
    m_needsComma = false;
    return *this;
}

void JsonWriter::Text(std::string_view text) {
    Token("\"");
    while (!text.empty()) {
        if (const std::size_t length = MultibyteLength(text)) {
            m_buffer += text.substr(0, length);
            text.remove_prefix(length);
        } else {
            AppendByte(m_buffer, text.front());
            text.remove_prefix(1);
        }
    }
    m_buffer += '"';
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) return Null();
    char text[lanthorn::kMaxNumberLength];
    Token({text, lanthorn::WriteShortestFloat(text, value)});
}

void JsonWriter::Integer(std::int64_t value) {
    char text[lanthorn::kMaxNumberLength];
    Token({text, lanthorn::WriteInt(text, value)});
}

void JsonWriter::Finish() {
    m_buffer += '\n';
    Flush();
}

void JsonWriter::Token(std::string_view text) {
    if (m_buffer.size() >= kBufferSize) Flush();
    if (m_needsComma) m_buffer += ',';
    m_buffer += text;
    m_needsComma = true;
}

void JsonWriter::Open(char bracket) {
    Token({&bracket, 1});
    m_needsComma = false;
}

void JsonWriter::Close(char bracket) {
    m_buffer += bracket;
    m_needsComma = true;
}

void JsonWriter::Flush() {
    m_out << m_buffer;
    m_buffer.clear();
}

}  // namespace host
