#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/parser/byte_buffer.h"

namespace lanthorn {

class CQELFilter;
class TinyVariant;

/// The bytes up to 30, blank, comma and semicolon. Byte 31 is part of a word in stored files.
constexpr bool IsTokenSeparator(char byte) {
    constexpr std::uint64_t kSeparators = ((1ULL << 31) - 1) | 1ULL << ' ' | 1ULL << ',' | 1ULL << ';';
    const auto code = static_cast<unsigned char>(byte);
    return code < 64 && (kSeparators >> code & 1);
}

/// The separators that follow a value in a list.
constexpr bool EndsListItem(char byte) {
    return byte == ',' || byte == ';';
}

/// Cuts the body of a dotQEL file into tokens: bare words between separators, and texts in double quotes. It scans a
/// window that it fills from a filter chain a block at a time. A token that lies in the window is a view of it,
/// terminated where its separator or closing quote stood; only one that spans two blocks or holds an escape is
/// copied. An operation that returns false ran out of data, because it ended or because it failed.
class TokenReader {
public:
    enum class EBodyEnd { kClosed, kNeverOpened, kCutOff };

    /// Starts afresh. Without a chain there is no data.
    void Attach(CQELFilter* chain);

    bool HasByte() { return m_at != m_end || Refill(); }
    bool HasFailed() const { return m_failed; }
    /// Moves to the start of the next token.
    bool SkipSeparators();
    /// Up to `limit` bytes, valid until the next operation; empty when there are none.
    std::string_view TakeBytes(std::size_t limit);

    /// Also consumes the one separator that ends a word.
    bool NextToken();
    /// Takes the token from the front of a text in memory instead.
    void NextTokenOf(std::string_view& text);
    /// Takes exactly that many bytes as the token.
    bool NextTokenOfLength(std::size_t length);
    /// Takes the next token when it is a bare word that is all a number, read as `ScanNumber` reads it. Otherwise it
    /// takes nothing and is false, and `NextToken` is the way on. Inline, as it reads most values of templates.
    template <typename Number>
    [[gnu::always_inline]] bool NextNumberToken(Number& number) {
        // Values stand a separator or two apart, which this finds faster than the general search.
        while (m_at != m_end && IsTokenSeparator(*m_at)) ++m_at;
        if (m_at == m_end && !SkipSeparators()) return false;
        char* first = m_at;
        char* last = first + (ScanNumber(first, m_end, number) - first);
        if (last == m_end || !IsTokenSeparator(*last)) return false;
        m_isListItem = EndsListItem(*last);
        TakeWindowToken(first, last, EKind::kWord);
        return true;
    }

    /// Null when there is none.
    TextView Token() const { return m_kind == EKind::kNone ? TextView() : m_view; }
    bool IsQuoted() const { return m_kind == EKind::kQuoted; }
    /// Whether a comma or a semicolon follows the token of `NextToken` directly, as one follows a value.
    bool IsListItem() const { return m_isListItem; }
    bool IsOpeningBrace() const { return !IsQuoted() && Token() == "{"; }
    bool IsClosingBrace() const { return !IsQuoted() && Token() == "}"; }
    bool IsBrace() const { return IsOpeningBrace() || IsClosingBrace(); }

    /// Collects the bytes between an opening brace, the current token or else the next one in the data, and its
    /// closing brace. Braces in quotes count like any other.
    EBodyEnd ReadRawBody(std::string& body);

    /// These convert in place and need not update the token. They also fail at a brace, for a count that no array can
    /// have, and for a value that is no fitting array.
    bool AppendNumbers(TinyVariant& array, std::int64_t count);
    bool AppendRows(std::span<TinyVariant* const> columns, std::int64_t count);

private:
    enum class EKind { kNone, kWord, kQuoted };

    bool Refill();
    template <typename Predicate>
    bool CollectUntil(Predicate isStop);
    template <typename Predicate>
    bool SkipUntil(Predicate isStop);
    /// Makes the bytes of the window up to `last`, which is consumed, the token.
    void TakeWindowToken(char* first, char* last, EKind kind) {
        m_view = TextView(std::string_view(first, last));
        m_kind = kind;
        m_at = last + 1;
        *last = '\0';
    }
    void CollectWord();
    void CollectQuoted();
    template <typename Element>
    bool NextNumber(Element& element);

    CQELFilter* m_chain = nullptr;
    std::vector<char> m_window;
    char* m_at = nullptr;
    char* m_end = nullptr;
    bool m_failed = false;

    /// Holds the token where it cannot be a view of the window.
    CQELByteBuffer m_token;
    TextView m_view;
    EKind m_kind = EKind::kNone;
    bool m_isListItem = false;
    /// Where `AppendRows` stores; a member so that a call for one small polygon allocates nothing.
    std::vector<std::int32_t*> m_cells;
};

}  // namespace lanthorn
