/*
 * Reads and writes the minimum, maximum and capabilities of a custom value. The limits have no
 * type of their own: the reader looks up the value in the parent template, under this template's
 * instance name, and parses both limits as that value's type. Parsing and formatting are separate
 * functions around the same test for types that have a text form.
 */
#include "lanthorn/fileio/bodies/custom_param_info.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {
namespace {

using enum EVariantType;

enum Parameter { kMinimum, kMaximum, kCapabilities };

bool HasTextForm(const TinyVariant& value) {
    return value.IsNumber() || value.IsString();
}

double ParseNumber(TextView text, EVariantType type) {
    if (type == kFloat || type == kDouble) return ParseDouble(text);
    // A bool becomes 0 or 1, so the text 7 gives 1.
    return type == kBool ? ParseInt(text) != 0 : ParseInt(text);
}

}  // namespace

int ReadTemplate_QEL_CustomParamInfo(CQELParser& parser, const CdotQELTemplate&, CdotQELTemplate& target) {
    // A custom value may well be called "type", like a parameter of the parent's definition.
    const CdotQELTemplate* parent = target.GetParent();
    const CdotQELParam* described = parent ? parser.FindCustomValue(*parent, target.InstanceName()) : nullptr;
    // Without a parent, a matching value or a type with a text form, no token is consumed and the
    // target stays as it is.
    if (!described || !HasTextForm(described->GetValue())) return parser.GetError();
    for (const int index : {kMinimum, kMaximum}) {
        ReadCustomParamValue(target, parser, described->GetValue().Type(), index);
    }
    // The capabilities are read as kULong whatever the type of the described value.
    return ReadCustomParamValue(target, parser, kULong, kCapabilities);
}

int WriteTemplate_QEL_CustomParamInfo(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    for (const int index : {kMinimum, kMaximum, kCapabilities}) {
        WriteCustomParamValue(parser, source, index, indentation);
    }
    return kOk;
}

std::unique_ptr<CdotQELParam> ParseCustomParamValue(TextView text, EVariantType type) {
    // The empty value is made first so that its type can be tested. The parameter returned has no
    // name, and other types give null.
    TinyVariant value(type);
    if (!HasTextForm(value)) return nullptr;
    if (value.IsString()) {
        value.SetText(text);
    } else {
        value.SetNumber(ParseNumber(text, type));
    }
    return std::make_unique<CdotQELParam>(TextView(), std::move(value));
}

int ReadCustomParamValue(CdotQELTemplate& target, CQELParser& parser, EVariantType type, int position) {
    if (parser.GetError() != kOk) return parser.GetError();
    auto param = ParseCustomParamValue(parser.GetNextValueAsString(), type);
    // The error is checked again because fetching the text may have set it; a value from a failed
    // read is dropped.
    if (param && parser.GetError() == kOk) target.Params().Add(std::move(param), position);
    return parser.GetError();
}

std::optional<std::string> FormatCustomParamValue(const CdotQELParam& param) {
    const TinyVariant& value = param.GetValue();
    if (!HasTextForm(value)) return std::nullopt;
    // An empty string becomes a pair of quotes, so that it still shows up as a value in the text.
    if (value.IsString()) return value.Text().empty() ? "\"\"" : std::string(value.Text());
    if (value.Type() == kFloat || value.Type() == kDouble) return FormatGeneral(value.AsDouble());
    return FormatInt(TruncateToInt64(value.AsDouble()));
}

void WriteCustomParamValue(CQELParser& parser, const CdotQELTemplate& source, int index, int indentation) {
    const CdotQELParam* param = source.Params().Item(index);
    TokenWriter& line = parser.Output().Indent(indentation);
    if (param && param->GetValue().IsString()) {
        line.Word(param->GetValue().Text());
    } else {
        // A missing parameter, or one without a text form, is written as 0, so the values after it
        // keep their places.
        line.Text(param ? FormatCustomParamValue(*param).value_or("0") : "0");
    }
    line.Text(",\n");
}

}  // namespace lanthorn
