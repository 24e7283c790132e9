/*
 * Reads and writes templates whose bodies are lists of named entries: typed values, each with a
 * word for its type, and connections made of strings. Reading turns an entry into parameters that
 * carry its name, and writing takes names, types and values back from them. The two word tables
 * serve both directions, by word when reading and by type when writing. Since a template may hold
 * types that have no word, the writers first map each type to one that does.
 */
#include "lanthorn/fileio/bodies/named_values.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/body_reader.h"
#include "lanthorn/fileio/bodies/body_writer.h"

namespace lanthorn {
namespace {

using enum EVariantType;

// The first positions behind the fixed parameters also tell the readers where the body starts. For
// custom sets they double as the number of leading strings, which is 1 or 2.
enum PSetParameter { kFirstCustomValue30 = 1, kFirstCustomValue50 };
enum MaterialParameter { kMaterialConnectionCount, kFirstMaterialConnection };
enum ShaderParameter { kShaderValueCount = 2, kShaderConnectionCount, kFirstShaderValue };
enum InstanceDataParameter { kInstanceValueCount = 1, kFirstInstanceValue };

constexpr int kStringsPerMaterialConnection = 1;
// Every string is a parameter of its own, so these numbers also turn counts of parameters into
// counts of connections.
constexpr int kStringsPerShaderConnection = 2;

struct TypeWord {
    std::string_view word;
    /// The type that it is read as.
    EVariantType type;
};

// Each type that CustomType returns must have an entry here, and each that ShaderType returns one
// in the table below, because StartValue uses the search result without testing it.
constexpr TypeWord kCustomWords[] = {
    {"Boolean", kBool}, {"Small Integer Number", kUByte}, {"Integer", kLong}, {"Floating Point Number", kDouble},
    {"Text", kString},
};
constexpr TypeWord kShaderWords[] = {
    {"STRING", kString}, {"BOOLEAN", kBool}, {"FLOAT", kFloat}, {"INTEGER", kInt}, {"BYTE", kByte},
};

/// The type that a custom value is read back as.
EVariantType CustomType(EVariantType type) {
    // A type without a word of its own, such as a pointer, ends up as kLong.
    if (type == kFloat || type == kDouble) return kDouble;
    return type == kBool || type == kUByte || type == kString ? type : kLong;
}

/// The type that a shader's value is read back as.
EVariantType ShaderType(EVariantType type) {
    if (type == kFloat || type == kDouble) return kFloat;
    if (type == kByte || type == kUByte) return kByte;
    return type == kBool || type == kString ? type : kInt;
}

void ReadValues(BodyReader& body, std::int32_t count, std::span<const TypeWord> words) {
    body.Repeat(count, [&] {
        const std::string name = body.NextText();
        const auto found = std::ranges::find(words, body.NextText(), &TypeWord::word);
        body.Require(found != words.end());
        // An unknown word leaves `found` at the end of the table, so its type may be used only
        // after the Require has held.
        if (body.Ok()) body.Value(name, TinyVariant(found->type));
    });
}

void ReadConnections(BodyReader& body, std::int32_t count, int stringsEach) {
    body.Repeat(count, [&] {
        const std::string name = body.NextText();
        // A connection of two strings becomes two parameters with the same name.
        for (int i = 0; i < stringsEach; ++i) body.Value(name, TinyVariant(kString));
    });
}

/// Writes the name and the type word.
TokenWriter& StartValue(BodyWriter& body, TextView name, EVariantType type, std::span<const TypeWord> words) {
    // Leaves the line open behind the comma, so the caller has to add the value.
    return body.Line().Quoted(name).Char(',').Quoted(std::ranges::find(words, type, &TypeWord::type)->word).Char(',');
}

std::size_t CountParametersFrom(const CdotQELTemplate& source, int first) {
    // With fewer parameters than `first` the difference is negative, and would turn into a huge
    // count without the maximum.
    return std::max(source.Params().GetCount() - first, 0);
}

void WriteShaderValues(BodyWriter& body, const CdotQELParams& params, std::size_t count) {
    for (; count > 0; --count, body.Skip(1)) {
        // Item is used without a test, so the count must not go beyond the parameters that are
        // left.
        const CdotQELParam& param = *params.Item(body.Position());
        const TinyVariant& value = param.GetValue();
        const EVariantType type = ShaderType(value.Type());
        TokenWriter& line = StartValue(body, param.Name(), type, kShaderWords);
        switch (type) {
            case kString: line.Quoted(value.Text()); break;
            case kFloat: line.Text(FormatFloat(value.AsDouble())); break;
            // The byte is written as signed, so a stored 200 goes out as -56.
            case kByte: line.Int(static_cast<std::int8_t>(value.AsInt())); break;
            default: line.Int(value.AsInt());
        }
        line.Text(",\n");
    }
}

void WriteConnections(BodyWriter& body, const CdotQELParams& params, std::size_t count, int stringsEach) {
    for (; count > 0; --count, body.Skip(stringsEach)) {
        TokenWriter& line = body.Line().Quoted(params.Item(body.Position())->Name().View()).Char(',');
        // The name comes from the first parameter of the connection and the strings from all of
        // them. At position 6 with two strings these are 6 and 7, and the skip leads to 8.
        for (int i = 0; i < stringsEach; ++i) line.Quoted(params.Value(body.Position() + i).Text()).Char(',');
        line.Char('\n');
    }
}

int ReadCustomPSet(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, int firstValue) {
    BodyReader body(parser, definition, target, firstValue);
    // The number of values is not kept as a parameter but taken straight from the parser, and only
    // if the fixed parameters were read without error.
    if (body.Ok()) ReadValues(body, parser.GetNextTokenAsInteger(), kCustomWords);
    return body.Status();
}

int WriteCustomPSet(CQELParser& parser, CdotQELTemplate& source, int indentation, int firstValue) {
    std::vector<const CdotQELParam*> written;
    for (int i = firstValue; i < source.Params().GetCount(); ++i) {
        const TinyVariant& value = source.Params().Value(i);
        // Arrays have no type word and are left out. They are sorted out first because the count
        // precedes the values: four values and one array give a count of 4.
        if (!value.IsNumberArray() && value.Type() != kStringArray) written.push_back(source.Params().Item(i));
    }

    BodyWriter body(parser, source, indentation);
    body.Strings(firstValue);
    body.Line().Int(std::ssize(written)).Text(",\n");
    for (const CdotQELParam* param : written) {
        const TinyVariant& value = param->GetValue();
        StartValue(body, param->Name(), CustomType(value.Type()), kCustomWords);
        // A pointer was announced above as "Integer", so a plain 0 stands in for it.
        parser.WriteParameter(value.Type() == kPointer ? TinyVariant::Int(0) : value, 0);
    }
    return kOk;
}

}  // namespace

int ReadTemplate_QEL_CustomPSet30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadCustomPSet(parser, definition, target, kFirstCustomValue30);
}

int WriteTemplate_QEL_CustomPSet30(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteCustomPSet(parser, source, indentation, kFirstCustomValue30);
}

// Differs from the 30 form only in having two leading strings instead of one.
int ReadTemplate_QEL_CustomPSet50(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return ReadCustomPSet(parser, definition, target, kFirstCustomValue50);
}

int WriteTemplate_QEL_CustomPSet50(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    return WriteCustomPSet(parser, source, indentation, kFirstCustomValue50);
}

int ReadTemplate_QEL_Material(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kFirstMaterialConnection);
    ReadConnections(body, body.IntAt(kMaterialConnectionCount), kStringsPerMaterialConnection);
    return body.Status();
}

int WriteTemplate_QEL_Material(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    const std::size_t connections = body.Count(CountParametersFrom(source, kFirstMaterialConnection));
    WriteConnections(body, source.Params(), connections, kStringsPerMaterialConnection);
    return kOk;
}

int ReadTemplate_QEL_Shader(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kFirstShaderValue);
    // The values must be read before the connections, since the file holds them in that order and
    // the writer finds the connections by position behind the values.
    ReadValues(body, body.IntAt(kShaderValueCount), kShaderWords);
    ReadConnections(body, body.IntAt(kShaderConnectionCount), kStringsPerShaderConnection);
    return body.Status();
}

int WriteTemplate_QEL_Shader(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.String();
    body.Values(kInt);
    const std::size_t available = CountParametersFrom(source, kFirstShaderValue);
    const std::size_t values = body.Count(available);
    // The values must not exceed `available`, or the subtraction would wrap around. With 11
    // parameters, 7 lie behind the fixed four; 3 values leave 4, which is room for 2 connections.
    // The division drops an odd parameter at the end.
    const std::size_t connections = body.Count((available - values) / kStringsPerShaderConnection);
    WriteShaderValues(body, source.Params(), values);
    WriteConnections(body, source.Params(), connections, kStringsPerShaderConnection);
    return kOk;
}

int ReadTemplate_QEL_ShaderInstanceData(CQELParser& parser, const CdotQELTemplate& definition,
                                        CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kFirstInstanceValue);
    ReadValues(body, body.IntAt(kInstanceValueCount), kShaderWords);
    return body.Status();
}

int WriteTemplate_QEL_ShaderInstanceData(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    body.String();
    // The count is written while the arguments are evaluated, so the body already stands at the
    // first value when WriteShaderValues starts.
    WriteShaderValues(body, source.Params(), body.Count(CountParametersFrom(source, kFirstInstanceValue)));
    return kOk;
}

}  // namespace lanthorn
