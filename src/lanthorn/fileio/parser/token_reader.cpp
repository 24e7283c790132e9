/*
 * Cuts tokens and numbers out of the blocks that a filter chain delivers. The window from m_at to
 * m_end holds the unread bytes of one block, and Refill replaces it as a whole. A token that lies
 * within the window can be viewed in place; one that crosses blocks or contains escapes is
 * gathered in m_token, and m_view shows either. Arrays take a shorter path that scans the window
 * directly and turns to NextToken for what it cannot finish there. Attach comes first, since
 * without a chain there is nothing to read.
 */
#include "lanthorn/fileio/parser/token_reader.h"

#include <algorithm>
#include <limits>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/filters/filter.h"
#include "lanthorn/fileio/templates/variant.h"

namespace lanthorn {
namespace {

constexpr std::int64_t kMaxElements = std::numeric_limits<int>::max();
/// How many elements an array may grow ahead of the data that fills them.
constexpr std::int64_t kGrowthStep = 4096;

constexpr auto kIsSeparator = [](char byte) { return IsTokenSeparator(byte); };

bool IsPossibleCount(std::int64_t count) {
    return count >= 0 && count <= kMaxElements;
}

/// Adds `step` elements, the first of `announced`. Room doubles, but beyond what was announced only for a few
/// elements, of which more are likely to follow.
bool Extend(TinyVariant& array, int step, std::int64_t announced) {
    const std::int64_t count = array.Count();
    if (count + announced > kMaxElements) return false;
    if (count + step > array.Capacity()) {
        // With 10000 elements announced for an empty array, the steps ask for room for 4096, 8192
        // and then 10000: doubled, then capped. The clamp needs a step no larger than what is
        // announced, which both callers ensure.
        const std::int64_t limit = announced < kGrowthStep ? kMaxElements : count + announced;
        if (!array.Reserve(static_cast<int>(std::clamp(2 * count, count + step, limit)))) return false;
    }
    return array.Resize(static_cast<int>(count + step));
}

}  // namespace

void TokenReader::Attach(CQELFilter* chain) {
    *this = TokenReader();
    m_chain = chain;
}

bool TokenReader::Refill() {
    if (!m_chain || m_failed) return false;
    // The token outlives the block that it was cut from.
    if (m_kind != EKind::kNone && m_view.data() != m_token.GetText().data()) {
        m_token.Clear();
        m_token.Append(m_view);
        m_view = m_token.GetText();
    }
    m_window.resize(CQELFilter::kBlockSize);
    const int count = m_chain->Read(m_window.data(), CQELFilter::kBlockSize);
    // A negative count is a read error and sticks until the next Attach.
    m_failed = count < 0;
    m_at = m_window.data();
    m_end = m_at + std::max(count, 0);
    return count > 0;
}

bool TokenReader::SkipSeparators() {
    while (HasByte()) {
        m_at = std::find_if_not(m_at, m_end, kIsSeparator);
        if (m_at != m_end) return true;
    }
    return false;
}

// The view points into the window and is valid only until the next refill. It may be shorter than
// the limit, so callers that need more have to loop.
std::string_view TokenReader::TakeBytes(std::size_t limit) {
    if (limit == 0 || !HasByte()) return {};
    const std::string_view bytes = std::string_view(m_at, m_end).substr(0, limit);
    m_at += bytes.size();
    return bytes;
}

template <typename Predicate>
bool TokenReader::SkipUntil(Predicate isStop) {
    while (HasByte()) {
        m_at = std::find_if(m_at, m_end, isStop);
        if (m_at != m_end) return true;
    }
    return false;
}

// The stop byte is neither collected nor consumed. False means that the data ended, with
// everything up to there in m_token.
template <typename Predicate>
bool TokenReader::CollectUntil(Predicate isStop) {
    while (HasByte()) {
        const char* first = m_at;
        m_at = std::find_if(m_at, m_end, isStop);
        m_token.Append({first, m_at});
        if (m_at != m_end) return true;
    }
    return false;
}

// A word counts as complete only when its separator is in the window too; otherwise it may go on
// in the next block and has to be collected.
void TokenReader::CollectWord() {
    char* first = m_at;
    char* last = std::find_if(first, m_end, kIsSeparator);
    if (last != m_end) {
        m_isListItem = EndsListItem(*last);
        TakeWindowToken(first, last, EKind::kWord);
        return;
    }
    // At the end of the data there is no separator to look at, and the short circuit keeps m_at
    // from being dereferenced.
    m_isListItem = CollectUntil(kIsSeparator) && EndsListItem(*m_at++);
    m_view = m_token.GetText();
    m_kind = EKind::kWord;
}

// Expects m_at on the opening quote. Without a closing quote the token runs to the end of the
// data.
void TokenReader::CollectQuoted() {
    const auto isSpecial = [](char byte) { return byte == '"' || byte == '\\'; };
    char* first = ++m_at;
    char* last = std::find_if(first, m_end, isSpecial);
    if (last != m_end && *last == '"') {
        TakeWindowToken(first, last, EKind::kQuoted);
    } else {
        while (CollectUntil(isSpecial) && *m_at++ == '\\') {
            // A backslash gives way only to a quote or another backslash: a\"b becomes a"b, while
            // the one in a\tb stays.
            m_token.Append(HasByte() && isSpecial(*m_at) ? *m_at++ : '\\');
        }
        m_view = m_token.GetText();
        m_kind = EKind::kQuoted;
    }
    m_isListItem = HasByte() && EndsListItem(*m_at);
}

bool TokenReader::NextToken() {
    m_token.Clear();
    // With no kind set, Refill leaves m_token alone, so a token collected across blocks keeps its
    // first part.
    m_kind = EKind::kNone;
    const bool found = SkipSeparators();
    if (found && *m_at == '"') {
        CollectQuoted();
    } else if (found) {
        CollectWord();
    }
    // A read error discards the token, which may be cut short. A plain end of the data does not:
    // the last word needs no separator behind it.
    if (!found || m_failed) m_kind = EKind::kNone;
    return m_kind != EKind::kNone;
}

// Works on the caller's text and leaves the window alone. From "abc def" it takes abc and leaves
// def, the one separator being consumed. An empty text gives an empty word, not a missing token.
void TokenReader::NextTokenOf(std::string_view& text) {
    m_token.Clear();
    auto at = std::ranges::find_if_not(text, kIsSeparator);
    m_kind = at != text.end() && *at == '"' ? EKind::kQuoted : EKind::kWord;
    if (IsQuoted()) {
        for (++at; at != text.end() && *at != '"'; ++at) {
            if (std::string_view(at, text.end()).starts_with("\\\"")) ++at;
            m_token.Append(*at);
        }
    } else {
        for (; at != text.end() && !IsTokenSeparator(*at); ++at) m_token.Append(*at);
    }
    m_view = m_token.GetText();
    text = {at == text.end() ? at : at + 1, text.end()};
}

// Only the length bounds the token, so separators, quotes and braces in it are kept as ordinary
// bytes.
bool TokenReader::NextTokenOfLength(std::size_t length) {
    m_token.Clear();
    while (m_token.GetLength() < length && HasByte()) m_token.Append(TakeBytes(length - m_token.GetLength()));
    m_view = m_token.GetText();
    m_kind = m_token.GetLength() == length ? EKind::kQuoted : EKind::kNone;
    return IsQuoted();
}

// The current token may already be the opening brace; if not, the next brace decides. Behind it,
// "a { b } }" takes the depth from 1 to 2, 1 and 0, and the body gets all but the last brace,
// which is consumed. When cut off, the body keeps what was read.
TokenReader::EBodyEnd TokenReader::ReadRawBody(std::string& body) {
    if (!IsOpeningBrace()) {
        if (IsClosingBrace()) return EBodyEnd::kNeverOpened;
        if (!SkipUntil([](char byte) { return byte == '{' || byte == '}'; })) return EBodyEnd::kCutOff;
        if (*m_at++ == '}') return EBodyEnd::kNeverOpened;
    }
    for (std::int64_t open = 1; HasByte();) {
        char* first = m_at;
        while (m_at != m_end && open > 0) {
            const char byte = *m_at++;
            open += (byte == '{') - (byte == '}');
        }
        body.append(first, open > 0 ? m_at : m_at - 1);
        if (open == 0) return EBodyEnd::kClosed;
    }
    return EBodyEnd::kCutOff;
}

template <typename Element>
[[gnu::always_inline]] inline bool TokenReader::NextNumber(Element& element) {
    constexpr bool kIsReal = std::is_floating_point_v<Element>;
    char* first = m_at;
    while (first != m_end && IsTokenSeparator(*first)) ++first;

    std::conditional_t<kIsReal, double, std::int64_t> number;
    char* last = first + (ScanNumber(first, m_end, number) - first);
    // Without a separator in the window, 12 could be the start of 1234. m_at has not moved yet, so
    // NextToken reads the same token from its beginning.
    if (last != m_end && IsTokenSeparator(*last)) [[likely]] {
        m_at = last + 1;
    } else {
        // The token reaches into the next block, or is more than a plain number.
        if (!NextToken() || IsBrace()) return false;
        number = kIsReal ? ParseDouble(Token()) : ParseInt(Token());
    }
    element = static_cast<std::conditional_t<kIsReal, float, Element>>(number);
    return true;
}

bool TokenReader::AppendNumbers(TinyVariant& array, std::int64_t count) {
    if (!IsPossibleCount(count)) return false;
    // Extending in steps keeps a wrong count from claiming all its memory at once: 10000 elements
    // are read as 4096, 4096 and 1808.
    for (; count > 0; count -= kGrowthStep) {
        const int step = static_cast<int>(std::min(count, kGrowthStep));
        if (!Extend(array, step, count)) return false;
        bool filled = true;
        array.VisitElements([&](auto elements) {
            for (auto& element : elements.last(step)) {
                if (!NextNumber(element)) {
                    filled = false;
                    // This leaves only the lambda; the flag carries the failure out to the loop.
                    return;
                }
            }
        });
        if (!filled) return false;
    }
    return true;
}

bool TokenReader::AppendRows(std::span<TinyVariant* const> columns, std::int64_t count) {
    if (!IsPossibleCount(count)) return false;
    if (columns.empty()) return true;
    // The added 1 keeps the step above zero even with more columns than kGrowthStep. Three columns
    // give 1366 rows.
    const std::int64_t rowsPerStep = kGrowthStep / std::ssize(columns) + 1;
    for (; count > 0; count -= rowsPerStep) {
        const int step = static_cast<int>(std::min(count, rowsPerStep));
        m_cells.clear();
        for (TinyVariant* column : columns) {
            if (!column->IsArrayOf<std::int32_t>() || !Extend(*column, step, count)) return false;
            // Extending may move a column's storage, so the pointers are gathered anew for each
            // step. The columns must be distinct for the same reason.
            m_cells.push_back(column->Elements<std::int32_t>().last(step).data());
        }
        // Tokens come row by row: with two columns, 1 2 3 4 puts 1 and 3 in the first, 2 and 4 in
        // the second.
        for (int row = 0; row < step; ++row) {
            for (std::int32_t* cells : m_cells) {
                if (!NextNumber(cells[row])) return false;
            }
        }
    }
    return true;
}

}  // namespace lanthorn
