/*
 * Moves bytes between a chain and a disk file. Open notes the direction, and for reading also the
 * file length and the start of the body. A short write sets a flag that Close turns into its
 * result.
 */
#include "lanthorn/fileio/filters/file_filter.h"

#include "lanthorn/base/status.h"

namespace lanthorn {

int FileFilter::WriteHeader() {
    // The qualified call bypasses overrides in derived leaves, so the header is written as plain
    // bytes even when the body is compressed.
    return FileFilter::Write(GetLeafHeader().GetText(), GetLeafHeader().GetLength());
}

bool FileFilter::Open(TextView name, EOpenMode mode) {
    m_writing = mode == EOpenMode::kWriteText || mode == EOpenMode::kWriteBinary;
    m_writeFailed = false;
    m_file = DYFilePtr(name, m_writing ? mode : EOpenMode::kReadBinary);
    if (!m_file) return false;
    if (m_writing) return true;

    m_file->seek(0, SEEK_END);
    m_length = m_file->tell();
    // The header must have been set by now, as its length is the offset of the body.
    return m_file->seek(GetLeafHeader().GetLength(), SEEK_SET) == 0;
}

int FileFilter::Close() {
    if (!m_file) return kOk;
    return m_file.Close() != 0 || m_writeFailed ? kFailed : kOk;
}

int FileFilter::Read(void* buffer, int count) {
    if (count <= 0) return 0;
    if (!m_file || m_file->error()) return kReadFailed;
    const int copied = static_cast<int>(m_file->read(buffer, 1, count));
    // Bytes that were read before an error are still returned; the check above reports the error
    // on the next call.
    return copied == 0 && m_file->error() ? kReadFailed : copied;
}

int FileFilter::Write(const void* buffer, int count) {
    if (count <= 0) return 0;
    const int written = static_cast<int>(m_file.write(buffer, 1, count));
    if (written != count) FailWriting();
    return written;
}

}  // namespace lanthorn
