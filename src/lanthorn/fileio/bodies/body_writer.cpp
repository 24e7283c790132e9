/*
 * Writes a template's parameters in order, then its lists as lines of data. WriteNext moves the
 * position on by one for each parameter, so callbacks must make their calls in the order of the
 * parameters. Counts are compared with the arrays they describe before they are written, and the
 * views returned are cut to the same length, so that the rows that follow agree with the count.
 * Converted or padded arrays are kept in the writer, because callers hold views of them.
 */
#include "lanthorn/fileio/bodies/body_writer.h"

#include <algorithm>
#include <utility>

#include "lanthorn/base/number_text.h"

namespace lanthorn {
namespace {

template <typename Number>
Number ConvertNumber(double value) {
    // Integers go through 64 bits, since casting a double straight to a type that can't hold it is
    // undefined. The narrowing then wraps: 300.0 becomes 44 as a std::uint8_t.
    if constexpr (std::is_integral_v<Number>) {
        return static_cast<Number>(TruncateToInt64(value));
    } else {
        return static_cast<Number>(value);
    }
}

/// The elements of an array of numbers of any type; empty for any other value.
template <typename Number>
std::vector<Number> ConvertElements(const TinyVariant& array) {
    std::vector<Number> converted;
    array.VisitElements([&](auto elements) {
        for (const auto element : elements) converted.push_back(ConvertNumber<Number>(element));
    });
    return converted;
}

}  // namespace

BodyWriter::BodyWriter(CQELParser& parser, const CdotQELTemplate& source, int indentation)
    : m_parser(parser), m_out(parser.Output()), m_source(source), m_indentation(indentation) {}

void BodyWriter::Values(EVariantType numberType, int count) {
    for (int i = 0; i < count; ++i) WriteNext(TinyVariant::Number(numberType, Next().AsDouble()));
}

void BodyWriter::Strings(int count) {
    for (int i = 0; i < count; ++i) String();
}

TextView BodyWriter::String() {
    const TextView text = Next().Text();
    WriteNext(TinyVariant::String(text));
    return text;
}

std::span<const std::string> BodyWriter::StringList() {
    const std::span<const std::string> texts = Next().Strings();
    WriteNext(TinyVariant::StringArray({texts.begin(), texts.end()}));
    return texts;
}

// With 5 stored and a limit of 3 this writes 3. Both CountAt and ExactCount see the difference,
// but m_reported lets one message through.
std::size_t BodyWriter::Count(std::size_t limit) {
    const std::size_t count = CountAt(m_next, limit);
    ExactCount(count);
    return count;
}

void BodyWriter::ExactCount(std::size_t count) {
    if (std::cmp_not_equal(count, Next().AsInt())) ReportMismatch();
    WriteNext(TinyVariant::Int(static_cast<std::int32_t>(count)));
}

// The count is the next parameter, while the texts are at `index`, which may be further on.
std::span<const std::string> BodyWriter::CountedStrings(int index) {
    const std::span<const std::string> texts = m_source.Params().Value(index).Strings();
    return texts.first(Count(texts.size()));
}

std::size_t BodyWriter::CountAt(int index, std::size_t limit) {
    const std::int32_t stored = m_source.Params().Value(index).AsInt();
    // The lower bound comes first, as a negative number would turn huge when converted to
    // std::size_t. A stored -1 gives 0 and a stored 7 with a limit of 5 gives 5; both are
    // reported.
    const std::size_t count = std::min<std::size_t>(std::max(stored, 0), limit);
    if (std::cmp_not_equal(count, stored)) ReportMismatch();
    return count;
}

template <typename Number>
std::span<const Number> BodyWriter::Array(int index) {
    const TinyVariant& array = m_source.Params().Value(index);
    // An array of the right type is viewed in place; others are converted into a copy that the
    // writer keeps.
    if (array.IsArrayOf<Number>()) return array.Elements<Number>();
    return Keep(ConvertElements<Number>(array));
}

// The template's body is in this source file, so other files can link to these four types alone. A
// further type needs a line here.
template std::span<const std::uint8_t> BodyWriter::Array(int);
template std::span<const std::int32_t> BodyWriter::Array(int);
template std::span<const float> BodyWriter::Array(int);
template std::span<const double> BodyWriter::Array(int);

std::span<const std::int32_t> BodyWriter::Indices(int index, std::size_t count) {
    const std::span<const std::int32_t> indices = Array<std::int32_t>(index);
    // A longer array is cut without a report. A shorter one is padded: 3 indices where 5 are
    // wanted get two zeros.
    if (indices.size() >= count) return indices.first(count);

    ReportMismatch();
    std::vector<std::int32_t> filled(count);
    std::ranges::copy(indices, filled.begin());
    return Keep(std::move(filled));
}

BodyWriter::Faces BodyWriter::WholeFaces(int countIndex, int nodeCountsIndex) {
    const std::span<const std::int32_t> nodeCounts = Array<std::int32_t>(nodeCountsIndex);
    const std::size_t storedNodes = Array<std::int32_t>(nodeCountsIndex + 1).size();
    std::size_t faces = 0;
    std::size_t nodes = 0;
    for (const std::int32_t nodeCount : nodeCounts.first(CountAt(countIndex, nodeCounts.size()))) {
        // The sign is tested first, because adding a negative count to the unsigned total could
        // wrap round to a small sum and pass. With node counts 3, 4, 3 and 8 stored nodes, the
        // totals run 3, 7, 10, so two faces with 7 nodes remain.
        if (nodeCount < 0 || nodes + nodeCount > storedNodes) break;
        nodes += nodeCount;
        ++faces;
    }
    return {nodeCounts.first(faces), nodes};
}

void BodyWriter::Rows(std::span<const std::uint8_t> bytes, std::size_t width) {
    // The width must be above zero or the loop never advances. Ten bytes at width 8 make a line of
    // 8 and a line of 2; no bytes make no line.
    for (std::size_t first = 0; first < bytes.size(); first += width) {
        Line();
        for (const std::uint8_t byte : bytes.subspan(first, std::min(width, bytes.size() - first))) {
            m_out.Int(byte).Char(',');
        }
        m_out.Char('\n');
    }
}

void BodyWriter::Row(std::span<const double> values) {
    Line();
    char text[kMaxNumberLength];
    for (const double value : values) m_out.Text({text, WriteDouble(text, value)}).Char(',');
    m_out.Char('\n');
}

void BodyWriter::Rows(std::span<const std::string> texts) {
    for (const std::string& text : texts) Line().Quoted(text).Text(",\n");
}

void BodyWriter::WriteNext(const TinyVariant& value) {
    // The position moves on even past the last parameter, where the value is written without
    // flags.
    const CdotQELParam* param = m_source.Params().Item(m_next++);
    m_parser.WriteParameter(value, m_indentation, param ? param->GetFlags() : 0);
}

template <typename Number>
std::span<const Number> BodyWriter::Keep(std::vector<Number> copy) {
    // Views of earlier copies survive when the outer vector grows, since the inner vectors are
    // moved and keep their buffers.
    return std::get<Copies<Number>>(m_copies).emplace_back(std::move(copy));
}

void BodyWriter::ReportMismatch() {
    if (std::exchange(m_reported, true)) return;
    m_parser.ReportMessage(
        Join("PLX - Counts and data disagree in template (", m_source.TypeName(), " ", m_source.InstanceName(), ")"),
        EParserMessageLevel::kError);
}

}  // namespace lanthorn
