#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace host {

/// Streams JSON in constant memory, and puts in the commas. The output is valid whatever the values are.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : m_out(out) {}

    /// `writeMembers` calls `Key` before each value.
    template <typename Function>
    void Object(const Function& writeMembers) {
        Open('{');
        writeMembers();
        Close('}');
    }
    template <typename Function>
    void Array(const Function& writeElements) {
        Open('[');
        writeElements();
        Close(']');
    }
    JsonWriter& Key(std::string_view name);

    /// UTF-8 passes through, and any other byte is read as Latin-1.
    void Text(std::string_view text);
    /// With the fewest digits that read back as the same float; null when it is not finite.
    void Float(float value);
    void Integer(std::int64_t value);
    void Bool(bool value) { Token(value ? "true" : "false"); }
    void Null() { Token("null"); }

    /// Ends the line and hands the rest to the stream.
    void Finish();

private:
    void Token(std::string_view text);
    void Open(char bracket);
    void Close(char bracket);
    void Flush();

    std::ostream& m_out;
    std::string m_buffer;
    bool m_needsComma = false;
};

}  // namespace host
