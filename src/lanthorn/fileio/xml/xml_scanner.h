// Reads the plainest XML documents, which are nearly all that tools write, without the XML library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/base/file.h"

namespace lanthorn {

/// An attribute as a start tag gives it: its name as spelt, and its text with references replaced and blanks
/// normalised.
struct ScannedAttribute {
    std::string_view name;
    std::string_view text;
};

/// Receives what an `XMLScanner` reads, in document order. The views are valid during the call only. Whatever an
/// operation throws leaves the scan.
class XMLScanHandler {
public:
    virtual void StartElement(std::string_view name, std::span<const ScannedAttribute> attributes) = 0;
    virtual void EndElement() = 0;
    /// A piece of the character data of the open element, with line ends as "\n" and references replaced.
    virtual void Characters(std::string_view text) = 0;
    virtual void ProcessingInstruction(std::string_view target) = 0;

protected:
    ~XMLScanHandler() = default;
};

/// Reads a document of UTF-8 without a DTD, piece by piece, and checks that it is well-formed as it goes.
///
/// It takes only what it is sure of and gives up at anything else, which another reader must then take from the
/// start: names and references beyond ASCII, characters that XML discourages, any version but 1.0, an encoding that
/// is not UTF-8, a DTD, and every fault of the document.
class XMLScanner {
public:
    /// Reads the file from where it stands. The file and the handler must outlive the scanner.
    XMLScanner(DYFileInterface& file, XMLScanHandler& handler);
    XMLScanner(const XMLScanner&) = delete;
    XMLScanner& operator=(const XMLScanner&) = delete;
    ~XMLScanner();

    /// Whether it read the document whole. Throws what the handler throws, and `std::bad_alloc`.
    bool Scan();

private:
    enum class EStep : std::uint8_t { kDone, kNeedsMore, kGivesUp };
    enum class EPlace : std::uint8_t { kAtStart, kBeforeRoot, kInRoot, kAfterRoot };

    /// Keeps the bytes from the current place on, and reads more behind them. False at the end of the file, and
    /// where a single piece of markup outgrows the longest that the scanner holds.
    bool Refill();
    EStep Step();
    EStep ScanDeclaration();
    EStep ScanText();
    EStep ScanMarkup();
    EStep ScanStartTag();
    /// Appends the rest of an attribute's text from `at` on, and stops at its closing quote.
    EStep ScanAttributeText(const char*& at, char quote);
    EStep ScanEndTag();
    EStep ScanReference();
    EStep ScanComment();
    EStep ScanCDATA();
    EStep ScanProcessingInstruction();

    const char* Here() const { return m_bytes.get() + m_at; }
    const char* End() const { return m_bytes.get() + m_end; }
    void MoveTo(const char* at) { m_at = static_cast<std::size_t>(at - m_bytes.get()); }

    DYFileInterface& m_file;
    XMLScanHandler& m_handler;
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity;
    /// The bytes from `m_at` to `m_end` are yet to be read.
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    bool m_atEndOfFile = false;
    bool m_outgrown = false;
    EPlace m_place = EPlace::kAtStart;
    /// The names of the open elements, one behind the other, and where each starts.
    std::string m_openNames;
    std::vector<std::size_t> m_openNameStarts;
    /// The texts of the attributes of a start tag that are yet to be handled and needed a reference or a blank
    /// replaced, one behind the other, and where each ends.
    std::string m_attributeTexts;
    std::vector<std::size_t> m_attributeEnds;
    std::vector<ScannedAttribute> m_attributes;
};

}  // namespace lanthorn
