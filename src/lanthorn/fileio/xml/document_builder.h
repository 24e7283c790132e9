#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

/// Well-formed XML that is not safe to read on.
class RefusedDocument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Builds the element tree of a document from its tags and texts, in document order. The root goes to the parser when
/// it closes, and dies with the builder otherwise. The operations throw `RefusedDocument`.
class DocumentBuilder {
public:
    /// The file's size in bytes bounds the values that "count" attributes may declare, all together.
    DocumentBuilder(CQELParser& parser, std::int64_t fileSize);

    /// The element must have its attributes already.
    void Open(std::unique_ptr<CCOLLADATemplate> element);
    /// The character data of the innermost open element is to be appended here.
    std::string& CollectedText() { return m_text; }
    void Close();

private:
    struct OpenElement {
        CCOLLADATemplate* element = nullptr;
        /// Where its own text starts in the collected text, behind the texts of its ancestors.
        std::size_t textStart = 0;
        bool inExtra = false;
        /// Another tool's data, whose names mean nothing here: all of it stays text.
        bool isForeign = false;
    };

    void StoreContent(const OpenElement& open, TextView text);

    CQELParser& m_parser;
    std::int64_t m_unclaimedValues;
    std::unique_ptr<CCOLLADATemplate> m_root;
    std::vector<OpenElement> m_open;
    std::string m_text;
};

}  // namespace lanthorn
