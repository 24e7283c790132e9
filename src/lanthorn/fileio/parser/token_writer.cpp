/*
 * Formats words, quoted texts, numbers and rows into one fixed buffer and hands its contents to
 * the attached filter chain when room runs out or the chain changes. Each path into the buffer
 * checks for room first, so `m_used` never passes the buffer's size. Quoting follows the token
 * reader's own separator test, so a text that would not read back as one token goes out in quotes.
 * The last bytes stay in the buffer until `Attach` is called once more, with another chain or with
 * null.
 */
#include "lanthorn/fileio/parser/token_writer.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/filters/filter.h"
#include "lanthorn/fileio/parser/token_reader.h"

namespace lanthorn {
namespace {

// Must not be less than `kMaxNumberLength`, because a number is written without another check once
// the buffer has been flushed.
constexpr std::size_t kBufferSize = 16384;

// Feeds the sink byte by byte, so `a"b` arrives as `a\"b`. At worst each byte becomes two.
template <typename Sink>
void Escape(std::string_view text, Sink put) {
    for (const char byte : text) {
        if (byte == '"' || byte == '\\') put('\\');
        put(byte);
    }
}

char* WriteNumber(char* out, float value) {
    return WriteFloat(out, value);
}

char* WriteNumber(char* out, std::integral auto value) {
    return WriteInt(out, value);
}

}  // namespace

TokenWriter::TokenWriter() : m_buffer(kBufferSize) {}

void TokenWriter::Attach(CQELFilter* chain) {
    // Comes before the switch, since the buffered bytes belong to the old chain.
    Flush();
    m_chain = chain;
    m_blankBytes = 0;
}

void TokenWriter::Flush() {
    if (m_chain) m_chain->Write(m_buffer.data(), static_cast<int>(m_used));
    // Also happens without a chain. That drops the output, and `Text` relies on the freed room to
    // make progress.
    m_used = 0;
}

TokenWriter& TokenWriter::Text(std::string_view text) {
    while (!text.empty()) {
        if (m_used == kBufferSize) Flush();
        // Copies no more than fits: 20000 bytes into an empty buffer go as 16384 and then 3616.
        const std::size_t count = text.copy(m_buffer.data() + m_used, kBufferSize - m_used);
        m_used += count;
        text.remove_prefix(count);
    }
    return *this;
}

TokenWriter& TokenWriter::Indent(int tabs) {
    for (; tabs > 0; --tabs) Char('\t');
    return *this;
}

template <typename Number>
TokenWriter& TokenWriter::Put(Number value) {
    // A number is formatted in place and cannot be split over two buffers as a text can, so the
    // flush comes early.
    if (kBufferSize - m_used < kMaxNumberLength) Flush();
    m_used = WriteNumber(m_buffer.data() + m_used, value) - m_buffer.data();
    return *this;
}

TokenWriter& TokenWriter::Int(std::int64_t value) {
    return Put(value);
}

TokenWriter& TokenWriter::Float(float value) {
    return Put(value);
}

TokenWriter& TokenWriter::SchemaFloat(float value) {
    if (kBufferSize - m_used < kMaxNumberLength) Flush();
    m_used = WriteSchemaFloat(m_buffer.data() + m_used, value) - m_buffer.data();
    return *this;
}

TokenWriter& TokenWriter::Quoted(std::string_view text) {
    Char('"');
    Escape(text, [this](char byte) { Char(byte); });
    return Char('"');
}

TokenWriter& TokenWriter::Word(std::string_view text) {
    // Bare, an empty text would vanish, a leading quote would open a quoted text, and a lone brace
    // would count as structure. A text such as `{a` stays bare.
    const bool needsQuotes = text.empty() || text.front() == '"' || text == "{" || text == "}" ||
                             std::ranges::any_of(text, IsTokenSeparator);
    return needsQuotes ? Quoted(text) : Text(text);
}

template <typename Number>
TokenWriter& TokenWriter::PutRow(int indentation, std::span<const Number> values) {
    Indent(indentation);
    for (const Number value : values) Put(value).Char(',');
    return Char('\n');
}

template <typename Number>
TokenWriter& TokenWriter::PutRows(int indentation, std::span<const Number> values, std::size_t width) {
    // A width of 0 would never advance `first`. Seven values with a width of 3 give lines of 3, 3
    // and 1.
    for (std::size_t first = 0; width > 0 && first < values.size(); first += width) {
        PutRow(indentation, values.subspan(first, std::min(width, values.size() - first)));
    }
    return *this;
}

TokenWriter& TokenWriter::Row(int indentation, std::span<const float> values) {
    return PutRow(indentation, values);
}

TokenWriter& TokenWriter::Row(int indentation, std::span<const std::int32_t> values) {
    return PutRow(indentation, values);
}

TokenWriter& TokenWriter::Rows(int indentation, std::span<const float> values, std::size_t width) {
    return PutRows(indentation, values, width);
}

TokenWriter& TokenWriter::Rows(int indentation, std::span<const std::int32_t> values, std::size_t width) {
    return PutRows(indentation, values, width);
}

TokenWriter& TokenWriter::ColumnRows(int indentation, std::span<const std::span<const std::int32_t>> columns,
                                     std::size_t firstRow, std::size_t count) {
    if (columns.empty()) {
        const std::size_t lineLength = std::max(indentation, 0) + 1;
        // At an indentation of 3 a line takes 4 bytes, so a fresh budget of 4194304 bytes allows
        // 1048576 lines. The sum never exceeds the budget, so the subtraction cannot wrap.
        count = std::min(count, (kMaxBlankBytes - m_blankBytes) / lineLength);
        m_blankBytes += count * lineLength;
    }
    for (std::size_t row = firstRow; row < firstRow + count; ++row) {
        Indent(indentation);
        for (const auto column : columns) Put(row < column.size() ? column[row] : 0).Char(',');
        Char('\n');
    }
    return *this;
}

void DYEscapeString(std::string_view text, char* out) {
    Escape(text, [&](char byte) { *out++ = byte; });
    *out = '\0';
}

}  // namespace lanthorn
