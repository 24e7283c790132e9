#pragma once

#include <cstdint>
#include <string>

#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {

/// What the read callbacks are made of. Each step appends parameters to the template, and does nothing once the
/// parser's error field is set, so a callback lists its steps and returns `Status`.
///
/// Counts are passed as the file gives them: a bad one is error 13, and none sizes an allocation.
class BodyReader {
public:
    /// Reads the definition's first parameters.
    BodyReader(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target, int leadingCount);

    int Status() const { return m_parser.GetError(); }
    bool Ok() const { return Status() == 0; }
    /// Sets error 13 unless the condition holds or there is an error already.
    void Require(bool condition);

    /// The value of a parameter that has been read.
    std::int32_t IntAt(int index) const { return m_target.Params().Value(index).AsInt(); }
    TextView TextAt(int index) const { return m_target.Params().Value(index).Text(); }

    /// Reads the definition's parameter of that index, under its own name unless another is given.
    void Defined(int index, TextView name = {});
    /// Reads one value.
    void Value(TextView name, TinyVariant zero);
    /// Reads a text and appends nothing.
    std::string NextText();

    void Integers(std::int64_t count, TextView name);
    void Floats(std::int64_t count, TextView name);
    void Bytes(std::int64_t count, TextView name);
    void Strings(std::int64_t count, TextView name);

    /// Calls `readOne()` that many times, or up to the first error.
    template <typename ReadOne>
    void Repeat(std::int32_t count, ReadOne readOne) {
        Require(count >= 0);
        for (std::int32_t i = 0; i < count && Ok(); ++i) readOne();
    }

private:
    void Append(TextView name, TinyVariant value);

    CQELParser& m_parser;
    const CdotQELTemplate& m_definition;
    CdotQELTemplate& m_target;
};

/// The product of two counts from a file. It is a bad count too when either is negative or it exceeds 32 bits.
std::int64_t MultiplyCounts(std::int64_t a, std::int64_t b);

}  // namespace lanthorn
