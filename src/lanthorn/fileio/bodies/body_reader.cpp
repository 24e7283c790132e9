/*
 * Carries out the read steps that template callbacks are built from. The constructor reads the
 * leading parameters, and later steps can take their counts from those. The parser's error field
 * is the shared state: Append checks it last, so a value whose read failed never reaches the
 * template.
 */
#include "lanthorn/fileio/bodies/body_reader.h"

#include <algorithm>
#include <utility>

#include "lanthorn/base/status.h"

namespace lanthorn {

BodyReader::BodyReader(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, int leadingCount)
    : m_parser(parser), m_definition(definition), m_target(target) {
    parser.ReadGenericParameters(definition, target, leadingCount);
}

void BodyReader::Require(bool condition) {
    if (!condition && Ok()) m_parser.SetError(kBadToken);
}

void BodyReader::Defined(int index, TextView name) {
    // An index that the definition lacks reads nothing. The definition's own value serves as the
    // typed start value.
    const CdotQELParam* param = m_definition.Params().Item(index);
    if (param) Value(name.IsNull() ? param->Name().View() : name, param->GetValue());
}

void BodyReader::Value(TextView name, TinyVariant zero) {
    if (Ok()) m_parser.ReadParameterValue(zero);
    Append(name, std::move(zero));
}

std::string BodyReader::NextText() {
    return Ok() ? std::string(m_parser.GetNextValueAsString()) : std::string();
}

void BodyReader::Integers(std::int64_t count, TextView name) {
    if (Ok()) m_parser.ReadIntegerArray(m_target, count, name);
}

void BodyReader::Floats(std::int64_t count, TextView name) {
    if (Ok()) m_parser.ReadFloatArray(m_target, count, name);
}

void BodyReader::Bytes(std::int64_t count, TextView name) {
    TinyVariant bytes(EVariantType::kUByteArray);
    // The numbers go to a local array first, so a list that breaks off midway isn't appended in
    // part.
    m_parser.ReadNumbers(bytes, count);
    Append(name, std::move(bytes));
}

void BodyReader::Strings(std::int64_t count, TextView name) {
    TinyVariant strings(EVariantType::kStringArray);
    m_parser.ReadStrings(strings, count);
    Append(name, std::move(strings));
}

void BodyReader::Append(TextView name, TinyVariant value) {
    if (Ok()) m_target.Params().Add(name, std::move(value));
}

std::int64_t MultiplyCounts(std::int64_t a, std::int64_t b) {
    // Capping both factors at 2^31 keeps the product within 2^62, so it can't overflow. 4 and 5
    // give 20, -1 and 5 give -1, and 2^40 and 2 give 2^32, which is still too large to pass for a
    // 32-bit count.
    constexpr std::int64_t kTooMany = std::int64_t{1} << 31;
    return a < 0 || b < 0 ? -1 : std::min(a, kTooMany) * std::min(b, kTooMany);
}

}  // namespace lanthorn
