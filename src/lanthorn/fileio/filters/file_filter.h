// The leaves that stand on a disk file, and the plainest of them.
#pragma once

#include "lanthorn/fileio/filters/filter.h"

namespace lanthorn {

/// A leaf that passes bytes to and from a file as they are, and remembers a failed write until `Close`.
class FileFilter : public CQELFilter {
public:
    int WriteHeader() override;
    /// Either reading mode opens the file as binary, behind the header.
    bool Open(TextView name, EOpenMode mode) override;
    int Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    bool Eof() const override { return m_file.eof() != 0; }
    long Tell() const override { return m_file ? m_file->tell() : 0; }

protected:
    FileFilter(TextView name, TextView format) : CQELFilter(name, format) {}

    bool IsWriting() const { return m_file && m_writing; }
    void FailWriting() { m_writeFailed = true; }
    /// The number of bytes between the position and the end of a file that is open for reading.
    long BytesLeft() const { return m_length - Tell(); }

private:
    DYFilePtr m_file;
    long m_length = 0;
    bool m_writing = false;
    bool m_writeFailed = false;
};

/// The leaf of the text encoding.
class CASCIIFilter final : public FileFilter {
public:
    static constexpr char kFormat[] = "txt";

    CASCIIFilter() : FileFilter("Text", kFormat) {}
};

}  // namespace lanthorn
