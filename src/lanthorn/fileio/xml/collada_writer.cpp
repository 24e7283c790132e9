/*
 * Writes a tree of templates as a COLLADA document, by calling a start callback, the children and
 * then an end callback for each template that is not skipped. CQELParser::WriteCOLLADA writes the
 * XML header and passes the roots on, and WriteCOLLADATemplate handles one template and its
 * subtree. WritersOf decides which callbacks run, so that a known start callback is paired with an
 * end callback that fits it. The callbacks share the parser's output and work out indentation from
 * a level that is the depth plus 1. Start and end callbacks must agree on whether a tag is open,
 * which both ask of IsEmptyElement.
 */
#include "lanthorn/fileio/xml/collada_writer.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/filters/filter.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/schema/schema.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/value_text.h"
#include "lanthorn/fileio/xml/xml_text.h"

namespace lanthorn {
namespace {

using enum EVariantType;

/// A write callback with the write-end callback that closes the tag it leaves open, if any.
struct WriterPair {
    TemplateWriter start;
    TemplateWriter end;
};

constexpr WriterPair kProductWriters = {WriteTemplateAsCOLLADA, WriteTemplateAsCOLLADAEnd};
// A null end means that the start callback leaves no tag open. The end is looked up by the start
// callback, so a template's own end callback cannot add a tag to a writer that has already closed
// its element.
constexpr WriterPair kWriterPairs[] = {
    {WriteCOLLADAElement, WriteCOLLADAElementEnd},
    kProductWriters,
    {WriteCOLLADANothing, nullptr},
    {WriteCOLLADACustomPSet, WriteCOLLADAElementEnd},
    {WriteCOLLADAElementAndEnd, nullptr},
    {WriteCOLLADAParameterInfo, nullptr},
    {WriteCOLLADAInstanceAnimation, nullptr},
    {WriteCOLLADATransform, nullptr},
};

bool IsEndTagWriter(TemplateWriter writer) {
    return writer == WriteCOLLADAElementEnd || writer == WriteTemplateAsCOLLADAEnd;
}

/// The template's own callbacks, unless they are known not to give balanced XML.
WriterPair WritersOf(const CdotQELTemplate& source) {
    const WriterPair own = {source.GetWriteCallback(), source.GetWriteEndCallback()};
    const auto* known = std::ranges::find(kWriterPairs, own.start, &WriterPair::start);
    const bool isKnown = known != std::end(kWriterPairs);
    // An unknown callback is used together with its own end callback. A null one, an end-tag
    // writer in the start position and a dotQEL writer fall through to the product writers
    // instead.
    if (!isKnown && own.start && !IsEndTagWriter(own.start) && !IsDotQELWriter(own.start)) return own;

    WriterPair writers = isKnown ? *known : kProductWriters;
    // Either end-tag writer closes the same tag, so the template's choice is kept for its
    // indentation. A template with WriteCOLLADAElement and WriteTemplateAsCOLLADAEnd keeps that
    // pair, while one with WriteCOLLADANothing gets no end callback whatever it carries.
    if (writers.end && IsEndTagWriter(own.end)) writers.end = own.end;
    return writers;
}

bool HasChildren(const CdotQELTemplate& source) {
    return source.GetChildren().GetCount() > 0;
}

bool IsWrittenAsProduct(const CdotQELTemplate& source) {
    return WritersOf(source).start == WriteTemplateAsCOLLADA;
}

/// Only the element writer knows the form `<name/>`.
bool IsEmptyElement(const CdotQELTemplate& source) {
    const CCOLLADATemplate* element = AsElement(&source);
    // Product templates and custom property sets get a full start tag whatever their write style,
    // so they must not count as empty, or their end tag would be left out.
    return element && element->GetWriteStyle() == EWriteStyle::kEmptyElement && !HasChildren(source) &&
           !IsWrittenAsProduct(source) && source.GetWriteCallback() != WriteCOLLADACustomPSet;
}

// A skipped name matches the template's own name or an alias: the profile of the technique in an
// "extra", or the instance name of a "QEL_CustomPSet". An empty alias matches nothing.
bool IsSkipped(const CdotQELTemplate& source, std::span<const std::string> skippedNames) {
    TextView alias;
    if (source.IsNamed("extra")) alias = AttributeOf(source.GetChildren().Find("technique"), "profile");
    if (source.IsNamed("QEL_CustomPSet")) alias = source.InstanceName();
    return std::ranges::any_of(
        skippedNames, [&](TextView name) { return source.IsNamed(name) || (!alias.empty() && alias == name); });
}

std::string TagName(const CdotQELTemplate& source) {
    return XMLElementName(source, source.TypeName());
}

void WriteAttributes(TokenWriter& out, const std::vector<std::string>& attributes) {
    for (const std::string& attribute : attributes) out.Char(' ').Text(attribute);
}

// Asks IsEmptyElement again after the children are written, so a callback must not change the
// write style or the children in between, or the tags no longer match.
void WriteEndTag(TokenWriter& out, const CdotQELTemplate& source, int tabs) {
    if (!IsEmptyElement(source)) out.Indent(tabs).Text("</").Text(TagName(source)).Text(">\n");
}

/// An array of integers or floats. With a width above 0 a new line starts before every that many.
void WriteList(TokenWriter& out, const TinyVariant& array, int width, int tabs) {
    const std::span<const float> floats = array.Elements<float>();
    const std::span<const std::int32_t> integers = array.Elements<std::int32_t>();
    for (int i = 0, count = array.Count(); i < count; ++i) {
        if (i > 0) out.Char(' ');
        // Index 0 breaks too, so a broken list starts on a line of its own. With a width of 3,
        // eight values break before indexes 0, 3 and 6 and give rows of 3, 3 and 2.
        if (width > 0 && i % width == 0) out.Char('\n').Indent(tabs);
        floats.empty() ? out.Int(integers[i]) : out.SchemaFloat(floats[i]);
    }
}

void WriteElementValue(TokenWriter& out, const CdotQELParam& param, int level) {
    const TinyVariant& value = param.GetValue();
    if (value.Type() == kIntArray || value.Type() == kFloatArray) {
        // The array's second type serves as the number of values in a row; 0 keeps them on one
        // line.
        WriteList(out, value, value.SecondType(), level);
        // Puts the end tag on its own line below the values, at the depth of the start tag.
        // WriteCOLLADAElementEnd adds no indentation for an element without children and relies on
        // this.
        out.Char('\n').Indent(level - 1);
    } else {
        out.Text(value.IsString() ? XMLContent(param) : ValueText(value));
    }
}

void WriteProductValue(TokenWriter& out, const TinyVariant& value, int level) {
    constexpr int kShortestBrokenList = 8;
    switch (value.Type()) {
        case kDouble: out.Text(FormatSchemaDouble(value.AsDouble())); break;
        // Seven floats stay on one line, while eight are broken into rows of three.
        case kFloatArray: WriteList(out, value, value.Count() >= kShortestBrokenList ? 3 : 0, level - 1); break;
        case kString: out.Char('"').Text(EscapeXMLText(value.Text())).Char('"'); break;
        default: out.Text(ValueText(value, ETruthSpelling::kUpperCase));
    }
}

TextView CustomTypeLabel(EVariantType type) {
    switch (type) {
        case kBool: return "Boolean";
        case kUByte: return "Small Integer Number";
        case kByte:
        case kShort:
        case kInt:
        case kUInt:
        case kLong:
        case kULong:
        case kPointer: return "Integer";
        case kFloat:
        case kDouble: return "Floating Point Number";
        case kString: return "Text";
        default: return "";
    }
}

/// Empty for a type without a label.
std::string CustomValueText(const TinyVariant& value) {
    // Strings and types without a label take the variant's own text. The labelled types left after
    // float and double are written as integers, booleans and pointers included.
    if (value.IsString() || CustomTypeLabel(value.Type()).empty()) return std::string(value.Text());
    if (value.Type() == kFloat) return FormatSchemaFloat(value.AsFloat());
    return value.Type() == kDouble ? FormatSchemaDouble(value.AsDouble()) : FormatInt(value.AsInt());
}

}  // namespace

int WriteCOLLADAElement(CQELParser& parser, CdotQELTemplate& source, int level) {
    TokenWriter& out = parser.Output();
    out.Indent(level - 1).Char('<').Text(TagName(source));
    WriteAttributes(out, XMLAttributes(source));
    if (IsEmptyElement(source)) return parser.WriteString("/>\n");

    out.Char('>');
    for (const CdotQELParam* param : source.Params()) {
        if (param != source.Params().Item(0)) out.Char(' ');
        WriteElementValue(out, *param, level);
    }
    // Children start on a new line, while without them the end tag follows the value directly.
    if (HasChildren(source)) out.Char('\n');
    return kOk;
}

int WriteCOLLADAElementEnd(CQELParser& parser, CdotQELTemplate& source, int level) {
    // Indents only where the output is at the start of a line: after children, or after the
    // parameter lines of a product template.
    WriteEndTag(parser.Output(), source, HasChildren(source) || IsWrittenAsProduct(source) ? level - 1 : 0);
    return kOk;
}

// The element is closed before WriteCOLLADATemplate gets to the children, so these would follow
// the end tag rather than stand inside it.
int WriteCOLLADAElementAndEnd(CQELParser& parser, CdotQELTemplate& source, int level) {
    WriteCOLLADAElement(parser, source, level);
    return WriteCOLLADAElementEnd(parser, source, level);
}

int WriteTemplateAsCOLLADA(CQELParser& parser, CdotQELTemplate& source, int level) {
    TokenWriter& out = parser.Output();
    // Stands one tab deeper than the tag of WriteCOLLADAElement at the same level;
    // WriteTemplateAsCOLLADAEnd indents to match.
    out.Indent(level).Char('<').Text(TagName(source)).Text(">\n");
    int remaining = source.Params().GetCount();
    for (const CdotQELParam* param : source.Params()) {
        out.Indent(level + 1).Text("<qel_param sid=\"").Text(EscapeXMLAttribute(param->Name())).Text("\">");
        WriteProductValue(out, param->GetValue(), level);
        if (--remaining > 0) out.Char(' ');
        out.Text("</qel_param>\n");
    }
    return kOk;
}

int WriteTemplateAsCOLLADAEnd(CQELParser& parser, CdotQELTemplate& source, int level) {
    WriteEndTag(parser.Output(), source, level);
    return kOk;
}

int WriteCOLLADACustomPSet(CQELParser& parser, CdotQELTemplate& source, int level) {
    constexpr int kLeadingParameters = 2;
    TokenWriter& out = parser.Output();
    out.Indent(level).Text(Join("<", TagName(source), " name=\"", EscapeXMLAttribute(source.InstanceName()), "\">\n"));
    int index = 0;
    for (const CdotQELParam* param : source.Params()) {
        const TinyVariant& value = param->GetValue();
        out.Indent(level + 1);
        // The first two parameters become elements named after themselves. Their order in the
        // template therefore decides their form, and one inserted before them would push the
        // second into a "QEL_Parameter".
        if (index++ < kLeadingParameters) {
            const std::string name = XMLElementName(source, param->Name());
            out.Text(Join("<", name, ">", EscapeXMLText(value.Text()), "</", name, ">\n"));
        } else {
            out.Text(Join("<QEL_Parameter id=\"", EscapeXMLAttribute(param->Name()), "\" type=\"",
                          CustomTypeLabel(value.Type()), "\" value=\"", EscapeXMLAttribute(CustomValueText(value)),
                          "\"/>\n"));
        }
    }
    // Prepares the line of the end tag, since WriteCOLLADAElementEnd adds no tabs when there are
    // no children.
    out.Indent(level);
    return kOk;
}

int WriteCOLLADAParameterInfo(CQELParser& parser, CdotQELTemplate& source, int) {
    CdotQELParams attributes;
    attributes.Add("url", TinyVariant::String(Join("#", source.InstanceName())));
    for (const CdotQELParam* param : source.Params()) {
        const TinyVariant& value = param->GetValue();
        // A pointer is passed on with an empty text here, whereas WriteCOLLADACustomPSet writes it
        // as an integer.
        attributes.Add(param->Name(), TinyVariant::String(value.Type() == kPointer ? "" : CustomValueText(value)));
    }
    WriteAttributes(parser.Output().Text("<QEL_ParameterInfo"), XMLAttributes(source, attributes));
    return parser.WriteString("/>");
}

int WriteCOLLADAInstanceAnimation(CQELParser& parser, CdotQELTemplate& source, int level) {
    parser.WriteIndent(level - 1);
    return parser.WriteString(Join("<instance_animation url=\"#", EscapeXMLAttribute(source.InstanceName()), "\"/>\n"));
}

int WriteCOLLADANothing(CQELParser&, CdotQELTemplate&, int) {
    return kOk;
}

int CQELParser::WriteCOLLADA() {
    m_chain->SetHeader("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    m_chain->WriteHeader();
    return WriteTemplates(m_roots, 0);
}

int CQELParser::WriteCOLLADATemplate(CdotQELTemplate& source, int depth) {
    if (IsSkipped(source, m_skippedTemplates) ||
        std::ranges::any_of(m_skippedOnes, [&](const auto& skipped) { return skipped.Get() == &source; })) {
        // Returns before the children, so the whole subtree is left out. WriteCOLLADANothing, in
        // contrast, drops only the template's own tag.
        return kOk;
    }

    const WriterPair writers = WritersOf(source);
    int status = writers.start(*this, source, depth + 1);
    if (status == kOk) status = WriteTemplates(source.GetChildren(), depth + 1);
    // A status other than kOk from the start callback or the children ends the work at once, and
    // the end tag is then not written.
    return status == kOk && writers.end ? writers.end(*this, source, depth + 1) : status;
}

void CQELParser::AddSkippedTemplate(TextView name) {
    m_skippedTemplates.emplace_back(name);
}

// Skips this one object, compared by address, and not others of the same name. The entry stays
// until ClearSkippedTemplates.
void CQELParser::AddSkippedTemplate(const CdotQELTemplate& source) {
    m_skippedOnes.emplace_back(&source);
}

void CQELParser::ClearSkippedTemplates() {
    m_skippedTemplates.clear();
    m_skippedOnes.clear();
}

}  // namespace lanthorn
