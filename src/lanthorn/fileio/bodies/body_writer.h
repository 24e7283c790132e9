#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {

/// What the write callbacks are made of. It walks a template's parameters in order and writes them as the types
/// that the reader expects.
///
/// Templates are also built in code, so nothing about them is trusted, and what is written always reads back: a
/// missing value is a zero, numbers of another type are converted, a count is cut to what its array holds, and a
/// short index array beside a longer one is filled with zeros. Cutting and filling are reported, once per template.
class BodyWriter {
public:
    BodyWriter(CQELParser& parser, const CdotQELTemplate& source, int indentation);

    // The next parameters, a line each.

    void Values(EVariantType numberType, int count = 1);
    void Strings(int count);
    TextView String();
    std::span<const std::string> StringList();
    /// Writes the next parameter as a count of at most `limit`, and returns what it wrote.
    std::size_t Count(std::size_t limit = kNoLimit);
    /// Writes this count in place of the next parameter.
    void ExactCount(std::size_t count);
    /// Writes the next parameter as the number of rows of the array at `index`, and returns those rows.
    template <typename Number>
    std::span<const Number> CountedArray(int index, std::size_t width = 1) {
        const std::span<const Number> values = Array<Number>(index);
        return values.first(Count(values.size() / width) * width);
    }
    std::span<const std::string> CountedStrings(int index);
    /// The index of the next parameter.
    int Position() const { return m_next; }
    void Skip(int count) { m_next += count; }

    // Any parameter, without writing it. The views live as long as the writer.

    /// The parameter as a count of at most `limit`.
    std::size_t CountAt(int index, std::size_t limit);
    /// For `std::uint8_t`, `std::int32_t`, `float` and `double`. Empty unless the parameter is an array of numbers.
    template <typename Number>
    std::span<const Number> Array(int index);
    /// Exactly `count` indices.
    std::span<const std::int32_t> Indices(int index, std::size_t count);

    /// Faces and the total of their nodes.
    struct Faces {
        std::span<const std::int32_t> nodeCounts;
        std::size_t nodes = 0;
    };
    /// As many of the faces that the parameter `countIndex` counts as have their node count in the array at
    /// `nodeCountsIndex` and their nodes in the array behind that.
    Faces WholeFaces(int countIndex, int nodeCountsIndex);

    // Lines of data.

    /// Starts a line.
    TokenWriter& Line() { return m_out.Indent(m_indentation); }
    void EmptyLine() { m_out.Char('\n'); }
    void Row(std::span<const std::int32_t> values) { m_out.Row(m_indentation, values); }
    void Rows(std::span<const std::int32_t> values, std::size_t width) { m_out.Rows(m_indentation, values, width); }
    void Rows(std::span<const float> values, std::size_t width) { m_out.Rows(m_indentation, values, width); }
    void Rows(std::span<const std::uint8_t> bytes, std::size_t width);
    void Row(std::span<const double> values);
    /// A line for each text.
    void Rows(std::span<const std::string> texts);
    void ColumnRows(std::span<const std::span<const std::int32_t>> columns, std::size_t firstRow, std::size_t count) {
        m_out.ColumnRows(m_indentation, columns, firstRow, count);
    }

private:
    static constexpr std::size_t kNoLimit = SIZE_MAX;
    template <typename Number>
    using Copies = std::vector<std::vector<Number>>;

    const TinyVariant& Next() const { return m_source.Params().Value(m_next); }
    void WriteNext(const TinyVariant& value);
    template <typename Number>
    std::span<const Number> Keep(std::vector<Number> copy);
    void ReportMismatch();

    CQELParser& m_parser;
    TokenWriter& m_out;
    const CdotQELTemplate& m_source;
    int m_indentation;
    int m_next = 0;
    bool m_reported = false;
    std::tuple<Copies<std::uint8_t>, Copies<std::int32_t>, Copies<float>, Copies<double>> m_copies;
};

}  // namespace lanthorn
