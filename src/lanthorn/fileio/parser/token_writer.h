#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lanthorn {

class CQELFilter;

/// Formats the text of a file straight into an output buffer, which it passes to a filter chain in long runs.
/// Calls can be strung together: `out.Indent(2).Quoted(name).Text(",\n")`. The chain remembers failures.
class TokenWriter {
public:
    /// No data backs the count of a table without columns, so a tiny file could ask for gigabytes of its lines.
    static constexpr std::size_t kMaxBlankBytes = 4 << 20;

    TokenWriter();

    /// Flushes to the chain it had so far. Without a chain the output is dropped.
    void Attach(CQELFilter* chain);

    TokenWriter& Char(char byte) {
        if (m_used == m_buffer.size()) Flush();
        m_buffer[m_used++] = byte;
        return *this;
    }
    TokenWriter& Text(std::string_view text);
    /// Nothing for a count below 1.
    TokenWriter& Indent(int tabs);
    /// As "%d".
    TokenWriter& Int(std::int64_t value);
    /// As "%f".
    TokenWriter& Float(float value);
    /// With the fewest digits that read back as the same float; infinities and NaN as XML Schema spells them.
    TokenWriter& SchemaFloat(float value);
    /// In double quotes, with a backslash before each double quote and backslash.
    TokenWriter& Quoted(std::string_view text);
    /// Bare when it reads back that way as one value, else quoted.
    TokenWriter& Word(std::string_view text);

    /// One line, also for no values: the indentation, each value followed by a comma, and a line feed.
    TokenWriter& Row(int indentation, std::span<const float> values);
    TokenWriter& Row(int indentation, std::span<const std::int32_t> values);
    /// Such lines of `width` values each; the last one may be shorter. Nothing for no values or a width of 0.
    TokenWriter& Rows(int indentation, std::span<const float> values, std::size_t width);
    TokenWriter& Rows(int indentation, std::span<const std::int32_t> values, std::size_t width);
    /// Such lines for `count` rows of a table that is stored column by column. Cells that a column lacks are 0.
    /// Without columns the lines are blank, and a file gets no more than `kMaxBlankBytes` of those.
    TokenWriter& ColumnRows(int indentation, std::span<const std::span<const std::int32_t>> columns,
                            std::size_t firstRow, std::size_t count);

private:
    void Flush();
    template <typename Number>
    TokenWriter& Put(Number value);
    template <typename Number>
    TokenWriter& PutRow(int indentation, std::span<const Number> values);
    template <typename Number>
    TokenWriter& PutRows(int indentation, std::span<const Number> values, std::size_t width);

    CQELFilter* m_chain = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    std::size_t m_blankBytes = 0;
};

/// Copies the text with a backslash before each double quote and backslash, and terminates the copy. `out` must have
/// room for twice the text's length plus one.
void DYEscapeString(std::string_view text, char* out);

}  // namespace lanthorn
