#pragma once

#include <memory>
#include <string>

#include "lanthorn/base/text_view.h"

namespace lanthorn {

/// The toolkit's 8-bit string. It can have no text at all, which is not the same as the empty text.
/// A text ends at its first NUL. The operations that return a status cannot fail.
///
/// Copies share their text until one of them changes it, so that the names that every template copies from its
/// definition are stored once. A view or pointer of the text is valid until this string changes or dies.
class CDYBCString {
public:
    CDYBCString() = default;
    CDYBCString(const char* text) { SetText(text); }
    explicit CDYBCString(TextView text) { SetText(text); }

    int GetLength() const { return static_cast<int>(View().size()); }
    /// Null without a text.
    const char* GetText() const { return m_text ? m_text->c_str() : nullptr; }
    TextView View() const { return m_text ? TextView(*m_text) : TextView(); }
    operator TextView() const { return View(); }
    int GetUsedMemory() const { return GetLength(); }
    int GetAllocatedMemory() const { return GetLength(); }

    /// A null text clears the string.
    int SetText(TextView text);
    int SetText(int number);
    int SetText(float number);
    CDYBCString& operator=(const char* text);
    void Clear() { m_text.reset(); }

    /// A null text appends nothing.
    int Concat(TextView text);
    int Concat(int number);
    int Concat(float number);

    /// -1, 0 or 1 in the order of strcmp. No text sorts first, and equals a null pointer.
    int Compare(const char* text) const;
    /// A string without a text is less than every string, even than another one without.
    int Compare(const CDYBCString& other) const;
    /// Compares with the number as "%d" or "%f" writes it.
    int Compare(int number) const;
    int Compare(float number) const;
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator==(const CDYBCString& other) const { return Compare(other) == 0; }

    /// Only ASCII letters change.
    int LowerCase();
    int UpperCase();
    /// Turns each of / \ : * ? " < > . | into an underscore.
    int ReplaceInvalidChars();
    /// Not empty, no leading digit, and none of the characters that `ReplaceInvalidChars` replaces.
    bool IsValidName() const;

    void Dump() const;

private:
    /// The text, ready to be changed: a copy of its own when it was shared.
    std::string& Own();
    template <typename Mapping>
    int MapChars(Mapping mapping);

    std::shared_ptr<std::string> m_text;
};

}  // namespace lanthorn
