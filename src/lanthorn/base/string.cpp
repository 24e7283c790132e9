#include "lanthorn/base/string.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <span>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"

namespace lanthorn {
namespace {

constexpr std::string_view kInvalidChars = "/\\:*?\"<>.|";

/// The length must agree with what C functions see through `GetText`.
std::string_view UpToFirstNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

CDYBCString::Shared* CDYBCString::EmptyText() {
    // The empty texts, which are many, share one, which is never released: it holds an owner of its own.
    alignas(Shared) static char storage[sizeof(Shared) + 1] = {};
    static Shared* const empty = ::new (storage) Shared{{1}, 0, 0};
    return empty;
}

CDYBCString& CDYBCString::operator=(const CDYBCString& other) noexcept {
    Release(std::exchange(m_text, Share(other.m_text)));
    return *this;
}

CDYBCString& CDYBCString::operator=(CDYBCString&& other) noexcept {
    if (this != &other) Release(std::exchange(m_text, std::exchange(other.m_text, nullptr)));
    return *this;
}

void CDYBCString::Release(Shared* text) noexcept {
    if (text && text->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) Arena::Free(text);
}

CDYBCString::Shared* CDYBCString::Reserve(std::size_t capacity, std::size_t keep) const {
    if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    // While a load serves the thread with an arena, its names and texts take steps of it as its objects do.
    Shared* text = static_cast<Shared*>(Arena::AllocateForThread(sizeof(Shared) + capacity + 1));
    ::new (text) Shared{{1}, static_cast<std::uint32_t>(keep), static_cast<std::uint32_t>(capacity)};
    if (keep > 0) std::memcpy(text->Data(), m_text->Data(), keep);
    text->Data()[keep] = '\0';
    return text;
}

void CDYBCString::Own() {
    if (m_text && m_text->owners.load(std::memory_order_acquire) > 1) {
        Release(std::exchange(m_text, Reserve(m_text->length, m_text->length)));
    }
}

template <typename Mapping>
int CDYBCString::MapChars(Mapping mapping) {
    if (GetLength() == 0) return kOk;
    Own();
    for (char& c : std::span(m_text->Data(), m_text->length)) c = static_cast<char>(mapping(c));
    return kOk;
}

int CDYBCString::SetText(TextView text) {
    if (text.IsNull()) {
        Clear();
        return kOk;
    }
    const std::string_view kept = UpToFirstNul(text);
    if (kept.empty()) {
        Release(std::exchange(m_text, Share(EmptyText())));
        return kOk;
    }
    // The text may be a view of this string's own, whole, as when an object gives its template back the name that
    // it shares with it, and then nothing changes.
    if (m_text && kept.data() == m_text->Data() && kept.size() == m_text->length) return kOk;
    if (m_text && m_text->owners.load(std::memory_order_acquire) == 1 && kept.size() <= m_text->capacity) {
        std::memmove(m_text->Data(), kept.data(), kept.size());
        m_text->length = static_cast<std::uint32_t>(kept.size());
        m_text->Data()[kept.size()] = '\0';
        return kOk;
    }
    Shared* fresh = Reserve(kept.size(), 0);
    std::memcpy(fresh->Data(), kept.data(), kept.size());
    fresh->Data()[kept.size()] = '\0';
    fresh->length = static_cast<std::uint32_t>(kept.size());
    Release(std::exchange(m_text, fresh));
    return kOk;
}

int CDYBCString::SetText(int number) {
    return SetText(FormatInt(number));
}

int CDYBCString::SetText(float number) {
    return SetText(FormatFloat(number));
}

CDYBCString& CDYBCString::operator=(const char* text) {
    SetText(text);
    return *this;
}

int CDYBCString::Concat(TextView text) {
    if (!m_text) return SetText(text);
    const std::string_view added = UpToFirstNul(text);
    // A null text has no bytes to copy, and no address to copy them from.
    if (added.empty()) return kOk;
    const std::size_t length = m_text->length + added.size();
    if (m_text->owners.load(std::memory_order_acquire) > 1 || length > m_text->capacity) {
        // Grows by half at least, so that a string built piece by piece is copied a few times only. The text may be
        // a view of the old one, which lives until the end.
        Shared* grown = Reserve(std::max<std::size_t>(length, m_text->length + m_text->length / 2), m_text->length);
        std::memcpy(grown->Data() + grown->length, added.data(), added.size());
        std::swap(m_text, grown);
        Release(grown);
    } else {
        std::memmove(m_text->Data() + m_text->length, added.data(), added.size());
    }
    m_text->length = static_cast<std::uint32_t>(length);
    m_text->Data()[length] = '\0';
    return kOk;
}

int CDYBCString::Concat(int number) {
    return Concat(FormatInt(number));
}

int CDYBCString::Concat(float number) {
    return Concat(FormatFloat(number));
}

int CDYBCString::Compare(const char* text) const {
    if (!m_text) return text ? -1 : 0;
    if (!text) return 1;
    const int order = View().compare(text);
    return (order > 0) - (order < 0);
}

int CDYBCString::Compare(const CDYBCString& other) const {
    return m_text ? Compare(other.GetText()) : -1;
}

int CDYBCString::Compare(int number) const {
    return Compare(FormatInt(number).c_str());
}

int CDYBCString::Compare(float number) const {
    return Compare(FormatFloat(number).c_str());
}

int CDYBCString::LowerCase() {
    return MapChars([](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
}

int CDYBCString::UpperCase() {
    return MapChars([](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
}

int CDYBCString::ReplaceInvalidChars() {
    return MapChars([](char c) { return kInvalidChars.find(c) == std::string_view::npos ? c : '_'; });
}

bool CDYBCString::IsValidName() const {
    const TextView name = View();
    return !name.empty() && (name[0] < '0' || name[0] > '9') && name.find_first_of(kInvalidChars) == TextView::npos;
}

void CDYBCString::Dump() const {
    TraceAddress("CDYBCString", this);
    DYTrace("%d - %s\n", GetLength(), m_text ? GetText() : "[Null]");
}

}  // namespace lanthorn
