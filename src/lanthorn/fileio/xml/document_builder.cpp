#include "lanthorn/fileio/xml/document_builder.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {
namespace {

constexpr std::int64_t kMaxReservedText = 128 << 20;
/// The length from which the text of a list is read as it arrives: the values of shorter ones are read at once.
constexpr std::size_t kLongList = std::size_t{1} << 16;

/// `kind` is that of the element's name.
bool IsForeignTechnique(const CCOLLADATemplate& element, const ElementNameKind& kind) {
    if (!kind.isTechnique) return false;
    const TextView profile = element.Attribute("profile");
    return !profile.IsNull() && profile != "QEL";
}

/// One of the blanks that `TextView::Trimmed` takes away.
bool IsTrimmedBlank(char byte) {
    return byte == ' ' || byte == '\n' || byte == '\t' || byte == '\r';
}

}  // namespace

ElementNameKind::ElementNameKind(TextView name)
    : valueType(GetCOLLADAValueTypeOfName(name)),
      isExtra(name == "extra"),
      isTechnique(name == "technique"),
      isForeignProfile(name == "profile_CG") {}

DocumentBuilder::DocumentBuilder(CQELParser& parser, std::int64_t fileSize)
    : m_parser(parser), m_unclaimedValues(fileSize) {
    // Room that is never used costs no memory, while growing would copy the longest text again and again.
    m_text.reserve(std::min(fileSize, kMaxReservedText));
}

void DocumentBuilder::Open(std::unique_ptr<CCOLLADATemplate> element, const ElementNameKind& kind) {
    if (std::ssize(m_open) == kMaxNestingDepth) {
        throw RefusedDocument(Join("elements are nested more than ", FormatInt(kMaxNestingDepth), " deep"));
    }
    const bool hasParent = !m_open.empty();
    const bool inExtra = (hasParent && m_open.back().inExtra) || kind.isExtra;
    const bool isForeign = (hasParent && m_open.back().isForeign) || kind.isForeignProfile ||
                           (inExtra && IsForeignTechnique(*element, kind));
    CCOLLADATemplate* const opened = m_unattached.emplace_back(std::move(element)).get();
    m_open.push_back(
        {opened, m_unattached.size() - 1, m_text.size(), inExtra, isForeign, true, kind.valueType, nullptr});
}

void DocumentBuilder::TextAdded() {
    if (m_open.empty()) return;
    OpenElement& open = m_open.back();
    if (m_text.size() - open.textStart < kLongList) return;
    if (!open.list) {
        // A count that the file cannot hold fails the document when the element closes; until then its text is kept.
        if (!open.mayReadAsList || open.isForeign ||
            DeclaredValueCount(ContentTypeOf(*open.element, open.byName)) > m_unclaimedValues) {
            return;
        }
        open.mayReadAsList = false;
        open.list = ListContentReader::For(*open.element);
        if (!open.list) return;
    }
    m_text.erase(open.textStart, open.list->Read(std::string_view(m_text).substr(open.textStart)));
}

void DocumentBuilder::AddText(std::string_view text) {
    if (!m_open.empty() && m_open.back().list) {
        m_open.back().list->ReadOn(m_text, m_open.back().textStart, text);
        return;
    }
    // Blanks before any other text of the element are trimmed when it closes, whatever follows them; most pieces are
    // the layout between tags.
    if (!m_open.empty() && m_text.size() == m_open.back().textStart && std::ranges::all_of(text, IsTrimmedBlank)) {
        return;
    }
    m_text += text;
    TextAdded();
}

void DocumentBuilder::Close() {
    // It leaves the open elements last, so that it need not move.
    const OpenElement& open = m_open.back();
    AttachChildren(open);

    const std::string_view whole = std::string_view(m_text).substr(open.textStart);
    if (open.list) {
        if (open.list->HasContent(whole)) {
            ClaimValues(*open.element, ContentTypeOf(*open.element, open.byName));
            open.list->Finish(m_parser, *open.element, whole);
        }
    } else if (const TextView trimmed = TextView(whole).Trimmed(); !trimmed.empty()) {
        // Trailing blanks are content, except around children: there they are layout, which a rewrite adds again.
        const bool isLeaf = open.element->GetChildren().GetCount() == 0;
        StoreContent(open, isLeaf ? TextView(whole.substr(trimmed.data() - whole.data())) : trimmed);
    }
    m_text.resize(open.textStart);
    m_open.pop_back();

    if (m_open.empty()) {
        m_parser.Roots().Add(std::move(m_unattached.front()));
        m_unattached.clear();
    }
}

void DocumentBuilder::AttachChildren(const OpenElement& open) {
    const auto first = m_unattached.begin() + static_cast<std::ptrdiff_t>(open.unattachedIndex + 1);
    // As most have none.
    if (first == m_unattached.end()) return;
    open.element->GetChildren().AddAll(std::span(first, m_unattached.end()));
    m_unattached.erase(first, m_unattached.end());
}

void DocumentBuilder::ClaimValues(const CCOLLADATemplate& element, const ElementContentType& type) {
    m_unclaimedValues -= DeclaredValueCount(type);
    if (m_unclaimedValues < 0) {
        throw RefusedDocument(Join("the count of '", element.TypeName(), "' is more than the file can hold"));
    }
}

void DocumentBuilder::StoreContent(const OpenElement& open, TextView text) {
    CCOLLADATemplate& element = *open.element;
    if (open.isForeign) {
        element.AddParameter(nullptr, text);
        return;
    }
    const ElementContentType type = ContentTypeOf(element, open.byName);
    ClaimValues(element, type);
    ReadElementContent(m_parser, element, type, text);
}

}  // namespace lanthorn
