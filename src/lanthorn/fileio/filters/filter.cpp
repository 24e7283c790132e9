/*
 * Hands each operation down the chain until a filter overrides it or the leaf is reached. Derived
 * filters call these versions explicitly to reach the next filter once they have done their own
 * part.
 */
#include "lanthorn/fileio/filters/filter.h"

#include "lanthorn/base/status.h"

namespace lanthorn {

CQELFilter::CQELFilter(TextView name, TextView format, std::unique_ptr<CQELFilter> next)
    : m_name(name), m_format(format), m_next(std::move(next)) {}

void CQELFilter::SetHeader(TextView text) {
    // Only the leaf stores the text, which is where the header is looked up from any link.
    if (m_next) {
        m_next->SetHeader(text);
    } else {
        m_header.SetText(text);
    }
}

int CQELFilter::WriteHeader() {
    return m_next ? m_next->WriteHeader() : 0;
}

bool CQELFilter::Open(TextView name, EOpenMode mode) {
    // Unlike Close, this fails at a leaf that does not override it.
    return m_next && m_next->Open(name, mode);
}

int CQELFilter::Close() {
    return m_next ? m_next->Close() : kOk;
}

int CQELFilter::Read(void* buffer, int count) {
    return m_next ? m_next->Read(buffer, count) : 0;
}

int CQELFilter::Write(const void* buffer, int count) {
    return m_next ? m_next->Write(buffer, count) : 0;
}

bool CQELFilter::Eof() const {
    return m_next && m_next->Eof();
}

long CQELFilter::Tell() const {
    return m_next ? m_next->Tell() : 0;
}

}  // namespace lanthorn
