#include "lanthorn/fileio/xml/xml_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lanthorn/base/text_view.h"
#include "lanthorn/fileio/xml/utf8_sequence.h"
#include "lanthorn/fileio/xml/xml_text.h"

namespace lanthorn {
namespace {

/// The first read; a piece of markup that is longer makes the room grow, up to the longest.
constexpr std::size_t kFirstRoom = std::size_t{1} << 16;
constexpr std::size_t kLongestMarkup = std::size_t{16} << 20;
/// What the text's checks look at beyond a byte: the rest of a sequence of UTF-8, or of "]]>".
constexpr std::ptrdiff_t kLookahead = 4;
/// "&#x10FFFF;" with a few zeros in front; a longer reference is left to the library.
constexpr std::size_t kLongestReference = 16;
/// Each is compared with those before it.
constexpr std::size_t kMostAttributes = 256;
/// The end of an attribute's text that is not copied, as it needs nothing replaced.
constexpr std::size_t kInPlace = std::size_t(-1);

enum ByteClass : std::uint8_t {
    kNameStart = 1,
    kNameChar = 2,
    kBlank = 4,
    /// What a run of character data stops at: markup, a reference, the "]" of "]]>", a carriage return, and every
    /// byte that is no plain character of ASCII.
    kEndsText = 8,
    /// The same for the text of an attribute, which also stops at quotes and at the blanks that become spaces.
    kEndsValue = 16,
};

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int byte = 0; byte < 256; ++byte) {
        const bool isLetter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        const bool isDigit = byte >= '0' && byte <= '9';
        std::uint8_t& bits = classes[static_cast<std::size_t>(byte)];
        if (isLetter || byte == '_' || byte == ':') bits |= kNameStart | kNameChar;
        if (isDigit || byte == '-' || byte == '.') bits |= kNameChar;
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') bits |= kBlank;
        const bool isControl = (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte >= 0x7F;
        if (isControl || byte == '<' || byte == '&' || byte == ']' || byte == '\r') bits |= kEndsText;
        if (isControl || byte == '<' || byte == '&' || byte == '"' || byte == '\'' || byte == '\t' || byte == '\n' ||
            byte == '\r') {
            bits |= kEndsValue;
        }
    }
    return classes;
}();

bool Is(char byte, ByteClass kind) {
    return (kClasses[static_cast<unsigned char>(byte)] & kind) != 0;
}

const char* SkipBlanks(const char* at, const char* last) {
    while (at != last && Is(*at, kBlank)) ++at;
    return at;
}

/// `at` is behind the first byte of the name.
const char* SkipName(const char* at, const char* last) {
    while (at != last && Is(*at, kNameChar)) ++at;
    return at;
}

#if defined(__SSE2__)
__m128i Equal(__m128i bytes, char byte) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte));
}

/// One bit for each of the sixteen bytes at `at` that is of that class.
template <ByteClass kind>
unsigned ClassBits(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // The comparison is signed, so that bytes beyond ASCII are below a blank too.
    __m128i controls = _mm_cmplt_epi8(bytes, _mm_set1_epi8(' '));
    __m128i marks = _mm_or_si128(_mm_or_si128(Equal(bytes, '<'), Equal(bytes, '&')), Equal(bytes, 0x7F));
    if constexpr (kind == kEndsText) {
        controls = _mm_andnot_si128(_mm_or_si128(Equal(bytes, '\t'), Equal(bytes, '\n')), controls);
        marks = _mm_or_si128(marks, Equal(bytes, ']'));
    } else {
        static_assert(kind == kEndsValue);
        marks = _mm_or_si128(marks, _mm_or_si128(Equal(bytes, '"'), Equal(bytes, '\'')));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controls, marks)));
}
#endif

/// The first byte from `at` on that is of that class, or `last`. Long texts are mostly numbers, and many texts of
/// attributes are long too: both are passed sixteen bytes at a time where the machine can. Names are too short for
/// that to pay.
template <ByteClass kind>
const char* SkipUntil(const char* at, const char* last) {
#if defined(__SSE2__)
    constexpr std::ptrdiff_t kWidth = 16;
    for (; last - at >= kWidth; at += kWidth) {
        if (const unsigned stops = ClassBits<kind>(at); stops != 0) return at + std::countr_zero(stops);
    }
#endif
    while (at != last && !Is(*at, kind)) ++at;
    return at;
}

/// The first byte from `at` on that ends a run of character data, or `last`.
const char* SkipPlainText(const char* at, const char* last) {
    return SkipUntil<kEndsText>(at, last);
}

/// The first byte from `at` on that ends a run of an attribute's text, or `last`.
const char* SkipValueText(const char* at, const char* last) {
    return SkipUntil<kEndsValue>(at, last);
}

/// A character beyond ASCII that XML allows and does not discourage, and that no version of it takes as a line end.
bool IsTakenCharacter(char32_t character) {
    return character >= 0xA0 && character != 0x2028 && character != 0x2029 &&
           !(character >= 0xFDD0 && character <= 0xFDEF) && (character & 0xFFFE) != 0xFFFE;
}

bool IsTakenReference(char32_t character) {
    if (character < 0x80) {
        return character == '\t' || character == '\n' || character == '\r' || (character >= 0x20 && character < 0x7F);
    }
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF) && IsTakenCharacter(character);
}

/// The length of the character at `at`, whose lead byte is no ASCII, when it is strict UTF-8 and taken; 0 when it is
/// not, or when the bytes end inside it.
std::size_t CharacterLength(const char* at, const char* last) {
    const UTF8Sequence sequence = UTF8SequenceOf(static_cast<std::uint8_t>(*at));
    if (sequence.length == 0 || static_cast<std::size_t>(last - at) < sequence.length) return 0;
    const std::optional<char32_t> character =
        DecodeUTF8(sequence, {reinterpret_cast<const std::uint8_t*>(at), sequence.length});
    return character && IsTakenCharacter(*character) ? sequence.length : 0;
}

/// Whether every character of the text is one that XML allows, beyond a carriage return or not.
bool HasTakenCharacters(const char* at, const char* last) {
    while (at != last) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 0x20 && byte < 0x7F) {
            ++at;
        } else if (byte == '\t' || byte == '\n' || byte == '\r') {
            ++at;
        } else if (const std::size_t length = byte >= 0x80 ? CharacterLength(at, last) : 0; length > 0) {
            at += length;
        } else {
            return false;
        }
    }
    return true;
}

/// The character of a reference, without its "&" and ";": a predefined entity or a number. Null for any other.
std::optional<char32_t> ReferencedCharacter(std::string_view name) {
    constexpr std::pair<std::string_view, char32_t> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kEntities) {
        if (name == entity) return character;
    }
    if (!name.starts_with('#')) return std::nullopt;
    name.remove_prefix(1);
    const bool isHex = name.starts_with('x');
    if (isHex) name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    char32_t character = 0;
    for (const char digit : name) {
        int value = -1;
        if (digit >= '0' && digit <= '9') value = digit - '0';
        if (isHex && digit >= 'a' && digit <= 'f') value = digit - 'a' + 10;
        if (isHex && digit >= 'A' && digit <= 'F') value = digit - 'A' + 10;
        if (value < 0) return std::nullopt;
        character = character * (isHex ? 16 : 10) + static_cast<char32_t>(value);
        // Beyond every character, and far from overflowing.
        if (character > 0x10FFFF) return std::nullopt;
    }
    if (!IsTakenReference(character)) return std::nullopt;
    return character;
}

/// The reference that starts at `at`, and where it ends; null when the bytes end before its ";" could.
struct Reference {
    std::optional<char32_t> character;
    const char* end;
};
std::optional<Reference> ReadReference(const char* at, const char* last) {
    const std::size_t reach = std::min(static_cast<std::size_t>(last - at), kLongestReference);
    const char* const semicolon = std::find(at + 1, at + reach, ';');
    if (semicolon == at + reach) {
        if (reach < kLongestReference) return std::nullopt;
        return Reference{std::nullopt, semicolon};
    }
    return Reference{ReferencedCharacter(std::string_view(at + 1, semicolon)), semicolon + 1};
}

/// "=", with blanks around it or not.
const char* SkipEquals(const char* at, const char* last) {
    // As nearly every document writes it.
    if (last - at > 1 && at[0] == '=' && !Is(at[1], kBlank)) return at + 1;
    at = SkipBlanks(at, last);
    if (at == last || *at != '=') return nullptr;
    return SkipBlanks(at + 1, last);
}

/// The text between quotes at `at`, and where it ends; null when there is none.
std::optional<std::pair<std::string_view, const char*>> QuotedText(const char* at, const char* last) {
    if (at == last || (*at != '"' && *at != '\'')) return std::nullopt;
    const char* const close = std::find(at + 1, last, *at);
    if (close == last) return std::nullopt;
    return std::pair{std::string_view(at + 1, close), close + 1};
}

}  // namespace

XMLScanner::XMLScanner(DYFileInterface& file, XMLScanHandler& handler)
    : m_file(file),
      m_handler(handler),
      m_bytes(std::make_unique_for_overwrite<char[]>(kFirstRoom)),
      m_capacity(kFirstRoom) {}

XMLScanner::~XMLScanner() = default;

bool XMLScanner::Scan() {
    for (EStep step = EStep::kNeedsMore; step != EStep::kGivesUp; step = Step()) {
        if (step == EStep::kNeedsMore && !Refill()) {
            return !m_outgrown && m_place == EPlace::kAfterRoot && m_at == m_end;
        }
    }
    return false;
}

bool XMLScanner::Refill() {
    if (m_atEndOfFile || m_outgrown) return false;
    const std::size_t kept = m_end - m_at;
    if (kept == m_capacity) {
        if (m_capacity >= kLongestMarkup) {
            m_outgrown = true;
            return false;
        }
        auto bytes = std::make_unique_for_overwrite<char[]>(2 * m_capacity);
        std::memcpy(bytes.get(), Here(), kept);
        m_bytes = std::move(bytes);
        m_capacity *= 2;
    } else {
        std::memmove(m_bytes.get(), Here(), kept);
    }
    m_at = 0;
    m_end = kept;
    const std::size_t read = m_file.read(m_bytes.get() + m_end, 1, m_capacity - m_end);
    m_end += read;
    if (read == 0) {
        m_atEndOfFile = true;
        // A file that cannot be read to its end is the library's to report.
        m_outgrown = m_file.error() != 0;
    }
    return !m_outgrown;
}

XMLScanner::EStep XMLScanner::Step() {
    if (m_place == EPlace::kAtStart) return ScanDeclaration();
    if (m_at == m_end) return EStep::kNeedsMore;
    const char first = *Here();
    if (first == '<') return ScanMarkup();
    if (m_place == EPlace::kInRoot) return first == '&' ? ScanReference() : ScanText();
    // Only blanks stand beside the root.
    const char* const at = SkipBlanks(Here(), End());
    if (at == Here()) return EStep::kGivesUp;
    MoveTo(at);
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanDeclaration() {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view kStart = "<?xml";
    std::string_view rest(Here(), End());
    if (rest.size() < kByteOrderMark.size() + kStart.size() + 1 && !m_atEndOfFile) return EStep::kNeedsMore;
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    if (!rest.starts_with(kStart)) {
        MoveTo(rest.data());
        m_place = EPlace::kBeforeRoot;
        return EStep::kDone;
    }
    if (rest.size() == kStart.size() || !Is(rest[kStart.size()], kBlank)) return EStep::kGivesUp;
    const std::size_t close = rest.find("?>");
    if (close == std::string_view::npos) return EStep::kNeedsMore;

    // The version, then the encoding and standalone, each optional and after blanks, in that order.
    const char* at = rest.data() + kStart.size();
    const char* const last = rest.data() + close;
    const auto field = [&](std::string_view name, bool isOptional) -> std::optional<std::string_view> {
        const char* const named = SkipBlanks(at, last);
        if (named == at || !std::string_view(named, last).starts_with(name)) {
            if (!isOptional) at = nullptr;
            return std::nullopt;
        }
        const char* const equals = SkipEquals(named + name.size(), last);
        const auto quoted = equals ? QuotedText(equals, last) : std::nullopt;
        if (!quoted) {
            at = nullptr;
            return std::nullopt;
        }
        at = quoted->second;
        return quoted->first;
    };
    if (field("version", false) != "1.0" || !at) return EStep::kGivesUp;
    if (const auto encoding = field("encoding", true); encoding && !TextView(*encoding).EqualsIgnoringCase("UTF-8")) {
        return EStep::kGivesUp;
    }
    if (!at) return EStep::kGivesUp;
    if (const auto standalone = field("standalone", true); standalone && *standalone != "yes" && *standalone != "no") {
        return EStep::kGivesUp;
    }
    if (!at || SkipBlanks(at, last) != last) return EStep::kGivesUp;
    MoveTo(last + 2);
    m_place = EPlace::kBeforeRoot;
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanText() {
    const char* at = Here();
    const char* const last = End();
    // Where the checks of a byte may look beyond the bytes that there are now.
    const char* const checked = m_atEndOfFile ? last : std::max(at, last - kLookahead);
    const char* run = at;
    const auto deliver = [&](const char* end) {
        if (end != run) m_handler.Characters(std::string_view(run, end));
    };
    EStep step = EStep::kNeedsMore;
    while (at < checked) {
        at = SkipPlainText(at, checked);
        if (at == checked) break;
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '<' || byte == '&') {
            step = EStep::kDone;
            break;
        }
        if (byte == ']') {
            if (last - at >= 3 && at[1] == ']' && at[2] == '>') return EStep::kGivesUp;
            ++at;
        } else if (byte == '\r') {
            deliver(at);
            if (at + 1 == last || at[1] != '\n') m_handler.Characters("\n");
            run = ++at;
        } else if (const std::size_t length = byte >= 0x80 ? CharacterLength(at, last) : 0; length > 0) {
            at += length;
        } else {
            return EStep::kGivesUp;
        }
    }
    deliver(at);
    MoveTo(at);
    return step;
}

XMLScanner::EStep XMLScanner::ScanReference() {
    const std::optional<Reference> reference = ReadReference(Here(), End());
    if (!reference) return EStep::kNeedsMore;
    if (!reference->character) return EStep::kGivesUp;
    std::string text;
    AppendUTF8(text, *reference->character);
    m_handler.Characters(text);
    MoveTo(reference->end);
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanMarkup() {
    const std::string_view markup(Here(), End());
    if (markup.size() < 2) return EStep::kNeedsMore;
    switch (markup[1]) {
        case '/': return m_place == EPlace::kInRoot ? ScanEndTag() : EStep::kGivesUp;
        case '?': return ScanProcessingInstruction();
        case '!': {
            constexpr std::string_view kComment = "<!--";
            constexpr std::string_view kCDATA = "<![CDATA[";
            if (markup.starts_with(kComment)) return ScanComment();
            if (markup.starts_with(kCDATA)) return m_place == EPlace::kInRoot ? ScanCDATA() : EStep::kGivesUp;
            const bool mayBeEither = kCDATA.starts_with(markup.substr(0, std::min(markup.size(), kCDATA.size()))) ||
                                     kComment.starts_with(markup.substr(0, std::min(markup.size(), kComment.size())));
            return mayBeEither ? EStep::kNeedsMore : EStep::kGivesUp;
        }
        default: return m_place == EPlace::kAfterRoot ? EStep::kGivesUp : ScanStartTag();
    }
}

XMLScanner::EStep XMLScanner::ScanStartTag() {
    const char* const last = End();
    const char* const name = Here() + 1;
    if (!Is(*name, kNameStart)) return EStep::kGivesUp;
    const char* at = SkipName(name + 1, last);
    const std::string_view elementName(name, at);
    m_attributeTexts.clear();
    m_attributeEnds.clear();
    m_attributes.clear();
    bool isEmpty = false;
    for (;;) {
        const char* const blanks = at;
        at = SkipBlanks(at, last);
        if (at == last) return EStep::kNeedsMore;
        if (*at == '>') {
            ++at;
            break;
        }
        if (*at == '/') {
            if (at + 1 == last) return EStep::kNeedsMore;
            if (at[1] != '>') return EStep::kGivesUp;
            at += 2;
            isEmpty = true;
            break;
        }
        if (at == blanks || !Is(*at, kNameStart) || m_attributes.size() == kMostAttributes) return EStep::kGivesUp;
        const char* const attributeName = at;
        at = SkipName(at + 1, last);
        const std::string_view spelt(attributeName, at);
        at = SkipEquals(at, last);
        if (!at) return SkipBlanks(SkipName(attributeName, last), last) == last ? EStep::kNeedsMore : EStep::kGivesUp;
        if (at == last) return EStep::kNeedsMore;
        const char quote = *at;
        if (quote != '"' && quote != '\'') return EStep::kGivesUp;
        const char* const text = ++at;
        at = SkipValueText(at, last);
        if (at == last) return EStep::kNeedsMore;
        // Most texts need nothing replaced, and are taken where they stand.
        std::size_t end = kInPlace;
        if (*at != quote) {
            m_attributeTexts.append(text, at);
            if (const EStep step = ScanAttributeText(at, quote); step != EStep::kDone) return step;
            end = m_attributeTexts.size();
        }
        const auto isSpelt = [&](const ScannedAttribute& attribute) {
            return attribute.name.size() == spelt.size() && attribute.name.front() == spelt.front() &&
                   attribute.name == spelt;
        };
        if (std::ranges::any_of(m_attributes, isSpelt)) return EStep::kGivesUp;
        m_attributes.push_back({spelt, end == kInPlace ? std::string_view(text, at) : std::string_view()});
        m_attributeEnds.push_back(end);
        // The closing quote.
        ++at;
    }
    // The texts that were copied are in place once all are read.
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        if (m_attributeEnds[i] == kInPlace) continue;
        m_attributes[i].text = std::string_view(m_attributeTexts).substr(start, m_attributeEnds[i] - start);
        start = m_attributeEnds[i];
    }
    MoveTo(at);
    m_place = EPlace::kInRoot;
    m_handler.StartElement(elementName, m_attributes);
    if (isEmpty) {
        m_handler.EndElement();
        if (m_openNameStarts.empty()) m_place = EPlace::kAfterRoot;
    } else {
        m_openNameStarts.push_back(m_openNames.size());
        m_openNames += elementName;
    }
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanAttributeText(const char*& at, char quote) {
    const char* const last = End();
    for (;;) {
        const char* const run = at;
        at = SkipValueText(at, last);
        m_attributeTexts.append(run, at);
        if (at == last) return EStep::kNeedsMore;
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == static_cast<unsigned char>(quote)) return EStep::kDone;
        if (byte == '"' || byte == '\'') {
            m_attributeTexts += *at++;
        } else if (byte == '\t' || byte == '\n') {
            m_attributeTexts += ' ';
            ++at;
        } else if (byte == '\r') {
            // A line end of two bytes is one blank.
            if (at + 1 == last) return EStep::kNeedsMore;
            m_attributeTexts += ' ';
            at += at[1] == '\n' ? 2 : 1;
        } else if (byte == '&') {
            const std::optional<Reference> reference = ReadReference(at, last);
            if (!reference) return EStep::kNeedsMore;
            if (!reference->character) return EStep::kGivesUp;
            AppendUTF8(m_attributeTexts, *reference->character);
            at = reference->end;
        } else if (byte >= 0x80) {
            if (last - at < kLookahead && !m_atEndOfFile) return EStep::kNeedsMore;
            const std::size_t length = CharacterLength(at, last);
            if (length == 0) return EStep::kGivesUp;
            m_attributeTexts.append(at, length);
            at += length;
        } else {
            return EStep::kGivesUp;
        }
    }
}

XMLScanner::EStep XMLScanner::ScanEndTag() {
    const char* const last = End();
    const char* const name = Here() + 2;
    const std::size_t start = m_openNameStarts.back();
    // Only the name of the open element is taken, so its bytes are compared rather than read as a name.
    const std::string_view open = std::string_view(m_openNames).substr(start);
    if (static_cast<std::size_t>(last - name) <= open.size()) return EStep::kNeedsMore;
    if (std::memcmp(name, open.data(), open.size()) != 0 || Is(name[open.size()], kNameChar)) return EStep::kGivesUp;
    const char* const at = SkipBlanks(name + open.size(), last);
    if (at == last) return EStep::kNeedsMore;
    if (*at != '>') return EStep::kGivesUp;
    MoveTo(at + 1);
    m_openNames.resize(start);
    m_openNameStarts.pop_back();
    if (m_openNameStarts.empty()) m_place = EPlace::kAfterRoot;
    m_handler.EndElement();
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanComment() {
    // No "--" within, and none but that of the end before the ">".
    const std::string_view markup(Here(), End());
    const std::size_t dashes = markup.find("--", 4);
    if (dashes == std::string_view::npos || dashes + 2 == markup.size()) return EStep::kNeedsMore;
    if (markup[dashes + 2] != '>' || !HasTakenCharacters(markup.data() + 4, markup.data() + dashes)) {
        return EStep::kGivesUp;
    }
    MoveTo(markup.data() + dashes + 3);
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanCDATA() {
    constexpr std::size_t kStart = std::string_view("<![CDATA[").size();
    const std::string_view markup(Here(), End());
    const std::size_t close = markup.find("]]>", kStart);
    if (close == std::string_view::npos) return EStep::kNeedsMore;
    const char* at = markup.data() + kStart;
    const char* const last = markup.data() + close;
    if (!HasTakenCharacters(at, last)) return EStep::kGivesUp;
    for (const char* cr = std::find(at, last, '\r'); cr != last; cr = std::find(at, last, '\r')) {
        if (cr != at) m_handler.Characters(std::string_view(at, cr));
        m_handler.Characters("\n");
        at = cr + 1 != last && cr[1] == '\n' ? cr + 2 : cr + 1;
    }
    if (at != last) m_handler.Characters(std::string_view(at, last));
    MoveTo(last + 3);
    return EStep::kDone;
}

XMLScanner::EStep XMLScanner::ScanProcessingInstruction() {
    const std::string_view markup(Here(), End());
    const char* const target = markup.data() + 2;
    const char* const last = markup.data() + markup.size();
    if (target == last) return EStep::kNeedsMore;
    if (!Is(*target, kNameStart)) return EStep::kGivesUp;
    const char* const targetEnd = SkipName(target + 1, last);
    const std::string_view name(target, targetEnd);
    // "xml" in any case is reserved, and is the declaration only at the very start.
    if (TextView(name.substr(0, 3)).EqualsIgnoringCase("xml")) return EStep::kGivesUp;
    const std::size_t close = markup.find("?>", static_cast<std::size_t>(targetEnd - markup.data()));
    if (close == std::string_view::npos) return EStep::kNeedsMore;
    const char* const data = markup.data() + close;
    if (targetEnd != data && (!Is(*targetEnd, kBlank) || !HasTakenCharacters(targetEnd, data))) {
        return EStep::kGivesUp;
    }
    MoveTo(data + 2);
    m_handler.ProcessingInstruction(name);
    return EStep::kDone;
}

}  // namespace lanthorn
