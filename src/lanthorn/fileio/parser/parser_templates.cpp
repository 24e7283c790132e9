// From the tokens of a dotQEL body to the template tree, and back.
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/parser/token_reader.h"

namespace lanthorn {
namespace {

using enum EParserMessageLevel;
using EBodyEnd = TokenReader::EBodyEnd;

// The scan has to stop exactly at the end of the text, so a token such as "12abc" does not count
// as a number.
bool IsNumberText(std::string_view text) {
    double number;
    return ScanNumber(text.data(), text.data() + text.size(), number) == text.data() + text.size();
}

int ReadArray(CQELParser& parser, CdotQELTemplate& target, EVariantType type, std::int64_t count, TextView name,
              const char* operation) {
    // The name may be the current token, which does not outlive the reading.
    auto param = std::make_unique<CdotQELParam>(name, type);
    // The parameter joins the target after a complete read; otherwise it is destroyed here with
    // the values it had taken.
    if (parser.ReadNumbers(param->GetValue(), count) == kOk) target.Params().Add(std::move(param));
    return TraceFailure(parser.GetError(), operation);
}

}  // namespace

int ReadTemplateGeneric(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return parser.ReadGenericParameters(definition, target, definition.Params().GetCount());
}

int WriteTemplateGeneric(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    // Writes all parameters, not just as many as the definition has, so custom values appended
    // behind those are written too.
    parser.WriteParameters(source, CQELParser::kAllParameters, indentation);
    return kOk;
}

int CQELParser::ReadIntegerArray(CdotQELTemplate& target, std::int64_t count, TextView name) {
    return ReadArray(*this, target, EVariantType::kIntArray, count, name, "CQELParser::ReadIntegerArray");
}

int CQELParser::ReadFloatArray(CdotQELTemplate& target, std::int64_t count, TextView name) {
    return ReadArray(*this, target, EVariantType::kFloatArray, count, name, "CQELParser::ReadFloatArray");
}

int CQELParser::ReadDoubleArray(CdotQELTemplate& target, std::int64_t count, TextView name) {
    return ReadArray(*this, target, EVariantType::kDoubleArray, count, name, "CQELParser::ReadDoubleArray");
}

const CdotQELParam* CQELParser::FindCustomValue(const CdotQELTemplate& owner, TextView name) {
    OpenTemplate closed{&owner};
    // While the owner is the innermost open template, the map is kept in its m_open entry and
    // serves all its children. For any other owner the local one is filled for this call alone.
    // The keys are views into the parameter names, so the owner's parameters must stay unchanged
    // from the first lookup until its children are read.
    auto& values = (!m_open.empty() && m_open.back().target == &owner ? m_open.back() : closed).customValues;
    if (values.empty()) {
        const CdotQELTemplate* definition = FindReadDefinition(owner.TypeName());
        const CdotQELParams& params = owner.Params();
        // With 5 defined parameters and 7 in the owner, the loop visits indexes 5 and 6; without a
        // definition it visits all. emplace keeps the first of several equal names.
        for (int i = definition ? definition->Params().GetCount() : 0; i < params.GetCount(); ++i) {
            values.emplace(params.Item(i)->Name().View(), params.Item(i));
        }
    }
    const auto found = values.find(name);
    return found == values.end() || name.empty() ? nullptr : found->second;
}

const CdotQELTemplate* CQELParser::FindReadDefinition(TextView typeName) const {
    const CdotQELTemplate* definition = FindDefinition(typeName);
    return definition ? definition : m_extraDefinitions.Find(typeName);
}

int CQELParser::ReadTemplate(TextView typeName, CdotQELTemplate* parent) {
    // With a hook set the lookup waits until the hook has run, since a definition found now could
    // be gone by then.
    return ReadTemplate(typeName, m_templateHook ? nullptr : FindReadDefinition(typeName), parent);
}

int CQELParser::ReadTemplate(TextView typeName, const CdotQELTemplate* definition, CdotQELTemplate* parent) {
    auto target = std::make_unique<CdotQELTemplate>();
    // The type name may be a view of the current token, so it has to be copied before the hook or
    // the code below reads another one. With a definition at hand, the name comes from there
    // instead.
    if (!definition) target->Name().SetText(typeName);
    if (m_templateHook) {
        // The hook may read on, and change the definitions.
        m_templateHook(*this);
        definition = FindReadDefinition(target->TypeName());
    }
    // A defined type has the definition's text, which its many templates share.
    if (definition) target->Name() = definition->Name();

    GetNextTokenAsString();
    // After the type comes an instance name or directly the brace: "Camera eye {" takes two more
    // tokens, "Camera {" one. A brace in quotes is a name. Without a name the empty text is
    // stored, which the writer tells apart from a name never set.
    const bool isNamed = !IsStructureToken();
    target->SetInstanceName(isNamed ? GetCurrentToken() : "");
    if (isNamed) GetNextTokenAsString();
    // m_open holds the enclosing templates, so a root is tested with 0 and exactly
    // kMaxNestingDepth levels pass. The target is not attached yet and is dropped on failure.
    if (std::ssize(m_open) >= kMaxNestingDepth) {
        ReportTooDeep();
        return FailTemplate(*target);
    }

    return definition ? ReadDefinedTemplate(std::move(target), *definition, parent)
                      : ReadUnsupportedTemplate(std::move(target), parent);
}

int CQELParser::ReadDefinedTemplate(std::unique_ptr<CdotQELTemplate> owned, const CdotQELTemplate& definition,
                                    CdotQELTemplate* parent) {
    // Callbacks look at the parent, so a child is attached first. A root joins the tree only once it is complete.
    CdotQELTemplate& target = *owned;
    // After the move the parent owns the template and the reference stays valid, since the object
    // itself does not move. A failed child remains attached and goes when its root is destroyed.
    if (parent) parent->GetChildren().Add(std::move(owned));
    target.TakeCallbacks(definition);

    // A closing brace here would end the parent, so the body never began. The error is set before
    // the callback runs, and the template fails right after it.
    if (m_input->IsClosingBrace()) m_error = kBadToken;
    target.GetReadCallback()(*this, definition, target);
    if (m_error != kOk) return FailTemplate(target);

    // Pushed after the parameters are read, so that children find this template as the innermost
    // one, and popped before the status is looked at, so that the stack stays balanced on failure.
    m_open.push_back({&target});
    const int status = ReadChildren(&target);
    m_open.pop_back();
    if (status != kOk) return status;
    // A value that failed between two children left ReadChildren with 0 and its mark in the error
    // field. Here it becomes 45 for this template.
    if (m_error != kOk) return FailTemplate(target);

    if (!parent) m_roots.Add(std::move(owned));
    return kTemplateRead;
}

int CQELParser::ReadUnsupportedTemplate(std::unique_ptr<CdotQELTemplate> target, CdotQELTemplate* parent) {
    ReportMessage(Join("PLX - Unsupported template (", target->TypeName(), ")"), kError);
    std::string body;
    // The body is taken whole as text, so templates nested in it do not enter the tree. The raw
    // flag on the parameter makes the writer put the text back without layout or quotes.
    const EBodyEnd end = m_input->ReadRawBody(body);
    if (end == EBodyEnd::kNeverOpened) return kNoTemplate;
    if (end == EBodyEnd::kCutOff) return FailTemplate(*target);

    target->Params().Add("Unknown", TinyVariant::String(body))->SetFlags(CdotQELParam::kWriteRaw);
    CdotQELTemplate* copy = m_unsupported.Add(std::make_unique<CdotQELTemplate>(target->TypeName()));
    copy->Params().Add("Unknown", TinyVariant::String(body));
    (parent ? parent->GetChildren() : m_roots).Add(std::move(target));
    return kTemplateRead;
}

/// Reads up to the parent's closing brace or, for the roots, the end of the data. 45 when one of the templates
/// fails; a failure between them is left in the error field.
int CQELParser::ReadChildren(CdotQELTemplate* parent) {
    while (FindTypeName(parent)) {
        const int result = ReadTemplate(GetCurrentToken(), m_templateHook ? nullptr : m_typeDefinition, parent);
        if (result == kBadTemplate) return kBadTemplate;
        // In "Mesh { Foo }" with Foo undefined, the closing brace that follows Foo has been
        // consumed and ends Mesh. At top level there is no parent to end, so the loop goes on.
        if (result == kNoTemplate && parent) break;
    }
    return kOk;
}

/// Moves on to the next token that opens a template, reporting whatever stands before it. False when there is none.
bool CQELParser::FindTypeName(const CdotQELTemplate* parent) {
    // The flag limits the message to one for a run of skipped values.
    for (bool reported = false;; reported = true) {
        // Running out of data is the regular end for the roots. Inside a parent it goes on to the
        // token read, whose error 13 makes the unclosed template fail, and so does a failed input
        // at top level.
        if (!parent && !m_input->SkipSeparators() && !m_input->HasFailed()) return false;
        GetNextTokenAsString();
        if (TraceFailure(m_error, "CQELParser::CheckNextToken") != kOk) return false;
        if (parent && m_input->IsClosingBrace()) return false;
        if (IsTypeName()) return true;

        if (!reported) {
            ReportMessage(Join("PLX - Skipped unread values (", parent ? parent->TypeName() : "top level", ")"),
                          kError);
        }
        std::string skipped;
        // A skipped block is consumed up to its closing brace, because that brace would otherwise
        // end the parent and words in the block could pass for type names.
        if (m_input->IsOpeningBrace() && m_input->ReadRawBody(skipped) == EBodyEnd::kCutOff) m_error = kBadToken;
    }
}

/// Quotes and a comma are the marks of a value. It takes both to hide a defined type, and one to hide any other.
bool CQELParser::IsTypeName() {
    const TextView token = GetCurrentToken();
    m_typeDefinition = FindReadDefinition(token);
    if (m_typeDefinition) return !(m_input->IsQuoted() && m_input->IsListItem());
    return !(m_input->IsQuoted() || m_input->IsListItem() || m_input->IsBrace() || IsNumberText(token));
}

void CQELParser::ReportTooDeep() const {
    ReportMessage(Join("PLX - Templates are nested more than ", FormatInt(kMaxNestingDepth), " deep"), kError);
}

int CQELParser::CheckNesting() const {
    if (m_roots.GetDepth() <= kMaxNestingDepth) return kOk;
    ReportTooDeep();
    return kBadTemplate;
}

// Called for the innermost template that fails. The enclosing levels pass its 45 on without a
// report of their own.
int CQELParser::FailTemplate(const CdotQELTemplate& target) const {
    ReportSeparator();
    ReportMessage("Error reading template.", kInfo);
    ReportMessage(Join("Template type: ", target.TypeName()), kError);
    ReportMessage(Join("Instance name: ", target.InstanceName()), kError);
    ReportFileMessage("Error in scene: ", kError);
    ReportSeparator();
    return kBadTemplate;
}

int CQELParser::WriteTemplate(const CdotQELTemplates& list, int index, int indentation) {
    CdotQELTemplate* source = list.Item(index);
    if (!source) return kBadArgument;
    // WriteTree starts at 0, so the indentation equals the number of enclosing templates and meets
    // the limit that reading applies to m_open.
    if (indentation >= kMaxNestingDepth) return kBadTemplate;
    if (m_format == EFileFormat::kCOLLADA) return WriteCOLLADATemplate(*source, indentation);

    m_output.Indent(indentation).Text(source->TypeName()).Char(' ');
    // A name that was never set leaves its blank behind; the empty name does not.
    const TextView name = source->InstanceName();
    if (!name.empty()) m_output.Word(name);
    // For the type Mesh the empty name gives "Mesh {" with one blank, and a name never set gives
    // "Mesh  {" with two.
    m_output.Text(name.IsNull() || !name.empty() ? " { \n" : "{ \n");

    int status = source->GetWriteCallback()(*this, *source, indentation + 1);
    if (status == kOk) status = WriteTemplates(source->GetChildren(), indentation + 1);
    // The closing brace is written even after a failure, whose status is still returned.
    m_output.Indent(indentation).Text("}\n\n");
    return status;
}

int CQELParser::WriteTemplates(const CdotQELTemplates& list, int indentation) {
    int status = kOk;
    for (int i = 0; i < list.GetCount() && status == kOk; ++i) status = WriteTemplate(list, i, indentation);
    return status;
}

}  // namespace lanthorn
