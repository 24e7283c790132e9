// The parser's operations on bytes, tokens and values.
#include <array>
#include <utility>

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/fileio/filters/length_field.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/parser/token_reader.h"

namespace lanthorn {
namespace {

// Covers both widths, so a double parameter takes the same path as a float wherever this is asked.
bool IsReal(const TinyVariant& value) {
    return value.Type() == EVariantType::kFloat || value.Type() == EVariantType::kDouble;
}

// Integers pass the 32-bit range check of GetNextTokenAsInteger before the cast to Number. Errors
// go into the parser's state, not into the result.
template <typename Number>
Number NextNumber(CQELParser& parser) {
    if constexpr (std::is_floating_point_v<Number>) {
        return parser.GetNextTokenAsFloat();
    } else {
        return static_cast<Number>(parser.GetNextTokenAsInteger());
    }
}

// The comma fold reads strictly left to right, so the arguments fill in token order. It does not
// stop at a failure: the remaining reads still run, and the result is the parser's error state,
// which may stem from an earlier call.
template <typename... Number>
int ReadEach(CQELParser& parser, Number*... values) {
    ((*values = NextNumber<Number>(parser)), ...);
    return parser.GetError();
}

// A count of zero or less drops nothing, so ReadGrouped can pass its skip as it is.
void DropValues(CQELParser& parser, std::int64_t count) {
    for (; count > 0 && parser.GetError() == kOk; --count) parser.GetNextValueAsString();
}

// Tokens are read in runs of readRun with skip tokens dropped between them; numbers are stored in
// runs of writeRun with gap elements left untouched between them. The two rhythms are independent.
// Callers fill the fields by position, so their order matters.
struct Grouping {
    int readRun;
    int skip;
    int writeRun;
    int gap;
};

// With readRun 3, skip 1, writeRun 3 and gap 1, six numbers land in out[0..2] and out[4..6], so
// out needs room for the gaps too. With gap 0, count 5, readRun 3 and skip 2, the closing step
// drops 2 + 3 - 1 - 1 = 3 tokens: the one left in the run and the two behind it.
template <typename Number>
int ReadGrouped(CQELParser& parser, int count, Grouping grouping, Number* out, const char* operation) {
    const auto [readRun, skip, writeRun, gap] = grouping;
    // Both runs are divisors in the loop, so zero has to be turned away first.
    if (readRun < 1 || writeRun < 1) return parser.SetError(kFailed);

    for (int i = 0; i < count && parser.GetError() == kOk; ++i) {
        if (i > 0 && i % readRun == 0) DropValues(parser, skip);
        // Dropping the skipped tokens may just have failed; then 0 is stored and the loop ends.
        out[i + std::ptrdiff_t{gap} * (i / writeRun)] = parser.GetError() == kOk ? NextNumber<Number>(parser) : 0;
    }
    // Without gaps the last run is consumed whole, with the tokens that follow it.
    if (count > 0 && skip > 0 && gap == 0) DropValues(parser, std::int64_t{skip} + readRun - 1 - (count - 1) % readRun);
    return TraceFailure(parser.GetError(), operation);
}

void WriteValue(TokenWriter& out, const TinyVariant& value, bool raw) {
    const auto writeText = [&](std::string_view text) -> TokenWriter& {
        return raw ? out.Text(text) : out.Quoted(text);
    };
    if (IsReal(value)) {
        out.Float(value.AsFloat());
    } else if (value.IsNumber()) {
        out.Int(value.AsInt());
    } else if (value.IsString()) {
        writeText(value.Text());
    } else {
        // Each text brings its own comma, the last one too, which is why WriteParameter ends a
        // list with a bare line break.
        for (const std::string& text : value.Strings()) writeText(text).Char(',');
    }
}

}  // namespace

// Returns bytes, not items. TakeBytes hands out no more than the current block holds, so a request
// that crosses blocks takes several turns. A short result means that no further byte could be had.
std::size_t CQELParser::ReadBytes(void* buffer, std::size_t size, std::size_t count) {
    const std::size_t wanted = size * count;
    std::size_t done = 0;
    while (done < wanted && m_input->HasByte()) {
        done += m_input->TakeBytes(wanted - done).copy(static_cast<char*>(buffer) + done, wanted - done);
    }
    return done;
}

int CQELParser::GetNextByte(char& byte) {
    return ReadBytes(&byte, 1, 1) == 1 ? kOk : kFailed;
}

// Gives 0 when no byte is left, which looks the same as a zero byte; GetNextByte tells the two
// apart.
signed char CQELParser::GetByte() {
    char byte = 0;
    GetNextByte(byte);
    return static_cast<signed char>(byte);
}

// The length field is consumed even when the result is false. Zero and negative lengths are
// refused before the conversion to size_t, where -1 would become a huge length.
bool CQELParser::ReadLengthPrefixedString() {
    LengthField field;
    if (ReadBytes(field.data(), 1, field.size()) != field.size()) return false;
    const std::int32_t length = DecodeLength(field);
    return length > 0 && m_input->NextTokenOfLength(length);
}

bool CQELParser::Eof() {
    return !m_input->HasByte();
}

bool CQELParser::IsSeparator(char byte) {
    return IsTokenSeparator(byte);
}

// Leaves m_error alone; GetNextTokenAsString turns the failure into kBadToken.
int CQELParser::GetNextToken() {
    return m_input->NextToken() ? kOk : TraceFailure(kFailed, "GetNextByte");
}

TextView CQELParser::GetCurrentToken() const {
    return m_input->Token();
}

float CQELParser::GetCurrentTokenAsFloat() const {
    return ParseFloat(GetCurrentToken());
}

// Null means that there is no token, so the end of the data counts like a brace: neither is a
// value.
bool CQELParser::IsStructureToken() const {
    return GetCurrentToken().IsNull() || m_input->IsBrace();
}

// False stands for an error, an empty text or a closing brace. After an error the argument keeps
// its old text; in the other two cases it already holds the new one.
bool CQELParser::CheckNextToken(CDYBCString& token) {
    const TextView text = GetNextTokenAsString();
    if (TraceFailure(m_error, "CQELParser::CheckNextToken") != kOk) return false;
    token.SetText(text);
    return !text.empty() && !m_input->IsClosingBrace();
}

TextView CQELParser::GetNextTokenAsString() {
    if (GetNextToken() != kOk) m_error = kBadToken;
    return GetCurrentToken();
}

// A brace in place of a value sets kBadToken unless an error already stands, and it stays the
// current token.
TextView CQELParser::GetNextValueAsString() {
    const TextView text = GetNextTokenAsString();
    if (!IsStructureToken()) return text;
    if (m_error == kOk) m_error = kBadToken;
    return nullptr;
}

// When NextNumberToken declines, the token is read as text and parsed. A number out of range is
// still returned, cut down, so callers have to look at GetError.
int CQELParser::GetNextTokenAsInteger() {
    std::int64_t number;
    if (!m_input->NextNumberToken(number)) number = ParseInt64(GetNextValueAsString());
    // Cut to 32 bits, a count of 2^32 and more would read as a small one.
    if (!FitsIn32Bits(number) && m_error == kOk) m_error = kBadToken;
    return static_cast<std::int32_t>(number);
}

float CQELParser::GetNextTokenAsFloat() {
    double number;
    return static_cast<float>(m_input->NextNumberToken(number) ? number : ParseDouble(GetNextValueAsString()));
}

int CQELParser::GetNextTokensAsFloat2(float* a, float* b) {
    return ReadEach(*this, a, b);
}

int CQELParser::GetNextTokensAsFloat3(float* a, float* b, float* c) {
    return ReadEach(*this, a, b, c);
}

int CQELParser::GetNextTokensAsInteger2(int* a, int* b) {
    return ReadEach(*this, a, b);
}

int CQELParser::GetNextTokensAsInteger3(int* a, int* b, int* c) {
    return ReadEach(*this, a, b, c);
}

int CQELParser::GetNextTokensAsFloatArray(int count, int readRun, int skip, int writeRun, int gap, float* out) {
    return ReadGrouped(*this, count, {readRun, skip, writeRun, gap}, out, "CQELParser::GetNextTokensAsFloatArray");
}

int CQELParser::GetNextTokensAsIntegerArray(int count, int readRun, int skip, int writeRun, int gap, int* out) {
    return ReadGrouped(*this, count, {readRun, skip, writeRun, gap}, out, "CQELParser::GetNextTokensAsIntegerArray");
}

int CQELParser::GetNextTokensAsUnsignedShortArray(int count, int readRun, int skip, int writeRun, int gap,
                                                  std::uint16_t* out) {
    return ReadGrouped(*this, count, {readRun, skip, writeRun, gap}, out,
                       "CQELParser::GetNextTokensAsUnsignedShortArray");
}

// The type that the value already has picks the read, so it must be set beforehand, as
// ReadGenericParameters does by copying the definition's value. A string list is emptied, then
// read as a count and that many texts.
int CQELParser::ReadParameterValue(TinyVariant& value) {
    if (IsReal(value)) {
        value.SetNumber(GetNextTokenAsFloat());
    } else if (value.IsNumber()) {
        value.SetNumber(GetNextTokenAsInteger());
    } else if (value.IsString()) {
        value.SetText(GetNextValueAsString());
    } else if (auto* texts = value.MutableStrings()) {
        texts->clear();
        ReadStrings(value, GetNextTokenAsInteger());
    } else if (m_error == kOk && IsStructureToken()) {
        m_error = kBadToken;
    }
    return m_error;
}

int CQELParser::ReadGenericParameters(const CdotQELTemplate& definition, CdotQELTemplate& target, int count) {
    // Each value is read as its parameter is made. Behind a failure the others keep their definition's values.
    target.Params().AddNamedAs(definition.Params(), count, [this](const CdotQELParam& defined) {
        TinyVariant value = defined.GetValue();
        if (m_error != kOk) return value;
        // Most values are plain numbers, which go straight in.
        double number;
        if (IsReal(value) && m_input->NextNumberToken(number)) {
            // Narrowed to float even for a double, which matches what GetNextTokenAsFloat gives on
            // the slower path.
            value.SetNumber(static_cast<float>(number));
        } else if (ReadParameterValue(value) != kOk) {
            TraceFailure(m_error, "CQELParser::ReadGenericParameters");
        }
        return value;
    });
    return m_error;
}

// Reads nothing while an error stands. After a failure the array can hold elements that no token
// has filled, since the reader extends it before it reads.
int CQELParser::ReadNumbers(TinyVariant& array, std::int64_t count) {
    if (m_error == kOk && !m_input->AppendNumbers(array, count)) FailArray();
    return m_error;
}

int CQELParser::ReadColumns(std::span<TinyVariant* const> columns, std::int64_t rows) {
    if (m_error == kOk && !m_input->AppendRows(columns, rows)) FailArray();
    return m_error;
}

// ReadNumbers and ReadColumns come here only while m_error is kOk, so no earlier error is
// overwritten.
void CQELParser::FailArray() {
    if (GetCurrentToken().IsNull()) TraceFailure(kFailed, "GetNextByte");
    m_error = kBadToken;
}

// Appends without emptying the list; ReadParameterValue does that first. A value that is no list
// sets an error, which also keeps the loop from using the null pointer. Nothing is reserved for
// the count, so the list grows only as texts arrive.
int CQELParser::ReadStrings(TinyVariant& list, std::int64_t count) {
    std::vector<std::string>* texts = list.MutableStrings();
    if (m_error == kOk && (!texts || count < 0 || !std::in_range<int>(count))) m_error = kBadToken;
    for (; count > 0 && m_error == kOk; --count) {
        if (const TextView text = GetNextValueAsString(); !text.IsNull()) texts->emplace_back(text);
    }
    return m_error;
}

// Cuts from the given text instead of the input and moves the text past the token. The current
// token is replaced all the same.
int CQELParser::ExtractToken(std::string_view& text) {
    m_input->NextTokenOf(text);
    return kOk;
}

// Goes by the type that the value already has, but sets no error of its own: the result is
// whatever error stood before.
int CQELParser::ReadVariant(TinyVariant& value, std::string_view& text) {
    ExtractToken(text);
    const TextView token = GetCurrentToken();
    if (value.IsString()) {
        value.SetText(token);
    } else if (value.Type() == EVariantType::kBool) {
        value.SetNumber(token.EqualsIgnoringCase("true"));
    } else {
        value.SetNumber(IsReal(value) ? ParseDouble(token) : ParseInt(token));
    }
    return m_error;
}

int CQELParser::WriteString(TextView text) {
    m_output.Text(text);
    return kOk;
}

// The length goes along with the pointer, so the buffer needs no terminating zero.
int CQELParser::WriteBytes(const void* buffer, std::size_t size, std::size_t count) {
    return WriteString(std::string_view(static_cast<const char*>(buffer), size * count));
}

// A list of a and b comes out as a line with the count 2, then "a","b", on the next. Raw mode
// leaves out the value's indentation, quotes and line ending, but not the count line.
void CQELParser::WriteParameter(const TinyVariant& value, int indentation, std::uint32_t mode) {
    const bool isList = value.Type() == EVariantType::kStringArray;
    const bool raw = mode == CdotQELParam::kWriteRaw;
    if (isList || value.IsNumberArray()) m_output.Indent(indentation).Int(value.Count()).Text(", \n");
    if (!raw) m_output.Indent(indentation);
    WriteValue(m_output, value, raw);
    if (!raw) m_output.Text(isList ? "\n" : ", \n");
}

// A count above the number of parameters stops at the last one. The flags of each parameter serve
// as its write mode.
void CQELParser::WriteParameters(const CdotQELTemplate& source, int count, int indentation) {
    const CdotQELParams& params = source.Params();
    for (int i = 0; i < params.GetCount() && (count == kAllParameters || i < count); ++i) {
        WriteParameter(params.Value(i), indentation, params.Item(i)->GetFlags());
    }
}

}  // namespace lanthorn
