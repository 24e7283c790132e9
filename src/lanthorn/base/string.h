#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>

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
    CDYBCString(const CDYBCString& other) noexcept : m_text(Share(other.m_text)) {}
    CDYBCString(CDYBCString&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    CDYBCString& operator=(const CDYBCString& other) noexcept;
    CDYBCString& operator=(CDYBCString&& other) noexcept;
    ~CDYBCString() { Release(m_text); }

    int GetLength() const { return m_text ? static_cast<int>(m_text->length) : 0; }
    /// Null without a text.
    const char* GetText() const { return m_text ? m_text->Data() : nullptr; }
    TextView View() const { return m_text ? TextView(std::string_view(m_text->Data(), m_text->length)) : TextView(); }
    operator TextView() const { return View(); }
    int GetUsedMemory() const { return GetLength(); }
    int GetAllocatedMemory() const { return GetLength(); }

    /// A null text clears the string.
    int SetText(TextView text);
    int SetText(int number);
    int SetText(float number);
    CDYBCString& operator=(const char* text);
    void Clear() { Release(std::exchange(m_text, nullptr)); }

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
    /// A text and the number of strings that share it; the characters and a NUL follow it.
    struct Shared {
        std::atomic<std::uint32_t> owners;
        std::uint32_t length;
        std::uint32_t capacity;

        char* Data() { return reinterpret_cast<char*>(this + 1); }
    };

    static Shared* Share(Shared* text) {
        if (text) text->owners.fetch_add(1, std::memory_order_relaxed);
        return text;
    }
    static void Release(Shared* text) noexcept;
    static Shared* EmptyText();
    /// A text of its own with room for that many characters, holding the first `keep` of the current one.
    Shared* Reserve(std::size_t capacity, std::size_t keep) const;
    /// Makes the text one of its own, unless it is already.
    void Own();
    template <typename Mapping>
    int MapChars(Mapping mapping);

    Shared* m_text = nullptr;
};

}  // namespace lanthorn
