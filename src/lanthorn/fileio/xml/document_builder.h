#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/element_content.h"
#include "lanthorn/fileio/xml/value_types.h"

namespace lanthorn {

/// Well-formed XML that is not safe to read on.
class RefusedDocument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the builder reads from the name of an element, which a reader finds once for each name of a document.
struct ElementNameKind {
    ElementNameKind() = default;
    explicit ElementNameKind(TextView name);

    /// Its `GetCOLLADAValueTypeOfName`.
    COLLADAValueTypeOfName valueType;
    bool isExtra = false;
    bool isTechnique = false;
    /// Another tool's data, whatever holds it.
    bool isForeignProfile = false;
};

/// Builds the element tree of a document from its tags and texts, in document order. The root goes to the parser when
/// it closes, and dies with the builder otherwise. The operations throw `RefusedDocument`.
///
/// An element joins its parent when the parent closes, so that each list of children is made once, at its size.
class DocumentBuilder {
public:
    /// The file's size in bytes bounds the values that "count" attributes may declare, all together.
    DocumentBuilder(CQELParser& parser, std::int64_t fileSize);

    /// An element for `Open`, from storage that the document's elements share, with its attributes.
    std::unique_ptr<CCOLLADATemplate> NewElement(std::span<const DocumentAttribute> attributes) {
        return m_arena.NewElement(attributes);
    }
    /// `kind` is that of the element's name.
    void Open(std::unique_ptr<CCOLLADATemplate> element, const ElementNameKind& kind);
    /// The character data of the innermost open element is to be appended here, and `TextAdded` called after.
    std::string& CollectedText() { return m_text; }
    /// Reads what it can of a long list, so that its text is not held whole.
    void TextAdded();
    /// Appends a piece of the character data of the innermost open element, and reads what it can of a long list:
    /// once the list is read as it arrives, the piece goes to it without a copy.
    void AddText(std::string_view text);
    void Close();

private:
    struct OpenElement {
        CCOLLADATemplate* element = nullptr;
        /// Where it is in the unattached elements; its children follow it there.
        std::size_t unattachedIndex = 0;
        /// Where its own text starts in the collected text, behind the texts of its ancestors.
        std::size_t textStart = 0;
        bool inExtra = false;
        /// Another tool's data, whose names mean nothing here: all of it stays text.
        bool isForeign = false;
        /// Whether a list that has grown long is yet to be asked for a reader.
        bool mayReadAsList = true;
        COLLADAValueTypeOfName byName;
        /// Has read the front of the text, which is gone from the collected text.
        std::unique_ptr<ListContentReader> list;
    };

    void AttachChildren(const OpenElement& open);
    /// Fails as the whole document when the element's count asks for more values than the file can hold.
    void ClaimValues(const CCOLLADATemplate& element, const ElementContentType& type);
    void StoreContent(const OpenElement& open, TextView text);

    CQELParser& m_parser;
    std::int64_t m_unclaimedValues;
    ElementArena m_arena;
    /// Each open element, followed by its children that have closed, in document order.
    std::vector<std::unique_ptr<CCOLLADATemplate>> m_unattached;
    std::vector<OpenElement> m_open;
    std::string m_text;
};

}  // namespace lanthorn
