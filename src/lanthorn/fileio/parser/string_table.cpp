/*
 * Keeps texts by index in the order of their arrival and stores them as a run of length-prefixed
 * records. The number of texts is not written, so a reader has to pass it to Allocate before Read;
 * otherwise the table counts as full and Read succeeds without reading.
 */
#include "lanthorn/fileio/parser/string_table.h"

#include <algorithm>

#include "lanthorn/base/file.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/filters/length_field.h"

namespace lanthorn {

void CQELStringTable::Allocate(int capacity) {
    Clear();
    m_capacity = capacity;
}

void CQELStringTable::Add(TextView text) {
    if (GetCount() < m_capacity) m_texts.emplace_back(text);
}

TextView CQELStringTable::Get(int index) const {
    return index >= 0 && index < GetCount() ? TextView(m_texts[index]) : TextView();
}

int CQELStringTable::Find(TextView text) const {
    const auto found = std::find(m_texts.begin(), m_texts.end(), std::string_view(text));
    return found == m_texts.end() ? -1 : static_cast<int>(found - m_texts.begin());
}

int CQELStringTable::Read(DYFileInterface& file) {
    while (GetCount() < m_capacity) {
        LengthField field;
        if (file.read(field.data(), field.size(), 1) != 1) return kFailed;
        std::string text;
        // Growing byte by byte ties the memory to the data really there, not to the stated length.
        // A negative length reads no byte and fails the check below; zero adds an empty text.
        for (int byte; std::ssize(text) < DecodeLength(field) && (byte = file.fgetc()) != EOF;) {
            text += static_cast<char>(byte);
        }
        if (std::ssize(text) != DecodeLength(field)) return kFailed;
        Add(text);
    }
    return kOk;
}

int CQELStringTable::Write(DYFileInterface& file) const {
    for (const std::string& text : m_texts) {
        const LengthField field = EncodeLength(static_cast<std::int32_t>(text.size()));
        if (file.write(field.data(), field.size(), 1) != 1 || file.printf(text) < 0) return kFailed;
    }
    return kOk;
}

}  // namespace lanthorn
