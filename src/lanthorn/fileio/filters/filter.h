#pragma once

#include <memory>

#include "lanthorn/base/file.h"
#include "lanthorn/base/string.h"

namespace lanthorn {

/// One link of the chain through which the body of a file is read or written. Each filter owns the next, and the
/// last one, the leaf, owns the file. What a filter does not override goes to the next one; a leaf answers 0.
///
/// A chain is used in one direction. Reading: `SetHeader`, `Open`, `Read`, `Close`. Writing: `Open`, `SetHeader`,
/// `WriteHeader`, `Write`, `Close`. Bytes that a chain still holds are lost without `Close`.
class CQELFilter {
public:
    /// The size of the pieces in which bodies are buffered, compressed and stored.
    static constexpr int kBlockSize = 131072;
    /// What `Read` returns for data that cannot be read.
    static constexpr int kReadFailed = -1;

    CQELFilter(TextView name, TextView format, std::unique_ptr<CQELFilter> next = nullptr);
    CQELFilter(const CQELFilter&) = delete;
    CQELFilter& operator=(const CQELFilter&) = delete;
    virtual ~CQELFilter() = default;

    /// The header line, which the leaf writes as it is, or skips by its length.
    virtual void SetHeader(TextView text);
    /// The number of bytes written.
    virtual int WriteHeader();
    virtual bool Open(TextView name, EOpenMode mode);
    /// 0, or 4 when any byte since `Open` could not be written.
    virtual int Close();
    /// The number of bytes copied: fewer than `count` only where the data ends or fails, and from then on 0 or
    /// `kReadFailed`.
    virtual int Read(void* buffer, int count);
    /// Positive when the bytes were taken.
    virtual int Write(const void* buffer, int count);
    virtual bool Eof() const;
    virtual long Tell() const;

    const CDYBCString& GetName() const { return m_name; }
    void SetName(TextView name) { m_name.SetText(name); }
    void SetFormat(TextView format) { m_format.SetText(format); }
    /// The encoding word of the header line.
    const CDYBCString& GetLeafFormat() const { return Leaf().m_format; }
    const CDYBCString& GetLeafHeader() const { return Leaf().m_header; }

private:
    const CQELFilter& Leaf() const { return m_next ? m_next->Leaf() : *this; }

    CDYBCString m_name;
    CDYBCString m_format;
    CDYBCString m_header;
    std::unique_ptr<CQELFilter> m_next;
};

}  // namespace lanthorn
