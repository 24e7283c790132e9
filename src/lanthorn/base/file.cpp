/*
 * Passes stream operations on to the C library, and answers with a failure value in place of the
 * call when the stream is null. `DYFilePtr` adds a layer that shares one file between copies and
 * answers the same way when it holds none.
 */
#include "lanthorn/base/file.h"

#include <string>
#include <utility>

namespace lanthorn {
namespace {

// In the order of `EOpenMode`, whose value is the index.
constexpr const char* kModeTexts[] = {"r", "rb", "w", "wb"};

}  // namespace

int DYFileInterface::ReadByte() {
    // Unsigned, so that the byte 0xFF returns 255 and not a value equal to `EOF`.
    unsigned char byte = 0;
    return read(&byte, 1, 1) == 1 ? byte : EOF;
}

int DYFileInterface::StepBack(int byte) {
    return seek(-1, SEEK_CUR) == 0 ? byte : EOF;
}

DYFile::DYFile(TextView path, EOpenMode mode)
    : m_stream(std::fopen(std::string(path).c_str(), kModeTexts[static_cast<int>(mode)])), m_ownsStream(true) {}

DYFile::~DYFile() {
    if (m_ownsStream) close();
}

int DYFile::close() {
    // The member is cleared before the stream is closed, so a second `close`, such as the
    // destructor's, returns `EOF` instead of closing twice.
    return m_stream ? std::fclose(std::exchange(m_stream, nullptr)) : EOF;
}

std::size_t DYFile::read(void* buffer, std::size_t size, std::size_t count) {
    return m_stream && buffer ? std::fread(buffer, size, count, m_stream) : 0;
}

std::size_t DYFile::write(const void* buffer, std::size_t size, std::size_t count) {
    return m_stream && buffer ? std::fwrite(buffer, size, count, m_stream) : 0;
}

int DYFile::printf(TextView text) {
    return m_stream && write(text.data(), 1, text.size()) == text.size() ? static_cast<int>(text.size()) : -1;
}

int DYFile::seek(long offset, int origin) {
    return m_stream ? std::fseek(m_stream, offset, origin) : -1;
}

long DYFile::tell() const {
    return m_stream ? std::ftell(m_stream) : -1;
}

int DYFile::fgetc() {
    return m_stream ? std::fgetc(m_stream) : EOF;
}

int DYFile::eof() const {
    // A closed file counts as ended, which stops a loop that reads until the end.
    return m_stream ? std::feof(m_stream) : 1;
}

int DYFile::error() const {
    return m_stream ? std::ferror(m_stream) : 1;
}

int DYFile::flush() {
    // `fflush` with a null stream would flush every open output stream.
    return m_stream ? std::fflush(m_stream) : EOF;
}

int DYFile::dyungetc(int byte) {
    return m_stream ? std::ungetc(byte, m_stream) : EOF;
}

DYFilePtr::DYFilePtr(TextView path, EOpenMode mode) : m_file(std::make_shared<DYFile>(path, mode)) {}

DYFilePtr::DYFilePtr(std::FILE* stream) : m_file(stream ? std::make_shared<DYFile>(stream) : nullptr) {}

int DYFilePtr::Close() {
    // The exchanged pointer lives until `close` has returned, even when this was the last holder.
    return m_file ? std::exchange(m_file, nullptr)->close() : EOF;
}

std::size_t DYFilePtr::write(const void* buffer, std::size_t size, std::size_t count) {
    return m_file ? m_file->write(buffer, size, count) : 0;
}

int DYFilePtr::fgetc() {
    return m_file ? m_file->fgetc() : EOF;
}

int DYFilePtr::eof() const {
    return m_file ? m_file->eof() : 1;
}

DYFilePtr::operator std::FILE*() const {
    return m_file ? static_cast<std::FILE*>(*m_file) : nullptr;
}

}  // namespace lanthorn
