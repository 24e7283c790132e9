/*
 * Turns arbitrary bytes into names, escaped texts and `name="text"` pairs that fit XML 1.0.
 * `TakeCharacter` decodes one character at a time, the range tables judge it and `AppendUTF8`
 * encodes the outcome; raw markup alone skips this, once `IsWellFormedContent` accepts it. Names
 * go through `QualifiedName`, which keeps a prefix if the template or one of its parents declares
 * it. Both forms of `XMLAttributes` first collect finished names and texts and then drop
 * duplicates, because different names can become equal when they are made valid.
 */
#include "lanthorn/fileio/xml/xml_text.h"

#include <algorithm>
#include <set>
#include <span>

#include "lanthorn/fileio/xml/collada_reader.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/value_text.h"

namespace lanthorn {
namespace {

// Both bounds belong to the range, so a single character has itself as first and last.
struct CharacterRange {
    char32_t first;
    char32_t last;
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The productions of XML 1.0, without the colon and without names beyond U+FFFF.
constexpr CharacterRange kCharacters[] = {
    {0x20, 0xD7FF}, {'\t', '\n'}, {'\r', '\r'}, {0xE000, 0xFFFD}, {0x10000, 0x10FFFF}};
constexpr CharacterRange kNameStarts[] = {{'a', 'z'},       {'A', 'Z'},       {'_', '_'},       {0xC0, 0xD6},
                                          {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},
                                          {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF},
                                          {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}};
constexpr CharacterRange kNameContinuations[] = {
    {'0', '9'}, {'-', '.'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

bool IsIn(std::span<const CharacterRange> ranges, char32_t character) {
    return std::ranges::any_of(
        ranges, [character](CharacterRange range) { return character >= range.first && character <= range.last; });
}

/// Consumes one character of a text that is not empty.
char32_t TakeCharacter(std::string_view& text) {
    // Indexed by sequence length. A sequence that decodes to less than its entry is overlong and
    // refused: C0 80 gives 0, which is below 0x80, so C0 is taken as U+00C0.
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0xC0 || lead >= 0xF8 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;

    // The mask leaves the payload of the lead byte, 0x1F for a length of two. C3 A9 thus gives 3
    // << 6 | 0x29 = 0xE9. For a length of one this value goes unused.
    char32_t character = lead & (0x7F >> length);
    std::size_t used = 1;
    for (; used < std::min(length, text.size()) && (text[used] & 0xC0) == 0x80; ++used) {
        character = character << 6 | (text[used] & 0x3F);
    }
    const bool isSequence = length > 1 && used == length && character >= kSmallestOfLength[length];
    // A broken sequence gives up its first byte only, so the bytes behind it are decoded afresh:
    // C3 41 yields U+00C3 and then "A".
    text.remove_prefix(isSequence ? length : 1);
    return isSequence ? character : lead;
}

// Null means that the character needs no reference. ">" has one because "]]>" may not stand in
// character data, and a carriage return because a parser would turn it into a line feed.
TextView Reference(char32_t character, bool inAttribute) {
    switch (character) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '\r': return "&#13;";
        case '"': return inAttribute ? "&quot;" : nullptr;
        case '\t': return inAttribute ? "&#9;" : nullptr;
        case '\n': return inAttribute ? "&#10;" : nullptr;
        default: return nullptr;
    }
}

std::string Escape(std::string_view text, bool inAttribute) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const char32_t character = TakeCharacter(text);
        if (const TextView reference = Reference(character, inAttribute); !reference.IsNull()) {
            escaped += reference;
        } else {
            // Surrogates and values above 0x10FFFF come out of the decoder as characters and are
            // caught here: ED A0 80 decodes to 0xD800 and becomes U+FFFD.
            AppendUTF8(escaped, IsIn(kCharacters, character) ? character : kReplacementCharacter);
        }
    }
    return escaped;
}

// Makes a name without a colon, and never an empty one. A character that may only continue a name
// gets "_" in front when it comes first, and any other unfit one is replaced: "1a" becomes "_1a",
// "a b" becomes "a_b", and "" becomes "_".
std::string LocalName(std::string_view name) {
    std::string valid;
    while (!name.empty()) {
        const char32_t character = TakeCharacter(name);
        const bool canStart = IsIn(kNameStarts, character);
        const bool canContinue = canStart || IsIn(kNameContinuations, character);
        if (valid.empty() && canContinue && !canStart) valid += '_';
        AppendUTF8(valid, canContinue ? character : U'_');
    }
    return valid.empty() ? "_" : valid;
}

bool IsDeclared(const CdotQELTemplate& scope, TextView prefix) {
    const std::string declaration = Join("xmlns:", prefix);
    for (const CdotQELTemplate* holder = &scope; holder; holder = holder->GetParent()) {
        // An empty declaration does not count and the search goes on to the parent, in keeping
        // with `NotReplaced`, which does not write one.
        if (!AttributeOf(holder, declaration).empty()) return true;
    }
    return prefix == "xml";
}

// Splits at the first colon only, so with "a" declared "a:b:c" becomes "a:b_c", and without it
// "a_b_c". The prefix "xmlns" is kept for attributes alone. Declaration and use of a prefix pass
// through the same `LocalName`, so they still match after a change: "xmlns:1p" and "1p:x" become
// "xmlns:_1p" and "_1p:x".
std::string QualifiedName(const CdotQELTemplate& scope, TextView name, bool isAttribute) {
    const std::size_t colon = name.find(':');
    if (colon == TextView::npos) return LocalName(name);
    const TextView prefix = name.substr(0, colon);
    const bool isBound = prefix == "xmlns" ? isAttribute : IsDeclared(scope, prefix);
    return isBound ? Join(LocalName(prefix), ":", LocalName(name.substr(colon + 1))) : LocalName(name);
}

/// `name="text"` for each of the written names and texts that no later one of the same name replaces.
std::vector<std::string> NotReplaced(const std::vector<std::pair<std::string, std::string>>& written) {
    std::vector<std::string> pairs;
    std::set<std::string_view> names;
    // Walking backwards lets the last of equal names win, and the pairs are put back in order at
    // the end: a=1, b=2, a=3 gives b, then a=3. The set holds views into `written`, which must
    // stay unchanged meanwhile.
    for (auto attribute = written.rbegin(); attribute != written.rend(); ++attribute) {
        const auto& [name, text] = *attribute;
        // XML 1.0 cannot take the declaration of a prefix back.
        if (names.insert(name).second && !(text.empty() && name.starts_with("xmlns:"))) {
            pairs.push_back(Join(name, "=\"", text, "\""));
        }
    }
    std::ranges::reverse(pairs);
    return pairs;
}

}  // namespace

// Does not check the character, so callers must pass a Unicode scalar value. U+00E9 has one
// trailing byte: 0xC0 | 3 gives C3, then 0x80 | 0x29 gives A9.
void AppendUTF8(std::string& out, char32_t character) {
    constexpr char32_t kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    int trailing = character < 0x80 ? 0 : character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLeadMarks[trailing] | character >> 6 * trailing);
    while (trailing-- > 0) out += static_cast<char>(0x80 | (character >> 6 * trailing & 0x3F));
}

std::string EscapeXMLText(TextView text) {
    return Escape(text, false);
}

std::string EscapeXMLAttribute(TextView text) {
    return Escape(text, true);
}

// Raw text that fails the test is escaped like any other, so it cannot break the document around
// it.
std::string XMLContent(const CdotQELParam& param) {
    const TextView text = param.GetValue().Text();
    const bool isMarkup = param.GetFlags() == CdotQELParam::kWriteRaw && IsWellFormedContent(text);
    return isMarkup ? std::string(text) : EscapeXMLText(text);
}

std::string XMLElementName(const CdotQELTemplate& scope, TextView name) {
    return QualifiedName(scope, name, false);
}

std::vector<std::string> XMLAttributes(const CdotQELTemplate& scope, const CdotQELParams& attributes) {
    std::vector<std::pair<std::string, std::string>> written;
    for (const CdotQELParam* attribute : attributes) {
        written.emplace_back(QualifiedName(scope, attribute->Name(), true),
                             EscapeXMLAttribute(ValueText(attribute->GetValue())));
    }
    return NotReplaced(written);
}

std::vector<std::string> XMLAttributes(const CdotQELTemplate& source) {
    std::vector<std::pair<std::string, std::string>> written;
    // The element is its own scope, so prefixes that it declares itself are bound for its
    // attributes as well.
    if (const CCOLLADATemplate* element = AsElement(&source)) {
        element->ForEachAttributeText([&](TextView name, TextView text) {
            written.emplace_back(QualifiedName(source, name, true), EscapeXMLAttribute(text));
        });
    }
    return NotReplaced(written);
}

}  // namespace lanthorn
