// Turns the text of a COLLADA element into typed values.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "lanthorn/base/text_view.h"
#include "lanthorn/fileio/templates/variant.h"
#include "lanthorn/fileio/xml/value_types.h"

namespace lanthorn {

class CCOLLADATemplate;
class CdotQELParams;
class CQELParser;

/// What an element's content is read as, by its name or its "type", and how much of it its "count" asks for.
struct ElementContentType {
    /// As `GetCOLLADAValueType`.
    ECOLLADAValueType code;
    /// As `GetCOLLADAValueCount`.
    int splitCount;
    /// The "count" attribute, -1 when there is none, and at most as many as a list that is split needs.
    int count;
    /// By the element's name, whatever its "type".
    EFloatListForm form;
};
/// Looks at each attribute once. `byName` is the `GetCOLLADAValueTypeOfName` of the element's name.
ElementContentType ContentTypeOf(const CCOLLADATemplate& element, COLLADAValueTypeOfName byName);
ElementContentType ContentTypeOf(const CCOLLADATemplate& element);

/// The number of values that the element's "count" attribute makes `ReadElementContent` allocate; 0 when none.
int DeclaredValueCount(const ElementContentType& type);

/// Appends the values that the element's COLLADA type calls for, or else those of its definition in the parser's
/// schema, or else the text itself. The type is the element's `ContentTypeOf`.
void ReadElementContent(CQELParser& parser, CCOLLADATemplate& element, const ElementContentType& type, TextView text);

/// Reads the numbers of a long list while its text arrives, to the values that `ReadElementContent` would read from
/// the whole text, so that the text is never held whole. It takes the lists that are read as one array: those of
/// integers, and the floats of a "float_array". The operations throw `std::bad_alloc`.
class ListContentReader {
public:
    /// Null unless the element's content is such a list.
    static std::unique_ptr<ListContentReader> For(const CCOLLADATemplate& element);
    /// `declared` is the count that the element's reading takes: below 1 for all values.
    ListContentReader(ECOLLADAValueType code, int declared);

    /// Reads the words of the text before its last separator and returns their length: that much of the text is
    /// used up, and the rest must start the next text.
    std::size_t Read(std::string_view text);
    /// As `Read` of the text from `start` on, with the piece behind it, but reads the piece where it stands: only the
    /// word that the text and the piece share is copied. What is left of both is the text from `start` on after.
    void ReadOn(std::string& text, std::size_t start, std::string_view piece);
    /// Whether the element has any content at all once this is the rest of its text: one that is only blanks has none.
    bool HasContent(std::string_view rest) const;
    /// Reads the rest of the text and gives the element its values, as `ReadElementContent` does.
    void Finish(CQELParser& parser, CCOLLADATemplate& element, std::string_view rest);

private:
    template <typename Element>
    void Scan(std::string_view text);
    void Take(std::string_view text, char next);

    ECOLLADAValueType m_code;
    /// Below 1 when all values are read, else the exact number of values.
    int m_declared;
    TinyVariant m_values;
    bool m_isBlank = true;
    bool m_hasMore = false;
    bool m_hasCommaBetweenDigits = false;
    /// The last byte that was used up.
    char m_previous = ' ';
};

/// An array of exactly `count` numbers, with 0 for those that the text lacks. A count below 1 takes all that it has
/// and is set to their number.
TinyVariant TextToFloatArray(TextView text, int& count);
TinyVariant TextToIntegerArray(TextView text, int& count);
TinyVariant TextToFixedFloatArray(TextView text, int count);
TinyVariant TextToFixedIntegerArray(TextView text, int count);
/// "true" in any case and "1" are true.
TinyVariant TextToFixedBoolArray(TextView text, int count);

/// -1 when the element has no "count".
int GetCountAttribute(const CCOLLADATemplate& element);
/// By the "type" attribute when that names a type, else by the element's name.
ECOLLADAValueType GetCOLLADAValueType(const CCOLLADATemplate& element);
int GetCOLLADAValueCount(const CCOLLADATemplate& element);

/// Replaces a list that starts with an array of floats by `count` single floats, unless the count is 1.
void SplitFloatArrayParameter(CdotQELParams& params, int count);

}  // namespace lanthorn
