// Parameters and subtrees as text in memory: the flat form of "<...>" fields, and XML.
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/value_text.h"
#include "lanthorn/fileio/xml/xml_text.h"

namespace lanthorn {
namespace {

/// A field ends at the first ">", so that character is escaped, and with it the one that starts an escape.
constexpr std::string_view kEscapedEnd = "&gt;";
constexpr std::string_view kEscapedAmpersand = "&amp;";

// `a>b&c` is written as `<a&gt;b&amp;c>`. A "<" needs no escape, because `ExtractName` takes the
// first "<" as the start of the field and from there looks only for ">".
void AppendField(CDYBCString& out, TextView text) {
    std::string field = "<";
    for (const char& byte : text) {
        field += byte == '>' ? kEscapedEnd : byte == '&' ? kEscapedAmpersand : std::string_view(&byte, 1);
    }
    out.Concat(field += '>');
}

// Goes through the field once, from left to right, and does not look again at what it has
// replaced, so `&amp;gt;` comes back as the text `&gt;` and not as ">". An "&" that starts neither
// escape is kept as it stands.
std::string Unescape(std::string_view field) {
    std::string text;
    while (!field.empty()) {
        const bool isEnd = field.starts_with(kEscapedEnd);
        // For an escaped ampersand the first character is already the right one, so only the
        // length removed below differs.
        text += isEnd ? '>' : field.front();
        field.remove_prefix(isEnd                                  ? kEscapedEnd.size()
                            : field.starts_with(kEscapedAmpersand) ? kEscapedAmpersand.size()
                                                                   : 1);
    }
    return text;
}

// The count goes first because `ReadCounted` needs it to know where the list ends. One parameter
// `a` with the value 1 gives `<1><a><1>`.
void AppendFlat(CDYBCString& out, const CdotQELParams& params) {
    AppendField(out, FormatInt(params.GetCount()));
    for (const CdotQELParam* param : params) param->ToString(out);
}

/// As `AppendFlat` of parameters does, without making parameters of an element's attributes.
void AppendFlatAttributes(CDYBCString& out, const CdotQELTemplate& source) {
    // The count is known only after the walk but must stand before the fields, so these are
    // gathered in a buffer of their own. A source that is not an element gives `<0>`.
    int count = 0;
    CDYBCString fields;
    if (const CCOLLADATemplate* element = AsElement(&source)) {
        element->ForEachAttributeText([&](TextView name, TextView text) {
            AppendField(fields, name);
            AppendField(fields, text);
            ++count;
        });
    }
    AppendField(out, FormatInt(count));
    if (count > 0) out.Concat(fields);
}

// The order of the fields is the format: type name, instance name, attributes, parameters,
// children. `ReadFlat` takes them by position alone, so a change here needs the same change there.
// An element `p` with nothing in it gives `<p><><0><0><0>`.
void AppendFlat(CDYBCString& out, const CdotQELTemplate& source) {
    AppendField(out, source.TypeName());
    AppendField(out, source.InstanceName());
    AppendFlatAttributes(out, source);
    AppendFlat(out, source.Params());
    AppendField(out, FormatInt(source.GetChildren().GetCount()));
    for (const CdotQELTemplate* child : source.GetChildren()) AppendFlat(out, *child);
}

/// Reads a count and then that many items. Every item consumes text, so a false count fails when the text runs out.
template <typename ReadItem>
bool ReadCounted(TextView& text, ReadItem readItem) {
    CDYBCString field;
    if (!CdotQELParam::ExtractName(field, text)) return false;
    int count = ParseInt(field.View());
    // Formatting the number again rejects a field that is not exactly a count in its written form,
    // such as `007` or one with letters behind the digits.
    if (field.View() != FormatInt(count)) return false;
    while (count > 0 && readItem()) --count;
    // Zero reads no item and succeeds. A negative count skips the loop and fails here, as does a
    // count that an unreadable item has left above zero.
    return count == 0;
}

// Each parameter joins the list before it is read, so a failure leaves the ones read so far and
// the unfinished one in `params`.
bool ReadFlat(TextView& text, CdotQELParams& params) {
    return ReadCounted(text, [&] { return params.Add(CdotQELParam::Create())->FromString(text); });
}

// The depth is tested before anything is read, so text that nests too deeply fails instead of
// using up the call stack. The `&&` chain keeps the reads in the order of the format and stops at
// the first failure, with `target` partly filled.
bool ReadFlat(TextView& text, CCOLLADATemplate& target, int depth) {
    return depth <= kMaxNestingDepth && CdotQELParam::ExtractName(target.Name(), text) &&
           CdotQELParam::ExtractName(target.InstanceName(), text) && ReadFlat(text, target.Attributes()) &&
           ReadFlat(text, target.Params()) &&
           ReadCounted(text, [&] { return ReadFlat(text, *target.AddChild(nullptr), depth + 1); });
}

void AppendXML(CDYBCString& out, const CdotQELTemplate& source) {
    const std::string name = XMLElementName(source, source.TypeName());
    out.Concat(Join("<", name, " "));
    // The instance name serves as the id only when there is no "id" attribute, since XML does not
    // allow an attribute twice in a tag.
    if (source.InstanceName().GetLength() > 0 && AttributeOf(&source, "id").IsNull()) {
        out.Concat(Join("id=\"", EscapeXMLAttribute(source.InstanceName()), "\" "));
    }
    for (const std::string& attribute : XMLAttributes(source)) out.Concat(attribute + ' ');
    out.Concat(">");

    // Empty before the first value and a blank from then on, so 1, 2 and 3 become `1 2 3`. A
    // string is written without a separator of its own.
    TextView separator;
    for (const CdotQELParam* param : source.Params()) {
        const TinyVariant& value = param->GetValue();
        out.Concat(value.IsString() ? XMLContent(*param) : Join(separator, ValueText(value)));
        separator = " ";
    }

    // Only an element with children gets this line break. In a leaf it would become part of the
    // content.
    if (source.GetChildren().GetCount() > 0) out.Concat("\r\n");
    for (const CdotQELTemplate* child : source.GetChildren()) AppendXML(out, *child);
    out.Concat(Join("</", name, ">\r\n"));
}

}  // namespace

void CdotQELParam::ToString(CDYBCString& out) const {
    AppendField(out, Name());
    AppendField(out, ValueText(GetValue()));
}

// Skips whatever stands before the "<": `x<ab>cd` gives the name `ab` and leaves `cd`. On failure
// both arguments are unchanged.
bool CdotQELParam::ExtractName(CDYBCString& name, TextView& text) {
    const std::size_t open = text.find('<');
    const std::size_t close = text.find('>', open);
    // Without a "<" the search for ">" starts at `npos` and finds nothing either, so this one test
    // covers both.
    if (close == TextView::npos) return false;
    name.SetText(Unescape(text.substr(open + 1, close - open - 1)));
    text.remove_prefix(close + 1);
    return true;
}

// The value comes back as a string whatever type `ToString` wrote. When only the name can be read,
// it is already set and its field used up.
bool CdotQELParam::FromString(TextView& text) {
    CDYBCString value;
    if (!ExtractName(Name(), text) || !ExtractName(value, text)) return false;
    SetValue(TinyVariant::String(value));
    return true;
}

void CCOLLADATemplate::ToString(CDYBCString& out) const {
    AppendFlat(out, *this);
}

// Moves `text` past the subtree, so that the caller can go on reading behind it. After a failure
// the element holds whatever was read until then.
int CCOLLADATemplate::FromString(TextView& text) {
    return ReadFlat(text, *this, 1) ? kOk : kFailed;
}

void CCOLLADATemplate::ToXMLText(CDYBCString& out) const {
    AppendXML(out, *this);
}

}  // namespace lanthorn
