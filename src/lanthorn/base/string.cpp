#include "lanthorn/base/string.h"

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

/// The empty texts, which are many, share one.
const std::shared_ptr<std::string>& EmptyText() {
    static const auto empty = std::make_shared<std::string>();
    return empty;
}

}  // namespace

std::string& CDYBCString::Own() {
    if (m_text.use_count() > 1) m_text = std::make_shared<std::string>(*m_text);
    return *m_text;
}

template <typename Mapping>
int CDYBCString::MapChars(Mapping mapping) {
    if (!m_text) return kOk;
    for (char& c : Own()) c = static_cast<char>(mapping(c));
    return kOk;
}

int CDYBCString::SetText(TextView text) {
    if (text.IsNull()) {
        Clear();
    } else if (UpToFirstNul(text).empty()) {
        m_text = EmptyText();
    } else if (m_text.use_count() == 1) {
        m_text->assign(UpToFirstNul(text));
    } else {
        // The text may be a view of the shared one, which lives on in its other owners.
        m_text = std::make_shared<std::string>(UpToFirstNul(text));
    }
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
    // The text may be a view of the shared one, which lives on in its other owners.
    Own().append(UpToFirstNul(text));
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
    const int order = m_text->compare(text);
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
